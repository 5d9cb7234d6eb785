#include "runtime/core/cp1250.h"
#include "runtime/core/thread.h"
#include "runtime/ui/headless/backend.h"
#include "services/layouts/table_use.h"
#include "shell/schema_conversion.h"
#include "shell_database.h"
#include "tests/support/patience.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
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

    // The text columns of the database whose collation is not the register's, as
    // "table.column collation" (the query table's are binary on purpose).
    std::vector<std::string> foreignCollations() {
        return column("SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME, ' ', COLLATION_NAME) FROM "
                      "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                      "COLLATION_NAME IS NOT NULL AND COLLATION_NAME <> 'cp1250_croatian_ci' "
                      "AND TABLE_NAME <> 'qxselect' ORDER BY TABLE_NAME, ORDINAL_POSITION");
    }

    // Starts "Konv." on a thread of its own, as the login window runs it (QXSELECT open on
    // the thread), with a backend the test looks at; answers once the thread waits for the
    // user or has ended.
    std::shared_ptr<rt::ui::HeadlessBackend> startConversion() {
        auto ui = std::make_shared<rt::ui::HeadlessBackend>();
        rt::ui::setBackend(ui);
        rt::startThread(
            [] {
                const shell::TableUse selects(QXSELECT);
                shell::convertSchema();
            },
            0);
        EXPECT_TRUE(ui->waitIdle(testsupport::patience)) << ui->describe();
        return ui;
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
    // The donors' key as an earlier conversion made it, without the number after sex and status.
    ASSERT_TRUE(db_->execute("ALTER TABLE davatelji DROP INDEX KSPOLAKTIVANIDBROJ, ADD INDEX "
                             "KSPOLAKTIVANBROJ (spol, aktivan, brojdarivanjado, brojdavanja, "
                             "id_prebivalista, id_organizacije)"));
    ASSERT_TRUE(db_->execute("ALTER TABLE evidencijapriznanja DROP INDEX KKATPRIMIODAVATELJ"));
    ASSERT_TRUE(db_->execute("ALTER TABLE evidencijapriznanja DROP INDEX KDAVATELJPRIMIO"));
    ASSERT_TRUE(db_->execute("ALTER TABLE evidencijapriznanja DROP INDEX KDATUM"));
    ASSERT_TRUE(db_->execute("ALTER TABLE evidencijapriznanja DROP INDEX KKATPRIMIOIMEDATUM"));
    ASSERT_TRUE(db_->execute("ALTER TABLE evidencija DROP INDEX KDATUMDAVATELJ"));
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
                     "TABLE_NAME = 'davatelji' AND INDEX_NAME = 'KSPOLAKTIVANIDBROJ'"),
              std::vector<std::string>{
                  "spol,aktivan,id,brojdarivanjado,brojdavanja,id_prebivalista,id_organizacije"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                     "DATABASE() AND TABLE_NAME = 'davatelji' AND INDEX_NAME = "
                     "'KSPOLAKTIVANBROJ'"),
              std::vector<std::string>{"0"});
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
    // The conversion writes some of the donations' column names in capitals (Id_Akcije).
    EXPECT_EQ(column("SELECT LOWER(GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX)) FROM "
                     "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND "
                     "TABLE_NAME = 'evidencija' AND INDEX_NAME = 'KDATUMDAVATELJ'"),
              std::vector<std::string>{"datum,id_davatelja,id_akcije,id_davalista,"
                                       "nazivdavalista,prezime,ime,datumr,spol,krvnagrupa"});
}

