#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/ini_file.h"
#include "shell/gates.h"
#include "shell/passwords.h"
#include "shell/program_settings.h"
#include "shell/server_settings.h"
#include "temporary_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

void setAll(const char* dsn, const char* user, const char* password, const char* database,
            const char* host, int port) {
    K_SETODBC = dsn;
    K_USERNAME = user;
    K_PASSWORD = password;
    K_BAZA = database;
    K_HOST = host;
    K_PORT = port;
}

TEST(ServerSettingsTest, ReadsTheSixKeysAndMissingOnesAsEmpty) {
    const TemporaryFolder folder;
    folder.write("mysql_server.ini",
                 "[MYSQL]\r\nK:SetODBC=vomar\r\nK:UserName=ivo\r\nK:PassWord=ta jna\r\n"
                 "K:Port=3407\r\n");
    setAll("x", "x", "x", "x", "x", 1);
    shell::readServerSettings();
    EXPECT_EQ(K_SETODBC.clipped(), "vomar");
    EXPECT_EQ(K_USERNAME.clipped(), "ivo");
    EXPECT_EQ(K_PASSWORD.clipped(), "ta jna");
    EXPECT_EQ(K_BAZA.clipped(), "");
    EXPECT_EQ(K_HOST.clipped(), "");
    EXPECT_EQ(K_PORT, 3407);
}

TEST(ServerSettingsTest, NoFileReadsEmptyAndPortZero) {
    const TemporaryFolder folder;
    setAll("x", "x", "x", "x", "x", 1);
    shell::readServerSettings();
    EXPECT_EQ(K_SETODBC.clipped(), "");
    EXPECT_EQ(K_PORT, 0);
}

TEST(ServerSettingsTest, SaveWritesAllSixKeysThePortAsDigitsForTheOwnerOnly) {
    const TemporaryFolder folder;
    setAll("vomar", "ivo", "ta jna", "baza_1", "localhost", 3407);
    ASSERT_TRUE(shell::saveServerSettings());
    EXPECT_EQ(folder.read("mysql_server.ini"),
              "[MYSQL]\r\nK:SetODBC=vomar\r\nK:UserName=ivo\r\nK:PassWord=ta jna\r\n"
              "K:Baza=baza_1\r\nK:Host=localhost\r\nK:Port=3407\r\n");
    EXPECT_EQ(folder.mode("mysql_server.ini"), 0600U);
    setAll("", "", "", "", "", 0);
    shell::readServerSettings();
    EXPECT_EQ(K_PASSWORD.clipped(), "ta jna");
    EXPECT_EQ(K_PORT, 3407);
}

TEST(ServerSettingsTest, AFileThatCannotBeReadIsReportedAndNotOverwritten) {
    const TemporaryFolder folder;
    std::filesystem::create_directory(folder.file("mysql_server.ini"));
    setAll("x", "x", "x", "x", "x", 1);
    const std::string problem = shell::readServerSettings();
    EXPECT_NE(problem.find("mysql_server.ini"), std::string::npos) << problem;
    EXPECT_NE(problem.find("Is a directory"), std::string::npos) << problem;
    EXPECT_EQ(K_SETODBC.clipped(), "");
    setAll("d", "u", "p", "b", "h", 3306);
    EXPECT_FALSE(shell::saveServerSettings());
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("mysql_server.ini")));
}

TEST(ServerSettingsTest, AByteOrderMarkIsRead) {
    const TemporaryFolder folder;
    folder.write("mysql_server.ini", "\xEF\xBB\xBF[MYSQL]\r\nK:SetODBC=vomar\r\nK:Port=3306\r\n");
    EXPECT_EQ(shell::readServerSettings(), "");
    EXPECT_EQ(K_SETODBC.clipped(), "vomar");
    EXPECT_EQ(K_PORT, 3306);
}

TEST(ServerSettingsTest, OnlyPortsFromOneTo65535AreValid) {
    const TemporaryFolder folder;
    struct Case {
        const char* stored;
        int read;
    };
    for (const Case& c : {Case{"1", 1}, Case{"65535", 65535}, Case{"65536", 0}, Case{"0", 0},
                          Case{"-3306", 0}, Case{"99999999999", 0}}) {
        folder.write("mysql_server.ini", std::string("[MYSQL]\r\nK:Port=") + c.stored + "\r\n");
        shell::readServerSettings();
        EXPECT_EQ(K_PORT, c.read) << c.stored;
    }
    for (const int port : {0, -1, 65536, 1215752191}) {
        K_PORT = port;
        EXPECT_FALSE(shell::serverPortValid()) << port;
    }
    K_PORT = 65535;
    EXPECT_TRUE(shell::serverPortValid());
}

