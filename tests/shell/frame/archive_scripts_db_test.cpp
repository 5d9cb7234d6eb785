#include "runtime/core/cp1250.h"
#include "runtime/core/thread.h"
#include "runtime/ui/headless/backend.h"
#include "services/datamodel/datamodel_files.h"
#include "shell/archiving.h"
#include "shell/program_settings.h"
#include "shell_database.h"
#include "temporary_folder.h"
#include "tests/support/dead_port.h"
#include "tests/support/patience.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : value;
}

// The archiving scripts of scripts/archive, run as the archiving window runs them, from a
// script folder of the working folder, against a database of their own.
class ArchiveScriptsTest : public ShellDatabaseTest {
protected:
    void SetUp() override {
        ShellDatabaseTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        GLO_MJESTORADA = folder_.path().string();
        std::filesystem::copy(std::filesystem::path(VOMAR_SOURCE_DIR) / "scripts" / "archive",
                              folder_.path() / "UI");
        created_ = db_->name() + "_arh";
        K_HOST = "localhost";
        K_PORT = std::atoi(environment("VOMAR_DB_PORT").c_str());
        K_USERNAME = environment("VOMAR_DB_USER");
        K_PASSWORD = environment("VOMAR_DB_PASSWORD");
        K_BAZA = created_;
        folder_.write("OsnovnaBaza.sql", "CREATE TABLE t1 (id INT);\nINSERT INTO t1 VALUES (7);\n");
    }

    void TearDown() override {
        if (db_) {
            db_->execute("DROP DATABASE IF EXISTS `" + created_ + "`");
        }
        ShellDatabaseTest::TearDown();
    }

    int run(const char* script) { return shell::runAndWait(shell::archiveScriptCall(script)); }

    // The archiving window on a thread of its own, as the frame starts it.
    static std::optional<rt::ui::WindowInfo>
    openArchivingWindow(const std::shared_ptr<rt::ui::HeadlessBackend>& ui) {
        rt::ui::setBackend(ui);
        rt::startThread([] { MYSQLPODESAVANJA(); }, 0);
        if (!ui->waitIdle(testsupport::patience)) {
            return std::nullopt;
        }
        return ui->findWindow(rt::utf8ToCp1250("Podešavanja za programere"));
    }

    TemporaryFolder folder_;
    std::string created_;
};

TEST_F(ArchiveScriptsTest, CreateFillAndDumpTheDatabase) {
    ASSERT_EQ(run("Kreiraj"), 0);
    EXPECT_EQ(column("SELECT DEFAULT_COLLATION_NAME FROM information_schema.SCHEMATA WHERE "
                     "SCHEMA_NAME = '" +
                     created_ + "'"),
              std::vector<std::string>{"cp1250_croatian_ci"});
    ASSERT_EQ(run("Popuni"), 0);
    EXPECT_EQ(column("SELECT id FROM `" + created_ + "`.t1"), std::vector<std::string>{"7"});
    ASSERT_EQ(run("Dump"), 0);
    std::vector<std::filesystem::path> dumps;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path() / "UI")) {
        if (entry.is_directory()) {
            dumps.push_back(entry.path() / (created_ + ".sql"));
        }
    }
    ASSERT_EQ(dumps.size(), 1U);
    EXPECT_TRUE(dumps[0].parent_path().filename().string().starts_with(created_ + "_"));
    const std::string dump =
        folder_.read("UI/" + dumps[0].parent_path().filename().string() + "/" + created_ + ".sql");
    EXPECT_NE(dump.find("CREATE TABLE `t1`"), std::string::npos);
    EXPECT_NE(dump.find("INSERT INTO `t1` VALUES"), std::string::npos);
    EXPECT_EQ(
        folder_.mode("UI/" + dumps[0].parent_path().filename().string() + "/" + created_ + ".sql"),
        0600U);
}

// With a list of servers the scripts go to the first that answers; with none that answers
// they fail.
TEST_F(ArchiveScriptsTest, TheScriptsGoToTheFirstServerOfTheListThatAnswers) {
    const testsupport::DeadPort down;
    ASSERT_NE(down.port(), 0);
    const std::string dead = "127.0.0.1:" + std::to_string(down.port());
    K_HOST = dead + ", 127.0.0.1";
    ASSERT_EQ(run("Kreiraj"), 0);
    ASSERT_EQ(run("Popuni"), 0);
    EXPECT_EQ(column("SELECT id FROM `" + created_ + "`.t1"), std::vector<std::string>{"7"});
    K_HOST = dead + "," + dead;
    EXPECT_NE(run("Dump"), 0);
    K_HOST = "127.0.0.1:" + environment("VOMAR_DB_PORT");
    EXPECT_EQ(run("Dump"), 0);
}