// The invitation rows' key of the drive and the number becomes unique where it was a plain key
// or missing; where two rows of a drive share a number the step is told failed with the
// number that clashed, and the old key and every row stay.
TEST_F(SchemaConversionDbTest, InvitationNumbersGetAUniqueKeyUnlessTwoRowsShareOne) {
    const struct {
        const char* older; // the key in the older schema
        const char* rows;
        const char* key;  // NON_UNIQUE and the columns after "Konv."
        const char* told; // the failed step, or "" when nothing is told
        const char* kept; // the rows after it, as drive:number
    } cases[] = {
        {"ADD INDEX KIDAKCIJEBR (id_akcije, rbr)", "(1, 1, 5), (2, 2, 5), (1, 3, 6)",
         "0,id_akcije,rbr", "", "5:1,5:2,6:1"},
        {"", "(1, 1, 5), (2, 2, 5)", "0,id_akcije,rbr", "", "5:1,5:2"},
        {"ADD INDEX KIDAKCIJEBR (id_akcije, rbr)", "(1, 1, 5), (1, 2, 5), (2, 3, 5)",
         "1,id_akcije,rbr",
         "|Dodajem jedinstveni ključ KIDAKCIJEBR tablici poziv_akcija: Već postoji zapis s "
         "istim ključem KIDAKCIJEBR",
         "5:1,5:1,5:2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.older) + " " + c.rows);
        ASSERT_TRUE(db_->execute("DELETE FROM poziv_akcija"));
        ASSERT_TRUE(db_->execute("ALTER TABLE poziv_akcija DROP INDEX IF EXISTS KIDAKCIJEBR"));
        if (*c.older != 0) {
            ASSERT_TRUE(db_->execute(std::string("ALTER TABLE poziv_akcija ") + c.older));
        }
        ASSERT_TRUE(db_->execute(
            std::string("INSERT INTO poziv_akcija (rbr, sifra, id_akcije) VALUES ") + c.rows));
        const auto ui = startConversion();
        if (*c.told == 0) {
            EXPECT_FALSE(ui->findMessage("Konverzija baze").has_value()) << ui->describe();
        } else {
            EXPECT_TRUE(ui->findMessage(rt::utf8ToCp1250(c.told)).has_value()) << ui->describe();
            EXPECT_TRUE(ui->findMessage("(1062)").has_value()) << ui->describe();
            ui->answerMessage("OK");
        }
        EXPECT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui->describe();
        EXPECT_EQ(column("SELECT CONCAT(MIN(NON_UNIQUE), ',', GROUP_CONCAT(COLUMN_NAME ORDER BY "
                         "SEQ_IN_INDEX)) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                         "DATABASE() AND TABLE_NAME = 'poziv_akcija' AND INDEX_NAME = "
                         "'KIDAKCIJEBR'"),
                  std::vector<std::string>{c.key});
        EXPECT_EQ(column("SELECT GROUP_CONCAT(CONCAT(id_akcije, ':', rbr) ORDER BY sifra) FROM "
                         "poziv_akcija"),
                  std::vector<std::string>{c.kept});
    }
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

// An older `evidencija` (without the count of donations, its texts narrower and without a
// default) is changed with every text column of the database in the register's collation:
// each of the donation table's text columns is looked at.
TEST_F(SchemaConversionDbTest, AnOlderDonationTableKeepsTheCroatianCollation) {
    ASSERT_EQ(foreignCollations(), std::vector<std::string>{});
    ASSERT_TRUE(db_->execute("ALTER TABLE evidencija DROP COLUMN brdavanja, MODIFY prezime "
                             "VARCHAR(60) NULL, MODIFY KrvnaGrupa CHAR(3) NULL, MODIFY opis "
                             "VARCHAR(200) NULL"));
    ASSERT_TRUE(db_->execute("ALTER TABLE dopisnice DROP COLUMN napomena"));
    ASSERT_TRUE(db_->execute("ALTER TABLE evidencija MODIFY adresa VARCHAR(80) NULL"));
    ASSERT_TRUE(db_->execute(
        "INSERT INTO evidencija (id, id_davatelja, prezime, adresa) VALUES (1, 1, 'Simic', NULL)"));
    shell::convertSchema();
    EXPECT_EQ(columns("evidencija").back(), "brdavanja");
    EXPECT_EQ(column("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE "
                     "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'evidencija' AND "
                     "COLUMN_NAME = 'prezime'"),
              std::vector<std::string>{"100"});
    EXPECT_EQ(foreignCollations(), std::vector<std::string>{});
    // The fourteen text columns that the conversion defines, at least, are among them.
    const auto texts = column("SELECT SUM(COLLATION_NAME = 'cp1250_croatian_ci') >= 14 FROM "
                              "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                              "TABLE_NAME = 'evidencija'");
    EXPECT_EQ(texts, std::vector<std::string>{"1"});
}

// Konv. on an up-to-date register: every step finds its change there already, which is no
// failure; the window closes and nothing is said.
TEST_F(SchemaConversionDbTest, StepsWhoseChangeIsThereAlreadyAreNoFailure) {
    const auto ui = startConversion();
    EXPECT_FALSE(ui->findMessage("Konverzija baze").has_value()) << ui->describe();
    EXPECT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui->describe();
    EXPECT_FALSE(ui->findWindow(rt::utf8ToCp1250("Konverzija baze")).has_value());
}

// A step the server refuses (an older holidays' table holding one date twice, which the unique
// key of the year and the date cannot take) is named with the server's reason once the window
// has closed; the steps after it were sent all the same.
TEST_F(SchemaConversionDbTest, AFailedStepIsNamedAfterTheWindowCloses) {
    ASSERT_TRUE(db_->execute("ALTER TABLE davatelji DROP INDEX KSPOLAKTIVANIDBROJ"));
    ASSERT_TRUE(db_->execute("ALTER TABLE praznici DROP INDEX KGODINADATUM"));
    ASSERT_TRUE(db_->execute("INSERT INTO praznici (godina, datum, naziv) VALUES "
                             "(2024, 81000, 'Nova godina'), (2024, 81000, 'Nova godina')"));
    const auto ui = startConversion();
    const auto told = ui->findMessage(rt::utf8ToCp1250("Konverzija baze nije dovršena."));
    ASSERT_TRUE(told.has_value()) << ui->describe();
    EXPECT_FALSE(ui->findWindow(rt::utf8ToCp1250("Konverzija baze")).has_value()) << ui->describe();
    const auto failed =
        ui->findMessage(rt::utf8ToCp1250("|Dodajem ključ KGODINADATUM tablici praznici: Već "
                                         "postoji zapis s istim ključem KGODINADATUM"));
    EXPECT_TRUE(failed.has_value()) << ui->describe();
    EXPECT_TRUE(ui->findMessage("(1062)").has_value()) << ui->describe();
    // One step failed: the message names no other.
    EXPECT_FALSE(ui->findMessage("|Mijenjam tablicu").has_value()) << ui->describe();
    EXPECT_FALSE(ui->findMessage("KSPOLAKTIVANIDBROJ").has_value()) << ui->describe();
    ui->answerMessage("OK");
    EXPECT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui->describe();
    EXPECT_EQ(column("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                     "DATABASE() AND TABLE_NAME = 'davatelji' AND INDEX_NAME = "
                     "'KSPOLAKTIVANIDBROJ' AND SEQ_IN_INDEX = 1"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM praznici"), std::vector<std::string>{"2"});
}

} // namespace
