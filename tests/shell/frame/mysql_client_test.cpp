#include "runtime/core/cp1250.h"
#include "runtime/data/odbc/server_hosts.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "shell/mysql_client.h"
#include "shell/schema_conversion.h"
#include "shell/server_hosts.h"
#include "temporary_folder.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(MysqlClientTest, DatabaseNamesAreIdentifiersOnly) {
    struct Case {
        std::string name;
        bool accepted;
    };
    for (const Case& c :
         {Case{"vomar", true}, Case{"Vomar_2024", true}, Case{"_x", true},
          Case{std::string(64, 'a'), true}, Case{std::string(65, 'a'), false}, Case{"", false},
          Case{"vo mar", false}, Case{"vomar`; DROP DATABASE x; --", false}, Case{"a-b", false},
          Case{"a.b", false}, Case{"\xE8", false}}) {
        EXPECT_EQ(shell::isDatabaseIdentifier(c.name), c.accepted) << c.name;
    }
}

// The servers of the settings: each item a host name or address with an optional port, the
// port of the settings where it has none; anything else makes the list no list.
TEST(ServerHostsTest, AListOfServersIsReadItemByItem) {
    const struct {
        const char* typed;
        std::optional<std::string> list;
    } cases[] = {
        {"db1", "db1:3306"},
        {" db1 , db2:3307,,10.0.0.3 ", "db1:3306,db2:3307,10.0.0.3:3306"},
        {"[::1]:3308,[fe80::1]", "[::1]:3308,[fe80::1]:3306"},
        {"baza-1.ured_2.hr:65535", "baza-1.ured_2.hr:65535"},
        {"", std::nullopt},
        {" , ", std::nullopt},
        {"db1;SERVER=x", std::nullopt},
        {"db1:0", std::nullopt},
        {"db1:65536", std::nullopt},
        {"db1:33a", std::nullopt},
        {"db1:", std::nullopt},
        {"db 1", std::nullopt},
        {"::1", std::nullopt},
        {"[::1", std::nullopt},
        {"[::1]x", std::nullopt},
        {"[::g]", std::nullopt},
        {"db1,{x}", std::nullopt},
        {"db1,--port=1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell::serverHostList(c.typed, 3306), c.list) << c.typed;
    }
    // Without a port in the settings, an item needs its own.
    EXPECT_EQ(shell::serverHostList("db1:3307", 0), "db1:3307");
    EXPECT_EQ(shell::serverHostList("db1:3307,db2", 0), std::nullopt);
}

// The command-line client and the archiving scripts go to the same servers: one server without
// a port as typed (beside --port), a list as "host:port,...", and a single "host:port" with a
// comma after it, which the client library reads as a list of one. The program's connections
// take a list of more than one server in place of their data source's server.
TEST(ServerHostsTest, TheClientAndTheConnectionsTakeTheSameList) {
    K_PORT = 3306;
    const struct {
        const char* typed;
        const char* host;        // the client's --host
        const char* connections; // the servers of the program's connections
    } cases[] = {
        {" db1 ", "db1", ""},
        {"db1:3307", "db1:3307,", ""},
        {"db1, db2:3307", "db1:3306,db2:3307", "db1:3306,db2:3307"},
        {"db1;x", "db1;x", ""},
    };
    for (const auto& c : cases) {
        K_HOST = c.typed;
        EXPECT_EQ(shell::settingsHostList(), c.host) << c.typed;
        const auto arguments = shell::createDatabaseCall().arguments;
        EXPECT_NE(std::find(arguments.begin(), arguments.end(), std::string("--host=") + c.host),
                  arguments.end())
            << c.typed;
        shell::applyServerHosts();
        EXPECT_EQ(rt::data::odbc::serverHosts(), c.connections) << c.typed;
    }
    rt::data::odbc::setServerHosts({});
}

// With a list, the program's connection string names the data source's driver and settings,
// not its own server, port or socket, and then the list; a password of the data source shows
// as "***" in the text for messages. Without a list, or for a data source that is not there,
// it names the data source as before.
TEST(ServerHostsTest, TheDataSourceIsReachedOnTheListWithoutItsOwnPlace) {
    const TemporaryFolder folder;
    folder.write("odbc.ini", "[uredski]\nDriver = /usr/lib/probe/libmaodbc.so\nDescription = "
                             "ured\nSERVER = localhost\nSOCKET = /run/mysqld.sock\nPORT = "
                             "3306\nCHARSET = cp1250\nPASSWORD = taj}na\nOPTION = 3\n");
    const char* before = std::getenv("ODBCINI");
    const std::string kept = before == nullptr ? std::string() : before;
    ::setenv("ODBCINI", (folder.path() / "odbc.ini").c_str(), 1);
    using rt::data::odbc::dataSourceAttributes;
    EXPECT_EQ(dataSourceAttributes("uredski", "db1:3306,db2:3307"),
              "DRIVER={/usr/lib/probe/libmaodbc.so};CHARSET={cp1250};PASSWORD={taj}}na};"
              "OPTION={3};SERVER={db1:3306,db2:3307};TCPIP=1;");
    EXPECT_EQ(dataSourceAttributes("uredski", "db1:3306,db2:3307", true),
              "DRIVER={/usr/lib/probe/libmaodbc.so};CHARSET={cp1250};PASSWORD=***;OPTION={3};"
              "SERVER={db1:3306,db2:3307};TCPIP=1;");
    EXPECT_EQ(dataSourceAttributes("uredski", ""), "DSN={uredski};");
    EXPECT_EQ(dataSourceAttributes("nema", "db1:3306,db2:3307"), "DSN={nema};");
    // A data source whose own server is a list goes to its list as a list of the settings does.
    folder.write("odbc.ini", "[grozd]\nDriver = /usr/lib/probe/libmaodbc.so\nSERVER = "
                             "db1:3306,db2:3307\nPORT = 3306\nCHARSET = cp1250\n");
    EXPECT_EQ(dataSourceAttributes("grozd", ""), "DRIVER={/usr/lib/probe/libmaodbc.so};CHARSET={"
                                                 "cp1250};SERVER={db1:3306,db2:3307};TCPIP=1;");
    if (before == nullptr) {
        ::unsetenv("ODBCINI");
    } else {
        ::setenv("ODBCINI", kept.c_str(), 1);
    }
}

class ClientCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        GLO_MJESTORADA = folder_.path().string();
        K_HOST = " db.example ";
        K_PORT = 3407;
        K_USERNAME = "ivo";
        K_PASSWORD = " ta jna ";
        K_BAZA = " vomar ";
    }
    TemporaryFolder folder_;
};

