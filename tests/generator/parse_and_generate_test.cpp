// A ten-line schema dump read into the catalogues and the two sources generated from them,
// byte for byte; the text replacement, the grid defaults and the column lines by type.

#include "generator/code_generator.h"
#include "generator/dump_character_set.h"
#include "generator/dump_parser.h"
#include "generator_fixture.h"
#include "runtime/core/date.h"
#include "services/layouts/check_open.h"

namespace generator_test {
namespace {

// Ten lines: the CREATE line, seven columns, the key and the closing line, which is why the parse
// reports a count of 10.
const char* const tenLineDump = "CREATE TABLE `donor` (\n"
                                "  `id` int(11) NOT NULL,\n"
                                "  `ime` varchar(50) COLLATE cp1250_croatian_ci NOT NULL,\n"
                                "  `iznos` decimal(15,2) NOT NULL DEFAULT '0.00',\n"
                                "  `opis` text,\n"
                                "  `datum` date NOT NULL,\n"
                                "  `oznaka` char(2) DEFAULT NULL,\n"
                                "  `kreirano` datetime DEFAULT NULL,\n"
                                "  PRIMARY KEY (`id`)\n"
                                ") ENGINE=InnoDB DEFAULT CHARSET=cp1250;\n";

// These values become the defaults in the catalogue row. The expected row shows 0 for "abc" in
// grid_visina_reda and 1 for the 257 of grid_akcija_kopi.
const std::vector<std::pair<std::string, std::string>> gridParameters = {
    {"grid_text_na_dnu", "Kraj popisa"},
    {"grid_text_napomena", "Napomena"},
    {"grid_sirina_unosa", "600"},
    {"grid_visina_unosa", "400"},
    {"grid_visina_rp", "20"},
    {"grid_sirina_rp", "30"},
    {"grid_visina_zag", "25"},
    {"grid_visina_reda", "abc"},
    {"grid_font_zag", "Verdana"},
    {"grid_font_red", "Arial"},
    {"grid_font_zag_visina", "10"},
    {"grid_font_red_visina", "9"},
    {"grid_slika_zag", "zaglavlje.png"},
    {"grid_boja_reda1", "#FFFFFF"},
    {"grid_boja_reda2", "#EEEEEE"},
    {"grid_font_stil_zag", "bold"},
    {"grid_font_stil_red", "normal"},
    {"grid_broj_redova", "20"},
    {"grid_akcija_naziv", "Akcije"},
    {"grid_akcija_unos", "1"},
    {"grid_akcija_izmjena", "1"},
    {"grid_akcija_kopi", "257"},
    {"grid_akcija_brisanje", "0"},
    {"grid_zahtjev_mysql", "SELECT * FROM donor"},
    {"grid_css", "grid.css"},
    {"grid_broj_col_akcije", "3"},
    {"grid_html_da", "1"},
    {"grid_excel_da", "1"},
    {"grid_pdf_da", "0"},
    {"grid_filter_da", "1"},
    {"grid_help_da", "0"},
};

class ParseAndGenerateTest : public GeneratorFolderTest {
protected:
    void SetUp() override {
        GeneratorFolderTest::SetUp();
        parameters(gridParameters);
        // The tests write their dumps as radnidir/proba.sql, which matches the project name set
        // here, and the parse reads them from that path.
        std::filesystem::create_directory(folder() / "radnidir");
        generator::ProjectName = "proba";
        generator::DumpPath = "";
    }

    // Runs the parse on a procedure thread with both catalogues open, as the window has them.
    std::vector<ShownBox> parse(generator::DumpParser& parser) {
        // Both catalogues are closed again after the parse, so rows can open them afterwards and
        // leaves them closed.
        return runner.run([&] {
            CHECKOPEN(generator::TABLICE, 1);
            CHECKOPEN(generator::POLJA, 1);
            parser.run();
            generator::TABLICE.close();
            generator::POLJA.close();
        });
    }
};

TEST_F(ParseAndGenerateTest, TheTenLineDumpGivesTheCatalogueRowsAndTheSourcesByteForByte) {
    write("radnidir/proba.sql", tenLineDump);
    generator::DumpParser parser;
    const auto boxes = parse(parser);
    // The parse shows one box only, the count of lines it read.
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text, cp("Ukupno obrađeno slogova=10"));

