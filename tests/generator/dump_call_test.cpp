// The call of the dump tool: an argument list with the connection and the dump file, the
// password in the tool's environment only, and the command as the developer reads it.

#include "generator/dump_runner.h"
#include "generator/settings.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The connection settings are globals, so each test sets them in SetUp and empties them in
// TearDown, which keeps their values out of every later test.
class DumpCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        generator::GLO_HOST = "db.example";
        generator::GLO_PORT = 3307;
        generator::GLO_USER = "citac";
        // The password holds spaces and a semicolon, and the database name begins with a dash, so
        // the tests show where each of them ends up in the call.
        generator::GLO_PASSWORD = "tajna lozinka; rm -rf /";
        generator::GLO_DATEBASE = "-vomar";
    }
    void TearDown() override {
        generator::GLO_HOST = "";
        generator::GLO_PORT = 0;
        generator::GLO_USER = "";
        generator::GLO_PASSWORD = "";
        generator::GLO_DATEBASE = "";
    }
};

TEST_F(DumpCallTest, TheArgumentsNameTheServerTheFileAndTheDatabaseAfterTheOptions) {
    // The file path keeps its space inside one argument, and "--" ends the options so that
    // "-vomar" is read as the database name.
    const auto call = generator::dumpCall("/usr/bin/mariadb-dump", "/tmp/radnidir/x y.sql");
    EXPECT_EQ(call.arguments,
              (std::vector<std::string>{
                  "/usr/bin/mariadb-dump", "--no-defaults", "--protocol=TCP", "--host=db.example",
                  "--port=3307", "--user=citac", "--default-character-set=cp1250", "--no-data",
                  "--skip-dump-date", "--result-file=/tmp/radnidir/x y.sql", "--", "-vomar"}));
    // The password reaches the tool only as MYSQL_PWD, the single entry of its environment.
    EXPECT_EQ(call.environment, (std::vector<std::pair<std::string, std::string>>{
                                    {"MYSQL_PWD", "tajna lozinka; rm -rf /"}}));
}

TEST_F(DumpCallTest, ThePasswordIsInNoArgumentAndNotInTheCommandText) {
    const auto call = generator::dumpCall("mariadb-dump", "/tmp/d.sql");
    EXPECT_TRUE(std::none_of(call.arguments.begin(), call.arguments.end(),
                             [](const auto& a) { return a.find("tajna") != std::string::npos; }));
    const std::string text = generator::commandText(call);
    EXPECT_EQ(text.find("tajna"), std::string::npos);
    // commandText joins the arguments with single spaces, as this expected piece shows.
    EXPECT_NE(text.find("--result-file=/tmp/d.sql -- -vomar"), std::string::npos);
}

TEST_F(DumpCallTest, WithoutAPortTheToolTakesItsOwn) {
    // A port of 0 leaves out every "--port" argument.
    generator::GLO_PORT = 0;
    const auto call = generator::dumpCall("mariadb-dump", "/tmp/d.sql");
    EXPECT_TRUE(std::none_of(call.arguments.begin(), call.arguments.end(),
                             [](const auto& a) { return a.starts_with("--port"); }));
}

TEST_F(DumpCallTest, TheToolOfTheConfiguredFolderWhenItIsThereElseTheOneOnThePath) {
    // A missing folder or an empty one gives the bare name, found on the path; TOOL_FOLDER holds
    // the tool, so its path is joined with "/".
    EXPECT_EQ(generator::dumpProgram("/nonexistent/folder/"), "mariadb-dump");
    EXPECT_EQ(generator::dumpProgram(""), "mariadb-dump");
    EXPECT_EQ(generator::dumpProgram(TOOL_FOLDER), std::string(TOOL_FOLDER) + "/mariadb-dump");
}

} // namespace