TEST_F(ClientCallTest, CreatesTheDatabaseWithThePasswordOnlyInTheEnvironment) {
    const shell::ProgramCall call = shell::createDatabaseCall();
    const std::vector<std::string> expected = {
        "mariadb",
        "--no-defaults",
        "--protocol=TCP",
        "--host=db.example",
        "--port=3407",
        "--user=ivo",
        "--default-character-set=cp1250",
        "--execute=CREATE DATABASE IF NOT EXISTS `vomar` /*!40100 DEFAULT CHARACTER SET cp1250 "
        "COLLATE cp1250_croatian_ci */"};
    EXPECT_EQ(call.arguments, expected);
    ASSERT_EQ(call.environment.size(), 1U);
    EXPECT_EQ(call.environment[0].first, "MYSQL_PWD");
    EXPECT_EQ(call.environment[0].second, "ta jna") << "blanks inside stay, outside go";
    const std::string line = shell::describeCall(call);
    EXPECT_EQ(line.find("ta jna"), std::string::npos);
    EXPECT_NE(line.find("\"--execute=CREATE DATABASE IF NOT EXISTS `vomar`"), std::string::npos);
}

TEST_F(ClientCallTest, LoadsTheScriptThroughStandardInput) {
    const shell::ProgramCall call = shell::loadScriptCall("OsnovnaBaza.sql");
    EXPECT_EQ(call.arguments.back(), "--database=vomar");
    EXPECT_EQ(call.input, "OsnovnaBaza.sql");
    EXPECT_EQ(shell::describeCall(call).substr(shell::describeCall(call).size() - 18),
              " < OsnovnaBaza.sql");
}