    EXPECT_EQ(rows(generator::TABLICE,
                   {"TB:OZN", "TB:NAZIV", "TB:OPIS", "TB:DNO_TEXT", "TB:DNO_NAPOMEN", "TB:SIRINA",
                    "TB:VISINA", "TB:VISINA_RED", "TB:FONT_ZAG", "TB:A_UNOS", "TB:A_KOPI",
                    "TB:A_BRISI", "TB:MYSQL", "TB:BROJ_KOL_A", "TB:PDF"}),
              std::vector<std::string>{"1|donor|Donor|Kraj popisa|Napomena|600|400|0|Verdana|1|1|0|"
                                       "SELECT * FROM donor|3|0"});
    // One row per column line and none for the key. Numeric types get right alignment and widths
    // 10 or 15 with OZNAKA "N", the others left, 20 and 50 with "T". The datum row keeps an empty
    // type and "date NOT NULL" as its MySQL text.
    EXPECT_EQ(
        rows(generator::POLJA, {"POL:OZN", "POL:TABLICA", "POL:POLJE", "POL:NAZIVPOLJA",
                                "POL:VRSTA", "POL:MYSQLOZNAKA", "POL:POZICIJA", "POL:SIRINA",
                                "POL:SIRINAUNOS", "POL:OZNAKA", "POL:VALIDACIJA", "POL:OPIS"}),
        (std::vector<std::string>{
            "1|donor|id|Id|int(11)|NOT NULL|right|10|15|N|0|Id",
            "1|donor|ime|Ime|varchar(50)|NOT NULL|left|20|50|T||Ime",
            "1|donor|iznos|Iznos|decimal(15,2)|NOT NULL DEFAULT '0.00'|right|15|20|N|0.00|Iznos",
            "1|donor|opis|Opis|text||left|20|50|T||Opis",
            "1|donor|datum|Datum||date NOT NULL|left|20|50|T||Datum",
            "1|donor|oznaka|Oznaka|char(2)|DEFAULT NULL|left|20|50|T||Oznaka",
            "1|donor|kreirano|Kreirano|datetime|DEFAULT NULL|left|20|50|T||Kreirano",
        }));

    // The database and the user come out together as OWNER('vomar,citac') in DeclarDat.inc.
    generator::GLO_DATEBASE = "vomar";
    generator::GLO_USER = "citac";
    // The fixed clock makes the head line of both generated files the same on every run.
    const rt::FixedClockForTests clock(rt::date(3, 12, 2025), rt::timeOfDay(14, 5));
    const auto generated = runner.run([] {
        CHECKOPEN(generator::TABLICE, 1);
        CHECKOPEN(generator::POLJA, 1);
        generator::generateSources();
        generator::TABLICE.close();
        generator::POLJA.close();
    });
    ASSERT_EQ(generated.size(), 1U);
    EXPECT_EQ(generated[0].text, "Datoteka je formirana |Broj tabela:1");

