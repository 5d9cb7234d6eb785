#include "services/datamodel/datamodel_files.h"
#include "shell/database_creation.h"
#include "shell_database.h"
#include "temporary_folder.h"

#include <cstdlib>

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : value;
}

class DatabaseCreationTest : public ShellDatabaseTest {
protected:
    void SetUp() override {
        ShellDatabaseTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        GLO_MJESTORADA = folder_.path().string();
        created_ = db_->name() + "_new";
        K_HOST = "localhost";
        K_PORT = std::atoi(environment("VOMAR_DB_PORT").c_str());
        K_USERNAME = environment("VOMAR_DB_USER");
        K_PASSWORD = environment("VOMAR_DB_PASSWORD");
        K_BAZA = created_;
        folder_.write("OsnovnaBaza.sql", "CREATE TABLE probna (id INT, naziv VARCHAR(20));\n"
                                         "INSERT INTO probna VALUES (1, '\xC8op');\n");
    }

    void TearDown() override {
        if (db_) {
            db_->execute("DROP DATABASE IF EXISTS `" + created_ + "`");
        }
        ShellDatabaseTest::TearDown();
    }

    TemporaryFolder folder_;
    std::string created_;
};

TEST_F(DatabaseCreationTest, CreatesTheDatabaseLoadsTheScriptAndRemovesTheBatchFile) {
    KREIRAJBAZU();
    EXPECT_EQ(column("SELECT DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME FROM "
                     "information_schema.SCHEMATA WHERE SCHEMA_NAME = '" +
                     created_ + "'"),
              std::vector<std::string>{"cp1250"});
    EXPECT_EQ(column("SELECT naziv FROM `" + created_ + "`.probna"),
              std::vector<std::string>{"\xC8op"});
    EXPECT_FALSE(folder_.exists("batfile.bat"));
}

TEST_F(DatabaseCreationTest, AnExistingDatabaseIsKeptAndTheScriptRunsAgainstIt) {
    ASSERT_TRUE(db_->execute("CREATE DATABASE `" + created_ + "` CHARACTER SET cp1250"));
    ASSERT_TRUE(db_->execute("CREATE TABLE `" + created_ + "`.stara (id INT)"));
    KREIRAJBAZU();
    EXPECT_EQ(column("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" +
                     created_ + "' ORDER BY TABLE_NAME"),
              (std::vector<std::string>{"probna", "stara"}));
}

using DatabaseCreationDeathTest = DatabaseCreationTest;

TEST_F(DatabaseCreationDeathTest, AFailingScriptEndsTheProgramWithTheExitCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    folder_.write("OsnovnaBaza.sql", "THIS IS NO SQL;\n");
    EXPECT_EXIT(KREIRAJBAZU(), ::testing::ExitedWithCode(0),
                "Greska kod upisa tabela, dos error; 1");
}

TEST_F(DatabaseCreationDeathTest, AServerThatRefusesEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    K_PASSWORD = "wrong password";
    EXPECT_EXIT(KREIRAJBAZU(), ::testing::ExitedWithCode(0),
                "Greska kod kreiranja baze, dos error; 1");
}

TEST_F(DatabaseCreationDeathTest, ABatchFileThatCannotBeMadeEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::filesystem::create_directory(folder_.file("batfile.bat"));
    std::filesystem::create_directory(folder_.file("batfile.bat/x"));
    EXPECT_EXIT(KREIRAJBAZU(), ::testing::ExitedWithCode(0),
                "Greska kod kreiranja .*batfile.bat, ");
}

} // namespace