TEST(SchemaConversionTest, StatementsNameTheConfiguredDatabase) {
    const auto statements = shell::schemaConversionStatements("donori");
    // Twelve changes of the layout, the table of commit tokens, the unique key of the
    // invitation rows' numbers, the padded texts of the fourteen tables that forms and jobs
    // write, the donations' key of the lists by day, then the table of reserved rows' marks.
    ASSERT_EQ(statements.size(), 30U);
    EXPECT_TRUE(statements[0].starts_with(
        "ALTER TABLE `donori`.evidencija CHANGE COLUMN `id_davatelja` `id_davatelja` INT(11) NOT "
        "NULL DEFAULT 0, CHANGE COLUMN `prezime` `prezime` VARCHAR(100) CHARACTER SET 'cp1250' "
        "COLLATE 'cp1250_croatian_ci' NULL DEFAULT \"\", "));
    EXPECT_TRUE(statements[0].ends_with(
        "CHANGE COLUMN `organizacija` `organizacija` CHAR(100) CHARACTER SET 'cp1250' COLLATE "
        "'cp1250_croatian_ci' NULL DEFAULT \"\", ADD COLUMN `brdavanja` INT NULL DEFAULT 0 AFTER "
        "`organizacija`"));
    EXPECT_EQ(std::count(statements[0].begin(), statements[0].end(), ','), 21);
    EXPECT_EQ(statements[1],
              "CREATE TABLE `donori`.praznici(idp INT UNSIGNED NOT NULL AUTO_INCREMENT, godina INT "
              "NOT NULL, datum INT NOT NULL, naziv VARCHAR(155) NULL, PRIMARY KEY (idp), UNIQUE "
              "INDEX idp_UNIQUE (idp ASC)) ENGINE = InnoDB DEFAULT CHARACTER SET = cp1250  "
              "COLLATE = cp1250_croatian_ci;");
    EXPECT_EQ(statements[2], "UPDATE `donori`.praznici SET naziv = \"\" WHERE naziv IS NULL");
    EXPECT_EQ(statements[3],
              "ALTER TABLE `donori`.praznici CHANGE COLUMN `naziv` `naziv` VARCHAR(155) CHARACTER "
              "SET 'cp1250' COLLATE 'cp1250_croatian_ci' NOT NULL DEFAULT \"\", DROP INDEX IF "
              "EXISTS `kgodinadarum`, ADD UNIQUE INDEX IF NOT EXISTS `KGODINADATUM` (`godina` "
              "ASC, `datum` ASC)");
    EXPECT_EQ(statements[4], "ALTER TABLE `donori`.dopisnice ADD COLUMN `napomena` VARCHAR(255) "
                             "CHARACTER SET 'cp1250' COLLATE 'cp1250_croatian_ci' NULL DEFAULT "
                             "\"\" AFTER `nazivorganizacije`");
    // The donation's address and the postcard's name widened where they are narrower.
    EXPECT_EQ(
        statements[10],
        "BEGIN NOT ATOMIC IF (SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
        "WHERE TABLE_SCHEMA = \"donori\" AND TABLE_NAME = 'evidencija' AND COLUMN_NAME = "
        "'adresa') < 100 THEN UPDATE `donori`.evidencija SET `adresa` = '' WHERE `adresa` IS "
        "NULL; ALTER TABLE `donori`.evidencija MODIFY COLUMN `adresa` VARCHAR(100) CHARACTER "
        "SET 'cp1250' COLLATE 'cp1250_croatian_ci' NOT NULL DEFAULT ''; END IF; END");
    EXPECT_NE(statements[11].find("ALTER TABLE `donori`.dopisnice MODIFY COLUMN `prezimeime` "
                                  "VARCHAR(101) CHARACTER SET 'cp1250' COLLATE "
                                  "'cp1250_croatian_ci' NOT NULL DEFAULT ''"),
              std::string::npos)
        << statements[11];
    EXPECT_EQ(statements[13],
              "BEGIN NOT ATOMIC IF NOT EXISTS (SELECT 1 FROM information_schema.STATISTICS WHERE "
              "TABLE_SCHEMA = \"donori\" AND TABLE_NAME = 'poziv_akcija' AND INDEX_NAME = "
              "'KIDAKCIJEBR' AND NON_UNIQUE = 0) THEN ALTER TABLE `donori`.poziv_akcija DROP "
              "INDEX IF EXISTS `KIDAKCIJEBR`, ADD UNIQUE INDEX `KIDAKCIJEBR` (`id_akcije`, "
              "`rbr`); END IF; END");
    EXPECT_TRUE(statements[14].starts_with("UPDATE `donori`.`davatelji` SET `prezime` = "
                                           "RTRIM(`prezime`), `ime` = RTRIM(`ime`), "))
        << statements[14];
    EXPECT_NE(statements[14].find(" WHERE `prezime` LIKE '% ' OR `ime` LIKE '% ' OR "),
              std::string::npos)
        << statements[14];
    EXPECT_EQ(statements[28],
              "ALTER TABLE `donori`.evidencija ADD INDEX IF NOT EXISTS `KDATUMDAVATELJ` (`datum`, "
              "`id_davatelja`, `id_akcije`, `id_davalista`, `nazivdavalista`, `prezime`, `ime`, "
              "`datumr`, `spol`, `krvnagrupa`)");
    EXPECT_TRUE(statements[29].starts_with("CREATE TABLE `donori`.`rezervirani_redovi` ("))
        << statements[29];
}