    EXPECT_EQ(read("PopisDatoteka.inc"), "!-Datoteka forimrana ca QX robotom :12.03.2025 14:05\r\n"
                                         "  OF 'DONOR'\r\n"
                                         "    QXFile  &= DONOR\r\n"
                                         "! --Kraj  --\r\n");
    // Only id, ime, iznos and oznaka get declaration lines. opis (text), kreirano (datetime) and
    // datum, whose type is empty, get no line from columnDeclaration and are left out; the spacing
    // of each line is kept exactly.
    EXPECT_EQ(read("DeclarDat.inc"),
              "!-Datoteka forimrana ca QX robotom :12.03.2025 14:05\r\n"
              "donor     FILE,DRIVER('ODBC'),OWNER('vomar,citac'),NAME('donor'),PRE(donor),"
              "BINDABLE,CREATE,THREAD\r\n"
              "PRIMARY                  KEY(donor:id),NOCASE,OPT,PRIMARY\r\n"
              "Record                   RECORD,PRE()\r\n"
              "id  long \r\n"
              "ime  string(255)\r\n"
              "iznos   decimal(15,2)\r\n"
              "oznaka  string(255) \r\n"
              "  END\r\n"
              "  END\r\n"
              "! --Kraj  --\r\n");
}

TEST_F(ParseAndGenerateTest, ASourceThatCannotBeMadeIsReportedWithItsFileAndNoSuccess) {
    write("radnidir/proba.sql", tenLineDump);
    generator::DumpParser parser;
    ASSERT_EQ(parse(parser).size(), 1U);
    // Where the second source should be written stands a folder.
    std::filesystem::create_directory(folder() / "DeclarDat.inc");
    std::string failure;
    const auto generated = runner.run([&failure] {
        CHECKOPEN(generator::TABLICE, 1);
        CHECKOPEN(generator::POLJA, 1);
        failure = generator::generateSources();
        generator::TABLICE.close();
        generator::POLJA.close();
    });
    ASSERT_EQ(generated.size(), 1U);
    // The box starts with the failure text and names the full path of the file that could not be
    // written.
    EXPECT_TRUE(generated[0].text.starts_with(cp("Datoteka nije formirana|"))) << generated[0].text;
    EXPECT_NE(generated[0].text.find((folder() / "DeclarDat.inc").string()), std::string::npos)
        << generated[0].text;
    EXPECT_NE(failure, "");
    EXPECT_TRUE(std::filesystem::is_directory(folder() / "DeclarDat.inc"));
    // The first source was written whole.
    EXPECT_TRUE(read("PopisDatoteka.inc").ends_with("! --Kraj  --\r\n"));
}

// The same parser object runs twice. The catalogues are emptied first, so there is still one table
// and seven columns, and the count stays at 10 instead of growing to 20.
TEST_F(ParseAndGenerateTest, ASecondRunEmptiesTheCataloguesAndCountsTheLinesAgain) {
    write("radnidir/proba.sql", tenLineDump);
    generator::DumpParser parser;
    parse(parser);
    const auto again = parse(parser);
    ASSERT_EQ(again.size(), 1U);
    EXPECT_EQ(again[0].text, cp("Ukupno obrađeno slogova=10"));
    EXPECT_EQ(rows(generator::TABLICE, {"TB:NAZIV"}).size(), 1U);
    EXPECT_EQ(rows(generator::POLJA, {"POL:POLJE"}).size(), 7U);
}

// Without radnidir/proba.sql there are no lines, so the count is 0 and neither catalogue gets a
// row.
TEST_F(ParseAndGenerateTest, AMissingDumpLeavesBothCataloguesEmptyAndCountsNoLine) {
    generator::DumpParser parser;
    const auto boxes = parse(parser);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text, cp("Ukupno obrađeno slogova=0"));
    EXPECT_TRUE(rows(generator::TABLICE, {"TB:NAZIV"}).empty());
    EXPECT_TRUE(rows(generator::POLJA, {"POL:POLJE"}).empty());
}

