#include "shell/schema_conversion.h"
#include "shell_database.h"

#include <algorithm>
#include <map>
#include <regex>

namespace {

class SchemaConversionDbTest : public ShellDatabaseTest {
protected:
    std::vector<std::string> columns(const std::string& table) {
        return column("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                      "DATABASE() AND TABLE_NAME = '" +
                      table + "' ORDER BY ORDINAL_POSITION");
    }

    // SHOW CREATE TABLE of every table of the database, by table name.
    std::map<std::string, std::string> tableDefinitions() {
        std::map<std::string, std::string> definitions;
        for (const auto& table :
             db_->rows("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" +
                       db_->name() + "'")) {
            const auto created =
                db_->rows("SHOW CREATE TABLE `" + db_->name() + "`.`" + table.at(0) + "`");
            // The next automatic number is data, not layout.
            definitions[table.at(0)] =
                created.empty() ? ""
                                : std::regex_replace(created.at(0).at(1),
                                                     std::regex(" AUTO_INCREMENT=[0-9]+"), "");
        }
        return definitions;
    }
};

TEST_F(SchemaConversionDbTest, CurrentSchemaIsLeftExactlyAsItIs) {
    const auto before = tableDefinitions();
    ASSERT_GT(before.size(), 10U);
    shell::convertSchema();
    const auto after = tableDefinitions();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [table, definition] : before) {
        EXPECT_EQ(after.at(table), definition) << table;
    }
}

TEST_F(SchemaConversionDbTest, ASecondKeyThatAnEarlierConversionAddedGoesAndNamesGetTheirDefault) {
    const auto before = tableDefinitions();
    ASSERT_TRUE(db_->execute("ALTER TABLE `" + db_->name() +
                             "`.praznici MODIFY naziv VARCHAR(155) NULL DEFAULT '', "
                             "ADD UNIQUE INDEX kgodinadarum (godina, datum)"));
    ASSERT_TRUE(db_->execute("INSERT INTO `" + db_->name() +
                             "`.praznici (godina, datum, naziv) VALUES (2024, 81000, NULL)"));
    shell::convertSchema();
    EXPECT_EQ(tableDefinitions().at("praznici"), before.at("praznici"));
    EXPECT_EQ(column("SELECT CONCAT('[', naziv, ']') FROM praznici"),
              std::vector<std::string>{"[]"});
}