// While a statement of the conversion runs, its line says which key is added to which table
// (the long steps on a large register) or which table changes.
TEST(SchemaConversionTest, EachStepIsNamedByItsKeyOrTable) {
    const auto statements = shell::schemaConversionStatements("donori");
    std::vector<std::string> steps;
    for (const std::string& statement : statements) {
        steps.push_back(rt::cp1250ToUtf8(shell::conversionStepText(statement)));
    }
    const std::vector<std::pair<std::size_t, std::string>> expected{
        {0, "Mijenjam tablicu evidencija"},
        {1, "Dodajem tablicu praznici"},
        {3, "Dodajem ključ KGODINADATUM tablici praznici"},
        {4, "Mijenjam tablicu dopisnice"},
        {5, "Dodajem ključ KSPOLAKTIVANIDBROJ tablici davatelji"},
        {6, "Dodajem ključ KKATPRIMIODAVATELJ tablici evidencijapriznanja"},
        {7, "Dodajem ključ KDAVATELJPRIMIO tablici evidencijapriznanja"},
        {8, "Dodajem ključ KDATUM tablici evidencijapriznanja"},
        {9, "Dodajem ključ KKATPRIMIOIMEDATUM tablici evidencijapriznanja"},
        {10, "Mijenjam tablicu evidencija"},
        {11, "Mijenjam tablicu dopisnice"},
        {12, "Dodajem tablicu potvrde_upisa"},
        {13, "Dodajem jedinstveni ključ KIDAKCIJEBR tablici poziv_akcija (na velikoj tablici"},
        {14, "Mijenjam tablicu davatelji"},
        {15, "Mijenjam tablicu evidencija"},
        {27, "Mijenjam tablicu ucenjespola"},
        {28, "Dodajem ključ KDATUMDAVATELJ tablici evidencija"},
        {29, "Dodajem tablicu rezervirani_redovi"},
    };
    ASSERT_EQ(steps.size(), statements.size());
    for (const auto& [index, text] : expected) {
        EXPECT_TRUE(steps[index].starts_with(text)) << index << ": " << steps[index];
    }
}

TEST(SchemaConversionTest, ABackquoteInTheNameCannotEndTheIdentifier) {
    const auto statements = shell::schemaConversionStatements("a`b");
    EXPECT_TRUE(statements[4].starts_with("ALTER TABLE `a``b`.dopisnice")) << statements[4];
}

} // namespace

// A connection string to a list of servers gives one connection string per server, in the
// list's order, each with its list cut to that server (a list of one: "host:port,"); the rest
// of the string is kept as it stands. A string to one server or a data source gives none.
TEST(ServerHostsTest, AListIsTriedOneServerAtATimeInItsOrder) {
    using rt::data::odbc::oneServerEach;
    struct Case {
        std::string connectionString;
        std::vector<std::string> each;
    };
    const std::vector<Case> cases = {
        {"DRIVER={d};SERVER={db1:3306,db2:3307};TCPIP=1;UID={u};PWD={a}}b};",
         {"DRIVER={d};SERVER={db1:3306,};TCPIP=1;UID={u};PWD={a}}b};",
          "DRIVER={d};SERVER={db2:3307,};TCPIP=1;UID={u};PWD={a}}b};"}},
        {"DRIVER={d};SERVER={[::1]:3306,db2:3307,,db3};TCPIP=1;",
         {"DRIVER={d};SERVER={[::1]:3306,};TCPIP=1;", "DRIVER={d};SERVER={db2:3307,};TCPIP=1;",
          "DRIVER={d};SERVER={db3,};TCPIP=1;"}},
        {"DRIVER={d};PWD={x;SERVER={a,b}}};SERVER={db1:3306,db2};TCPIP=1;",
         {"DRIVER={d};PWD={x;SERVER={a,b}}};SERVER={db1:3306,};TCPIP=1;",
          "DRIVER={d};PWD={x;SERVER={a,b}}};SERVER={db2,};TCPIP=1;"}},
        {"DSN={uredski};UID={u};", {}},
        {"DRIVER={d};SERVER={db1:3306,db2:3307;TCPIP=1;", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(oneServerEach(c.connectionString), c.each) << c.connectionString;
    }
}