TEST_F(ParseAndGenerateTest, WithoutGridParametersTheStartWritesTheirDefaultsAndSaysSoOnce) {
    // A parameter file of an older start: the connection, none of the catalogue's defaults.
    write("setup_app.inc", "MYSQL|/usr/bin/|\r\nHOST|localhost|\r\nPROJEKT|proba|\r\n");
    // LoadSetup appends each missing grid parameter to setup_app.inc as a "name|" line after
    // "\r\n" and lists them all in one box.
    const auto started = runner.run(generator::LoadSetup);
    ASSERT_EQ(started.size(), 1U);
    EXPECT_NE(started[0].text.find(cp("nisu bili podešeni upisani su u")), std::string::npos)
        << started[0].text;
    for (const char* name : {"grid_text_na_dnu", "grid_akcija_brisanje", "grid_help_da"}) {
        EXPECT_NE(started[0].text.find(name), std::string::npos) << name;
        EXPECT_NE(read("setup_app.inc").find(std::string("\r\n") + name + "|"), std::string::npos)
            << name;
    }
    // The catalogue step then asks for nothing: the count of lines is all it says, on every run.
    write("radnidir/proba.sql", "CREATE TABLE `a` (\n  `id` int(11),\n);\n");
    generator::DumpParser parser;
    for (int run = 0; run < 2; ++run) {
        const auto boxes = parse(parser);
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_EQ(boxes[0].text, cp("Ukupno obrađeno slogova=3"));
    }
    // The second start finds the parameters in the file, so it shows no box.
    EXPECT_EQ(runner.run(generator::LoadSetup).size(), 0U) << "said again at the next start";
}

TEST_F(ParseAndGenerateTest, ALongTableNameKeepsOnly32CharactersInItsColumnRows) {
    // The table's own row keeps all 40 characters, but the column rows keep only the first 32 in
    // TB's table field.
    const std::string name(40, 'x');
    write("radnidir/proba.sql", "CREATE TABLE `" + name + "` (\n  `id` int(11),\n);\n");
    generator::DumpParser parser;
    parse(parser);
    EXPECT_EQ(rows(generator::TABLICE, {"TB:NAZIV"}), std::vector<std::string>{name});
    EXPECT_EQ(rows(generator::POLJA, {"POL:TABLICA"}),
              std::vector<std::string>{std::string(32, 'x')});
}

// A dump as the dump tool writes it for a cp1250 database: its head in cp1250, each CREATE
// TABLE in UTF-8 between the lines that set the client's character set and set it back. A
// table written after them without such lines (an older dump tool) is read as cp1250 again.
TEST_F(ParseAndGenerateTest, EachStatementIsReadInTheCharacterSetTheDumpSetsForIt) {
    const std::string utf8Table = "CREATE TABLE `mjesečno` (\n"
                                  "  `šifra` int(11) NOT NULL,\n"
                                  "  `naziv` varchar(20) COLLATE cp1250_croatian_ci NOT NULL,\n"
                                  "  PRIMARY KEY (`šifra`)\n"
                                  ") ENGINE=InnoDB DEFAULT CHARSET=cp1250;\n";
    // The first table is UTF-8 between the saved and restored client set; the second is cp1250
    // bytes after the restore. Both are stored in cp1250, with the description capitalised from
    // the name.
    write("radnidir/proba.sql",
          "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n"
          "/*!40101 SET NAMES cp1250 */;\n"
          "/*!40101 SET @saved_cs_client     = @@character_set_client */;\n"
          "/*!40101 SET character_set_client = utf8mb4 */;\n" +
              utf8Table + "/*!40101 SET character_set_client = @saved_cs_client */;\n" +
              cp("CREATE TABLE `žalbe` (\n  `čije` int(11) NOT NULL,\n);\n") +
              "/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;\n");
    generator::DumpParser parser;
    parse(parser);
    EXPECT_EQ(rows(generator::TABLICE, {"TB:NAZIV", "TB:OPIS"}),
              (std::vector<std::string>{cp("mjesečno|Mjesečno"), cp("žalbe|Žalbe")}));
    EXPECT_EQ(rows(generator::POLJA, {"POL:TABLICA", "POL:POLJE", "POL:NAZIVPOLJA", "POL:VRSTA"}),
              (std::vector<std::string>{cp("mjesečno|šifra|Šifra|int(11)"),
                                        cp("mjesečno|naziv|Naziv|varchar(20)"),
                                        cp("žalbe|čije|Čije|int(11)")}));
}