TEST(ServerSettingsTest, CompleteOnlyWithEveryValueAndAPort) {
    struct Case {
        const char* dsn;
        const char* user;
        const char* password;
        const char* database;
        const char* host;
        int port;
        bool complete;
    };
    for (const Case& c :
         {Case{"d", "u", "p", "b", "h", 1, true}, Case{"d", "u", "p", "b", "h", 0, false},
          Case{"  ", "u", "p", "b", "h", 1, false}, Case{"d", "", "p", "b", "h", 1, false},
          Case{"d", "u", " ", "b", "h", 1, false}, Case{"d", "u", "p", "", "h", 1, false},
          Case{"d", "u", "p", "b", "", 1, false}}) {
        setAll(c.dsn, c.user, c.password, c.database, c.host, c.port);
        EXPECT_EQ(shell::serverSettingsComplete(), c.complete)
            << c.dsn << "|" << c.user << "|" << c.password << "|" << c.database << "|" << c.host
            << "|" << c.port;
    }
}

TEST(ServerSettingsTest, ConnectionStringDropsTrailingBlanksOnly) {
    setAll(" vomar ", "ivo ", "ta jna  ", " baza", "h", 1);
    shell::buildConnectionString();
    EXPECT_EQ(K_ODBC.clipped(), " vomar,ivo,ta jna,database= baza");
}

TEST(ProgramSettingsTest, FileOverridesDefaultsAndScriptFolderIsTakenInTheWorkingFolder) {
    const TemporaryFolder folder;
    GLO_MJESTORADA = folder.path().string();
    EXPECT_EQ(shell::scriptFolder(), (folder.path() / "UI").string());
    EXPECT_EQ(shell::mysqlClientProgram(), "mariadb");

    const std::string hash = shell::hashPassword("Novo");
    ASSERT_TRUE(shell::writeIniValues(shell::programSettingsPath(), "VOMAR",
                                      {{"AdministratorPasswordHash", hash},
                                       {"ScriptFolder", "skripte"},
                                       {"DefaultUserName", "admin"}}));
    EXPECT_EQ(shell::administratorPasswordHash(), hash);
    EXPECT_EQ(shell::scriptFolder(), (folder.path() / "skripte").string());
    EXPECT_EQ(shell::defaultUserName(), "admin");

    ASSERT_TRUE(
        shell::writeIniValue(shell::programSettingsPath(), "VOMAR", "ScriptFolder", "/srv/arhiva"));
    EXPECT_EQ(shell::scriptFolder(), "/srv/arhiva");
}

TEST(ProgramSettingsTest, AFileThatCannotBeUsedRefusesTheAdministratorPassword) {
    const TemporaryFolder folder;
    GLO_MJESTORADA = folder.path().string();
    EXPECT_EQ(shell::administratorPasswordProblem(), "");
    EXPECT_TRUE(shell::isAdministratorPassword("zelvanor")); // built-in, no file

    struct Case {
        const char* contents; // nullptr: a folder in the file's place
        const char* says;
    };
    for (const Case& c :
         {Case{nullptr, "Is a directory"}, Case{"[VOMAR]\r\nthis is not a setting\r\n", "redak 2"},
          Case{"[VOMAR]\r\nAdministratorPasswordHash=zelvanor\r\n", "AdministratorPasswordHash"}}) {
        std::filesystem::remove_all(folder.file("vomar.ini"));
        if (c.contents == nullptr) {
            std::filesystem::create_directory(folder.file("vomar.ini"));
        } else {
            folder.write("vomar.ini", c.contents);
        }
        const std::string problem = shell::administratorPasswordProblem();
        EXPECT_NE(problem.find(folder.file("vomar.ini")), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        EXPECT_FALSE(shell::isAdministratorPassword("zelvanor")) << c.says;
        // The whole file is unusable unless only the administrator's hash is wrong.
        EXPECT_EQ(shell::defaultUserPasswordProblem().empty(),
                  std::string_view(c.says) == "AdministratorPasswordHash")
            << c.says;
    }
}

TEST(ProgramSettingsTest, AHashAfterAByteOrderMarkIsTheOneThatCounts) {
    const TemporaryFolder folder;
    GLO_MJESTORADA = folder.path().string();
    folder.write("vomar.ini", "\xEF\xBB\xBF[VOMAR]\r\nAdministratorPasswordHash=" +
                                  shell::hashPassword("Novo") + "\r\n");
    EXPECT_EQ(shell::administratorPasswordProblem(), "");
    EXPECT_TRUE(shell::isAdministratorPassword("Novo"));
    EXPECT_FALSE(shell::isAdministratorPassword("zelvanor"));
}

} // namespace