// Texts that an older program stored padded with blanks lose them; blanks before and inside a
// text stay, and so does every other column.
TEST_F(SchemaConversionDbTest, TextsStoredPaddedLoseTheirTrailingBlanks) {
    ASSERT_TRUE(db_->execute(
        "INSERT INTO davatelji (id, prezime, ime, adresa, mjesto, brojdavanja) VALUES "
        "(1, 'Horvat                                            ', 'Ivan      ', ' Ilica 1  ', "
        "'Zagreb', 7), (2, 'Babic', 'Ana Marija', '', 'Sisak   ', 3)"));
    ASSERT_TRUE(db_->execute("INSERT INTO evidencija (id, id_davatelja, prezime, ime, datum) "
                             "VALUES (1, 1, 'Horvat    ', 'Ivan', 81517)"));
    ASSERT_TRUE(db_->execute("INSERT INTO organizacije (id, naziv, mjesto) VALUES "
                             "(1, 'Pliva   ', 'Zagreb ')"));
    shell::convertSchema();
    const struct {
        const char* query;
        std::vector<std::string> rows;
    } cases[] = {
        {"SELECT CONCAT('[', prezime, '|', ime, '|', adresa, '|', mjesto, '|', brojdavanja, ']') "
         "FROM davatelji ORDER BY id",
         {"[Horvat|Ivan| Ilica 1|Zagreb|7]", "[Babic|Ana Marija||Sisak|3]"}},
        {"SELECT CONCAT('[', prezime, '|', ime, '|', datum, ']') FROM evidencija",
         {"[Horvat|Ivan|81517]"}},
        {"SELECT CONCAT('[', naziv, '|', mjesto, ']') FROM organizacije", {"[Pliva|Zagreb]"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(column(c.query), c.rows) << c.query;
    }
}

TEST_F(SchemaConversionDbTest, OlderSchemaGetsTheNewColumnsTableAndIndex) {
    ASSERT_TRUE(db_->execute("ALTER TABLE evidencija DROP COLUMN brdavanja"));
    ASSERT_TRUE(db_->execute("DROP TABLE praznici"));
    ASSERT_TRUE(db_->execute("ALTER TABLE dopisnice DROP COLUMN napomena"));
    ASSERT_TRUE(db_->execute("ALTER TABLE davatelji DROP INDEX KSPOLAKTIVANBROJ"));
    ASSERT_TRUE(db_->execute("ALTER TABLE evidencijapriznanja DROP INDEX KKATPRIMIODAVATELJ"));
    ASSERT_TRUE(db_->execute("ALTER TABLE evidencijapriznanja DROP INDEX KDAVATELJPRIMIO"));
    ASSERT_TRUE(db_->execute("ALTER TABLE evidencijapriznanja DROP INDEX KDATUM"));
    ASSERT_TRUE(db_->execute("ALTER TABLE evidencijapriznanja DROP INDEX KKATPRIMIOIMEDATUM"));
    shell::convertSchema();
    const auto donations = columns("evidencija");
    ASSERT_FALSE(donations.empty());
    EXPECT_EQ(donations.back(), "brdavanja");
    EXPECT_EQ(columns("praznici"), (std::vector<std::string>{"idp", "godina", "datum", "naziv"}));
    EXPECT_EQ(column("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                     "DATABASE() AND TABLE_NAME = 'praznici' AND INDEX_NAME = 'KGODINADATUM' AND "
                     "NON_UNIQUE = 0"),
              std::vector<std::string>{"2"});
    const auto postcards = columns("dopisnice");
    EXPECT_NE(std::find(postcards.begin(), postcards.end(), "napomena"), postcards.end());
    EXPECT_EQ(column("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM "
                     "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND "
                     "TABLE_NAME = 'davatelji' AND INDEX_NAME = 'KSPOLAKTIVANBROJ'"),
              std::vector<std::string>{
                  "spol,aktivan,brojdarivanjado,brojdavanja,id_prebivalista,id_organizacije"});
    EXPECT_EQ(column("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM "
                     "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND "
                     "TABLE_NAME = 'evidencijapriznanja' AND INDEX_NAME = 'KKATPRIMIODAVATELJ'"),
              std::vector<std::string>{"kategorija,primiopriznanje,id_davatelja"});
    EXPECT_EQ(column("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM "
                     "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND "
                     "TABLE_NAME = 'evidencijapriznanja' AND INDEX_NAME = 'KDAVATELJPRIMIO'"),
              std::vector<std::string>{"id_davatelja,primiopriznanje,kategorija,prezime,ime"});
    EXPECT_EQ(column("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM "
                     "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND "
                     "TABLE_NAME = 'evidencijapriznanja' AND INDEX_NAME = 'KDATUM'"),
              std::vector<std::string>{"datum"});
    EXPECT_EQ(column("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM "
                     "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND "
                     "TABLE_NAME = 'evidencijapriznanja' AND INDEX_NAME = 'KKATPRIMIOIMEDATUM'"),
              std::vector<std::string>{
                  "kategorija,primiopriznanje,id_davatelja,prezime,ime,datumprimitka"});
}

// A donation's address and a postcard's name narrower than what they copy (as older schemas
// have them) are widened, their values kept and a NULL made empty; a column wider already
// keeps its width.
TEST_F(SchemaConversionDbTest, CopiesNarrowerThanWhatTheyCopyAreWidened) {
    const struct {
        const char* table;
        const char* key;
        const char* column;
        const char* older;  // the column's definition in the older schema
        const char* insert; // two rows
        const char* width;  // the width and nullability after "Konv."
        std::vector<std::string> values;
    } cases[] = {
        {"evidencija",
         "id",
         "adresa",
         "VARCHAR(99) NULL DEFAULT ''",
         "INSERT INTO evidencija (id, id_davatelja, adresa) VALUES (1, 1, 'Ilica 1'), (2, 2, NULL)",
         "100 NO",
         {"[Ilica 1]", "[]"}},
        {"dopisnice",
         "idp",
         "prezimeime",
         "VARCHAR(100) NULL DEFAULT ''",
         "INSERT INTO dopisnice (idp, prezimeime) VALUES (1, 'Horvat Ana'), (2, NULL)",
         "101 NO",
         {"[Horvat Ana]", "[]"}},
        {"evidencija",
         "id",
         "adresa",
         "VARCHAR(150) NULL DEFAULT ''",
         "INSERT INTO evidencija (id, id_davatelja, adresa) VALUES (1, 1, 'Ilica 1'), (2, 2, '')",
         "150 YES",
         {"[Ilica 1]", "[]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " " + c.older);
        ASSERT_TRUE(db_->execute(std::string("DELETE FROM ") + c.table));
        ASSERT_TRUE(db_->execute(std::string("ALTER TABLE ") + c.table + " MODIFY " + c.column +
                                 " " + c.older));
        ASSERT_TRUE(db_->execute(c.insert));
        shell::convertSchema();
        EXPECT_EQ(column(std::string("SELECT CONCAT(CHARACTER_MAXIMUM_LENGTH, ' ', IS_NULLABLE) "
                                     "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                     "DATABASE() AND TABLE_NAME = '") +
                         c.table + "' AND COLUMN_NAME = '" + c.column + "'"),
                  std::vector<std::string>{c.width});
        EXPECT_EQ(column(std::string("SELECT CONCAT('[', ") + c.column + ", ']') FROM " + c.table +
                         " ORDER BY " + c.key),
                  c.values);
    }
}

} // namespace
