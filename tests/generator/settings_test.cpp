// The parameter file of the schema tool: its default lines on first start (with the donor
// register's connection when its settings file lies beside it), the queue of parameters and
// the lookup of a missing or long name.

#include "generator_fixture.h"
#include "runtime/core/date.h"

#include <sys/stat.h>
#include <unistd.h>

namespace generator_test {
namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        result.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return result;
}

std::string hostName() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

class SettingsTest : public GeneratorFolderTest {};

TEST_F(SettingsTest, AFirstStartWritesTheEightDefaultLinesAndAsksForTheMissingNames) {
    const rt::FixedClockForTests clock(rt::date(3, 12, 2025), rt::timeOfDay(9, 7));
    const auto boxes = runner.run(generator::LoadSetup);
    EXPECT_EQ(lines(read("setup_app.inc")),
              (std::vector<std::string>{"; Kreirano sa QX Tervanom 12.03.2025 09.07||",
                                        "MYSQL|/usr/bin/|", "HOST|" + hostName() + "|",
                                        "PORT|3306|", "USER|root|", "PASS|7306|",
                                        "PROJEKT|Naziv projekta|", "DATABASE||"}));
    std::vector<std::string> asked;
    for (const auto& box : boxes) {
        asked.push_back(box.text);
    }
    ASSERT_EQ(asked.size(), 15U);
    EXPECT_EQ(asked[0], cp("Parametar nije podešen|MYSQLPUT            |Record Not Found"));
    EXPECT_EQ(asked[1], cp("Parametar nije podešen|PUTPROJEKTA         |Record Not Found"));
    EXPECT_EQ(asked[14], cp("Parametar nije podešen|OSNOVNI_CSS         |Record Not Found"));
    EXPECT_EQ(generator::GLO_USER.clipped(), "root");
    EXPECT_EQ(generator::GLO_PORT, 3306);
    EXPECT_EQ(generator::ProjectName.clipped(), "Naziv projekta");
}

TEST_F(SettingsTest, TheDonorRegistersConnectionBecomesTheDefaultAndTheFileStaysPrivate) {
    write("mysql_server.ini", "[MYSQL]\r\nK:SetODBC=vomar\r\nK:UserName=citac\r\n"
                              "K:PassWord=tajna\r\nK:Baza=vomar\r\nK:Host=db.local\r\n"
                              "K:Port=3307\r\n");
    runner.run(generator::LoadSetup, always("OK"));
    const auto written = lines(read("setup_app.inc"));
    ASSERT_EQ(written.size(), 9U);
    EXPECT_EQ(std::vector<std::string>(written.begin() + 2, written.end()),
              (std::vector<std::string>{"HOST|db.local|", "PORT|3307|", "USER|citac|",
                                        "PASS|tajna|", "PROJEKT|Naziv projekta|", "DATABASE|vomar|",
                                        "MYSQLPUT|vomar,citac,tajna,database=vomar|"}));
    struct stat info {};
    ASSERT_EQ(::stat((folder() / "setup_app.inc").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    EXPECT_EQ(generator::ReportOwner.clipped(), "vomar,citac,tajna,database=vomar");
    EXPECT_EQ(generator::GLO_HOST.clipped(), "db.local");
}

TEST_F(SettingsTest, CommentsStayOutAndALongNameIsFoundUnderItsFirst20Characters) {
    write("setup_app.inc", "; komentar|x|\r\nMYSQL|/opt/mariadb/bin/|\r\n"
                           "grid_akcija_brisanje_dugo|da|\r\nPUTPROJEKTA|/srv/projekti   |\r\n");
    std::string found;
    std::string comment;
    const auto boxes = runner.run(
        [&] {
            generator::LoadSetup();
            found = generator::QSET("grid_akcija_brisanje_nesto").clipped();
            comment = generator::QSET("; komentar").clipped();
        },
        always("OK"));
    EXPECT_EQ(found, "da");
    EXPECT_EQ(comment, "");
    EXPECT_EQ(generator::ProjectPath.clipped(), "/srv/projekti");
    EXPECT_EQ(generator::SetupQueue.records(), 3U);
    EXPECT_EQ(boxes.back().text,
              cp("Parametar nije podešen|; komentar          |Record Not Found"));
}

} // namespace
} // namespace generator_test
