#include "shell/passwords.h"
#include "shell/program_settings.h"
#include "shell/server_settings.h"
#include "shell/services/datamodel_files.h"
#include "shell/services/datamodel_tables.h"
#include "shell/services/ini_file.h"
#include "temporary_folder.h"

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

} // namespace
