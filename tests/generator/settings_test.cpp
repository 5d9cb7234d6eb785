// The parameter file of the schema tool: its default lines on first start (with the donor
// register's connection when its settings file lies beside it), the queue of parameters and
// the lookup of a missing or long name.

#include "generator_fixture.h"
#include "runtime/core/date.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace generator_test {
namespace {

// Splits at each CRLF. A last piece without one is kept whole, since find returns npos, and a
// trailing CRLF adds no empty element. Example: "A|\r\nB|" gives {"A|", "B|"}.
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
    // The buffer starts zeroed and one byte is held back, so a name cut to fit still ends with a
    // zero byte.
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

class SettingsTest : public GeneratorFolderTest {};

TEST_F(SettingsTest, AFirstStartWritesTheEightDefaultLinesAndTheOtherParametersAndSaysSoOnce) {
    const rt::FixedClockForTests clock(rt::date(3, 12, 2025), rt::timeOfDay(9, 7));
    const auto boxes = runner.run(generator::LoadSetup);
    const auto written = lines(read("setup_app.inc"));
    // Needed before the first eight lines are sliced off with begin() + 8.
    ASSERT_GT(written.size(), 8U);
    EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + 8),
              (std::vector<std::string>{"; Kreirano sa QX Tervanom 12.03.2025 09.07||",
                                        "MYSQL|/usr/bin/|", "HOST|" + hostName() + "|",
                                        "PORT|3306|", "USER|root|", "PASS|7306|",
                                        "PROJEKT|Naziv projekta|", "DATABASE||"}));
    // The parameters the tool reads besides follow with their defaults, and one message names
    // them all.
    ASSERT_EQ(boxes.size(), 1U);
    for (const char* line : {"MYSQLPUT||", "PUTPROJEKTA||", "OSNOVNI_CSS||", "grid_help_da|0|"}) {
        EXPECT_NE(std::find(written.begin() + 8, written.end(), line), written.end()) << line;
        // Takes the text before the first '|' as the name, which the single message must mention.
        // For example, "grid_help_da|0|" gives "grid_help_da".
        const std::string name(line, std::string_view(line).find('|'));
        EXPECT_NE(boxes[0].text.find(name), std::string::npos) << name;
    }
    // The count of lines after the eighth equals the queue's records less seven, so each parameter
    // added to the queue needs its own line in the file.
    EXPECT_EQ(written.size() - 8, generator::SetupQueue.records() - 7);
    // These values are read back from the defaults just written: the USER, PORT and PROJEKT lines.
    EXPECT_EQ(generator::GLO_USER.clipped(), "root");
    EXPECT_EQ(generator::GLO_PORT, 3306);
    EXPECT_EQ(generator::ProjectName.clipped(), "Naziv projekta");
}

TEST_F(SettingsTest, TheDonorRegistersConnectionBecomesTheDefaultAndTheFileStaysPrivate) {
    // Host, port, user, password and database from this file replace the defaults from the third
    // line on.
    write("mysql_server.ini", "[MYSQL]\r\nK:SetODBC=vomar\r\nK:UserName=citac\r\n"
                              "K:PassWord=tajna\r\nK:Baza=vomar\r\nK:Host=db.local\r\n"
                              "K:Port=3307\r\n");
    runner.run(generator::LoadSetup, always("OK"));
    const auto written = lines(read("setup_app.inc"));
    ASSERT_GE(written.size(), 9U);
    // MYSQLPUT, the ninth line, joins the donor's values with commas.
    EXPECT_EQ(std::vector<std::string>(written.begin() + 2, written.begin() + 9),
              (std::vector<std::string>{"HOST|db.local|", "PORT|3307|", "USER|citac|",
                                        "PASS|tajna|", "PROJEKT|Naziv projekta|", "DATABASE|vomar|",
                                        "MYSQLPUT|vomar,citac,tajna,database=vomar|"}));
    struct stat info {};
    ASSERT_EQ(::stat((folder() / "setup_app.inc").c_str(), &info), 0);
    // Only the permission bits are compared: the file holding the password must be readable and
    // writable by its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    EXPECT_EQ(generator::ReportOwner.clipped(), "vomar,citac,tajna,database=vomar");
    EXPECT_EQ(generator::GLO_HOST.clipped(), "db.local");
}

TEST_F(SettingsTest, CommentsStayOutAndALongNameIsFoundUnderItsFirst20Characters) {
    // The first line starts with ';', which marks it as a comment.
    write("setup_app.inc", "; komentar|x|\r\nMYSQL|/opt/mariadb/bin/|\r\n"
                           "grid_akcija_brisanje_dugo|da|\r\nPUTPROJEKTA|/srv/projekti   |\r\n");
    std::string found;
    std::string comment;
    const auto boxes = runner.run(
        [&] {
            generator::LoadSetup();
            // "grid_akcija_brisanje_nesto" shares its first 20 characters, "grid_akcija_brisanje",
            // with the stored name, so the stored value "da" is found.
            found = generator::QSET("grid_akcija_brisanje_nesto").clipped();
            // The comment line is not loaded as a parameter, so asking for its name yields an
            // empty value.
            comment = generator::QSET("; komentar").clipped();
        },
        always("OK"));
    EXPECT_EQ(found, "da");
    EXPECT_EQ(comment, "");
    EXPECT_EQ(generator::ProjectPath.clipped(), "/srv/projekti");
    // The long name counts as grid_akcija_brisanje, which is not added again.
    EXPECT_EQ(read("setup_app.inc").find("\r\ngrid_akcija_brisanje|"), std::string::npos);
    // The missing name appears padded with spaces to 20 characters.
    EXPECT_EQ(boxes.back().text,
              cp("Parametar nije podešen|; komentar          |Record Not Found"));
}

} // namespace
} // namespace generator_test