TEST_F(ArchiveScriptsTest, ADatabaseNameThatIsNoIdentifierIsRefused) {
    K_BAZA = "x`; DROP DATABASE y";
    EXPECT_EQ(run("Kreiraj"), 2);
    EXPECT_EQ(run("Dump"), 2);
}

TEST_F(ArchiveScriptsTest, AMissingScriptCannotBeStartedAndSaysWhich) {
    EXPECT_EQ(run("Nepostojeci"), 127);
    EXPECT_EQ(shell::archiveScriptFailure("Nepostojeci", 127),
              "Naredba Nepostojeci nije pokrenuta: " + folder_.path().string() +
                  "/UI/Nepostojeci ne postoji ili se ne mo\x9E"
                  "e izvr\x9A"
                  "iti.");
    EXPECT_EQ(shell::archiveScriptFailure("Dump", 0), "");
}

// Each script that succeeds says what it made; the window asks first and then tells.
TEST_F(ArchiveScriptsTest, TheArchivingWindowSaysWhatEachScriptMade) {
    const auto ui = std::make_shared<rt::ui::HeadlessBackend>();
    const auto window = openArchivingWindow(ui);
    ASSERT_TRUE(window.has_value()) << ui->describe();
    struct Step {
        std::string button;
        std::string says;
    };
    const std::vector<Step> steps{
        {"Kreira praznu bazu na server pod nazivom \"" + created_ + "\"",
         "Baza \"" + created_ + "\" je kreirana"},
        {"Kreira prazne tablice u bazi", "Tablice su kreirane u bazi \"" + created_ + "\""},
        {"Arhivira kompletnu bazu na " + shell::scriptFolder() + "/" + created_ +
             rt::utf8ToCp1250("_današnjidatum"),
         "Baza \"" + created_ + "\" je arhivirana u " + shell::scriptFolder()},
    };
    for (const Step& step : steps) {
        ui->press(window->id, ui->findPressable(window->id, step.button));
        ASSERT_TRUE(ui->waitIdle(testsupport::patience)) << ui->describe();
        ASSERT_TRUE(ui->findMessage("Dali da izvr").has_value()) << ui->describe();
        ui->answerMessage("Da");
        ASSERT_TRUE(ui->waitIdle(testsupport::patience)) << ui->describe();
        ASSERT_TRUE(ui->findMessage(step.says).has_value()) << step.says << ui->describe();
        ui->answerMessage("OK");
        ASSERT_TRUE(ui->waitIdle(testsupport::patience)) << ui->describe();
    }
    EXPECT_EQ(column("SELECT id FROM `" + created_ + "`.t1"), std::vector<std::string>{"7"});
    ui->close(window->id);
    EXPECT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui->describe();
}

// Every file below the folder, as paths relative to it.
std::vector<std::string> filesBelow(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        found.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST_F(ArchiveScriptsTest, AFailedDumpLeavesNoFileAndEndsWithTheToolsStatus) {
    // The database was never created: the dump tool refuses it.
    const auto before = filesBelow(folder_.path() / "UI");
    const int status = run("Dump");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(filesBelow(folder_.path() / "UI"), before);
}

TEST_F(ArchiveScriptsTest, TheArchivingWindowSaysThatTheDumpFailedWithItsStatus) {
    const auto ui = std::make_shared<rt::ui::HeadlessBackend>();
    const auto window = openArchivingWindow(ui);
    ASSERT_TRUE(window.has_value()) << ui->describe();
    ui->press(window->id, ui->findPressable(window->id, "Arhivira kompletnu bazu na " +
                                                            shell::scriptFolder() + "/" + created_ +
                                                            rt::utf8ToCp1250("_današnjidatum")));
    ASSERT_TRUE(ui->waitIdle(testsupport::patience)) << ui->describe();
    ASSERT_TRUE(ui->findMessage("Dali da izvr").has_value()) << ui->describe();
    ui->answerMessage("Da");
    ASSERT_TRUE(ui->waitIdle(testsupport::patience)) << ui->describe();
    const auto failed = ui->findMessage("Naredba Dump nije uspjela, izlazni status 2 (");
    EXPECT_TRUE(failed.has_value()) << ui->describe();
    // The dump tool's own reason follows: the database it was given does not exist.
    EXPECT_TRUE(ui->findMessage("|Razlog: ").has_value()) << ui->describe();
    EXPECT_TRUE(ui->findMessage(created_).has_value()) << ui->describe();
    if (failed) {
        ui->answerMessage("OK");
        ASSERT_TRUE(ui->waitIdle(testsupport::patience)) << ui->describe();
    }
    ui->close(window->id);
    EXPECT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui->describe();
    EXPECT_EQ(filesBelow(folder_.path() / "UI").size(), 4U); // the four scripts only
}

} // namespace