// The character set of the lines as the SET lines above them give it.
TEST(DumpCharacterSet, FollowsTheSetLinesAndTheVariablesThatSaveIt) {
    struct Step {
        const char* line;
        const char* after;
    };
    // Each line paired with the set expected after it. The start is cp1250; quotes and a trailing
    // COLLATE are dropped; restoring @saved_cs_client brings back the utf8mb4 that was saved,
    // while an unknown variable and a TIME_ZONE line change nothing. The last line shows a
    // lowercase "set" with a later assignment after a comma.
    const Step steps[] = {
        {"CREATE TABLE `a` (", "cp1250"},
        {"/*!40101 SET NAMES utf8mb4 */;", "utf8mb4"},
        {"/*!40101 SET @saved_cs_client     = @@character_set_client */;", "utf8mb4"},
        {"SET character_set_client = 'latin2';", "latin2"},
        {"/*!40101 SET NAMES cp1250 COLLATE cp1250_croatian_ci */;", "cp1250"},
        {"/*!40101 SET character_set_client = @saved_cs_client */;", "utf8mb4"},
        {"/*!40103 SET TIME_ZONE='+00:00' */;", "utf8mb4"},
        {"/*!40101 SET character_set_client = @never_saved */;", "utf8mb4"},
        {"set character_set_client=cp1250, @x = 1;", "cp1250"},
    };
    generator::DumpCharacterSet characterSet;
    for (const Step& step : steps) {
        characterSet.observe(step.line);
        EXPECT_EQ(characterSet.current(), step.after) << step.line;
    }
    // While the set is cp1250 the bytes pass unchanged; after "SET NAMES utf8" a UTF-8 text is
    // turned into cp1250, so "utf8" counts as UTF-8 just as utf8mb4 does.
    EXPECT_EQ(characterSet.toCp1250(cp("šifra")), cp("šifra"));
    characterSet.observe("SET NAMES utf8");
    EXPECT_EQ(characterSet.toCp1250("šifra"), cp("šifra"));
}

struct ReplaceCase {
    const char* text;
    const char* find;
    const char* replacement;
    const char* result;
};

class ReplaceTextTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTextTest, ReplacesAtMostFiveOccurrences) {
    const auto& c = GetParam();
    EXPECT_EQ(generator::ReplaceText(c.text, c.find, c.replacement).clipped(), c.result);
}

// "a,b,c,d,e,f,g" has six commas and loses only the first five, giving "abcdef,g". The trailing
// spaces of "+  " are not inserted, so "x-y" becomes "x+y"; a text without the searched part stays
// as it is.
INSTANTIATE_TEST_SUITE_P(Texts, ReplaceTextTest,
                         ::testing::Values(ReplaceCase{"donor` (", "` (", "", "donor"},
                                           ReplaceCase{"a,b,c,d,e,f,g", ",", "", "abcdef,g"},
                                           ReplaceCase{" NOT NULL,", ",", "", " NOT NULL"},
                                           ReplaceCase{"bez zareza", ",", "", "bez zareza"},
                                           ReplaceCase{"x-y", "-", "+  ", "x+y"}));

struct ColumnCase {
    const char* column;
    const char* type;
    const char* line;
};

class ColumnDeclarationTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnDeclarationTest, WritesTheKnownTypesOnly) {
    EXPECT_EQ(generator::columnDeclaration(GetParam().column, GetParam().type), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ColumnDeclarationTest,
    ::testing::Values(ColumnCase{"id", "int(11)", "id  long "}, ColumnCase{"id", "INT(11)", ""},
                      ColumnCase{"mali", "tinyint(1)", ""}, ColumnCase{"veliki", "bigint(20)", ""},
                      ColumnCase{"opis", "text", ""}, ColumnCase{"kada", "datetime", ""},
                      ColumnCase{"prazno", "", ""},
                      ColumnCase{"spol", "char(1)", "spol  string(255) "},
                      ColumnCase{"ime", "varchar(50)", "ime  string(255)"},
                      ColumnCase{"iznos", "decimal(15,2)", "iznos   decimal(15,2)"}));

} // namespace
} // namespace generator_test
