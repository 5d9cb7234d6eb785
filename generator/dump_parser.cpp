/*
 * Fills the catalogues TABLICE and POLJA from a schema dump. run empties both, reads the dump line
 * by line, converts each line with DumpCharacterSet, cuts it at the first "|", strips leading
 * blanks and hands it to takeLine. takeLine adds a table row for each "CREATE TABLE" line and,
 * while a table name is current, a column row for each line starting with a backquote; fillColumn
 * and SetGridDefaults fill the record buffers before each add. Fields are cut from fixed positions
 * with one-based rt::sub and rt::instring, which gives 0 when nothing is found.
 */
#include "generator/dump_parser.h"

#include "generator/dump_character_set.h"
#include "generator/settings.h"
#include "runtime/core/croatian_case.h"
#include "runtime/core/text.h"
#include "runtime/data/local_path.h"
#include "runtime/ui/message_box.h"
#include "services/layouts/check_open.h"

#include <fstream>

namespace generator {

rt::String<222> DumpPath;
rt::String<222> DumpFile;

namespace {

// "Ime" for "ime": the first character upper-cased, then characters 2 to 35.
std::string displayName(std::string_view name) {
    return rt::upper(rt::sub(name, 1, 1)) + std::string(rt::sub(name, 2, 34));
}

// A parameter as a number: a text that is no number gives 0.
long long numberOf(std::string_view name) {
    const rt::String<255> value = QSET(name);
    // E.g. "20" gives 20 and "abc" gives 0.
    return rt::isNumeric(value.view()) ? rt::valInteger(value.view()) : 0;
}

std::int32_t longOf(std::string_view name) {
    return static_cast<std::int32_t>(numberOf(name));
}

std::uint8_t byteOf(std::string_view name) {
    // Only the low eight bits are kept: 257 gives 1.
    return static_cast<std::uint8_t>(numberOf(name) & 0xFF);
}

// Whether `text` begins with the word `word` followed by a blank or its end.
bool beginsWithWord(std::string_view text, std::string_view word) {
    // "text" and "text COLLATE x" match the word "text", "textual" and "tinytext" do not.
    return text.starts_with(word) && (text.size() == word.size() || text[word.size()] == ' ');
}

// Alignment, widths, kind and initial value of a column from its SQL type.
void typeDefaults(PoljaRecord& column) {
    // The first three characters of the type, leading blanks removed and upper-cased:
    // "decimal(10,2)" gives "DEC", "int(11)" "INT", "text" "TEX".
    const std::string head = rt::upper(rt::sub(rt::left(column.VRSTA.view()), 1, 3));
    if (head == "DEC") {
        column.POZICIJA = "right";
        column.SIRINA = 15;
        column.SIRINAUNOS = 20;
        column.OZNAKA = "N";
        column.VALIDACIJA = "0.00";
    } else if (head == "INT") {
        column.POZICIJA = "right";
        column.SIRINA = 10;
        column.SIRINAUNOS = 15;
        column.OZNAKA = "N";
        column.VALIDACIJA = "0";
    } else {
        // VALIDACIJA is left as the caller set it; fillColumn empties it beforehand.
        column.POZICIJA = "left";
        column.SIRINA = 20;
        column.SIRINAUNOS = 50;
        column.OZNAKA = head == "TEX" ? "TA" : "T";
    }
}

// Empties a catalogue open on this thread: made anew, or emptied when another window holds
// it open.
void emptyCatalogue(rt::data::TableBase& file) {
    // Closed first so create can make the file anew; when create fails, CHECKOPEN opens the
    // existing file and empty removes its rows instead.
    file.close();
    const bool made = file.create();
    CHECKOPEN(file, 1);
    if (!made) {
        file.empty();
    }
    file.stream();
}

} // namespace

std::string projectDumpPath() {
    // E.g. project "skola" gives "<current folder>/radnidir/skola.sql".
    return currentFolder() + "/radnidir/" + ProjectName.clipped() + ".sql";
}

rt::String<1024> ReplaceText(std::string_view text, std::string_view find,
                             std::string_view replacement) {
    rt::String<1024> work = text;
    const std::string_view wanted = rt::clip(find);
    // E.g. ReplaceText("sifre` (", "` (", "") finds the text at position 6, keeps "sifre" before
    // it and nothing after, and the second pass finds none and stops; a replacement that holds
    // `find` is found again, which the five passes bound.
    for (int pass = 0; pass < 5; ++pass) {
        const std::size_t p = rt::instring(wanted, work.view());
        if (p == 0) {
            break;
        }
        const std::string before(rt::sub(rt::clip(work.view()), 1, static_cast<long long>(p) - 1));
        const std::string after(
            rt::clip(rt::sub(work.view(), static_cast<long long>(p + wanted.size()),
                             static_cast<long long>(text.size()))));
        work = before + std::string(rt::clip(replacement)) + after;
    }
    return work;
}

void SetGridDefaults() {
    // Fills the buffer only; takeLine adds the row afterwards.
    auto& t = TABLICE.record();
    t.DNO_TEXT = QSET("grid_text_na_dnu").view();
    t.DNO_NAPOMEN = QSET("grid_text_napomena").view();
    t.SIRINA = longOf("grid_sirina_unosa");
    t.VISINA = longOf("grid_visina_unosa");
    t.VISINA_RP = longOf("grid_visina_rp");
    t.SIRINA_RP = longOf("grid_sirina_rp");
    t.VISINA_ZAG = longOf("grid_visina_zag");
    t.VISINA_RED = longOf("grid_visina_reda");
    t.FONT_ZAG = QSET("grid_font_zag").view();
    t.FONT_RED = QSET("grid_font_red").view();
    t.FONT_V_ZAG = longOf("grid_font_zag_visina");
    t.FONT_V_RED = longOf("grid_font_red_visina");
    t.SLIKA_ZAG = QSET("grid_slika_zag").view();
    t.BOJA_RED1 = QSET("grid_boja_reda1").view();
    t.BOJA_RED2 = QSET("grid_boja_reda2").view();
    t.FONT_S_ZAG = QSET("grid_font_stil_zag").view();
    t.FONT_S_REDA = QSET("grid_font_stil_red").view();
    t.BROJ_REDOVA = QSET("grid_broj_redova").view();
    t.NAZIV_AKCIJE = QSET("grid_akcija_naziv").view();
    t.A_UNOS = byteOf("grid_akcija_unos");
    t.A_IZMJENA = byteOf("grid_akcija_izmjena");
    t.A_BRISI = byteOf("grid_akcija_brisanje");
    t.A_KOPI = byteOf("grid_akcija_kopi");
    t.MYSQL = QSET("grid_zahtjev_mysql").view();
    t.CSS = QSET("grid_css").view();
    t.BROJ_KOL_A = longOf("grid_broj_col_akcije");
    t.HTML = byteOf("grid_html_da");
    t.EXCEL = byteOf("grid_excel_da");
    t.PDF = byteOf("grid_pdf_da");
    t.FILTER = byteOf("grid_filter_da");
    t.HELP = byteOf("grid_help_da");
}

// E.g. "`naziv` varchar(45) COLLATE utf8mb4_general_ci DEFAULT NULL,": the backquote ends the name
// at position 6, so POLJE is "naziv"; ")" sits at position 12 of the rest, so VRSTA is
// "varchar(45)"; the remainder, without commas and leading blanks, starts with "COLLATE", whose
// two words are dropped, leaving MYSQLOZNAKA "DEFAULT NULL".
void fillColumn(std::string_view line, std::string_view table) {
    auto& c = POLJA.record();
    c.TABLICA = table;
    const rt::String<165> rest = rt::sub(line, 2, 165);
    const std::size_t p = rt::instring("`", rt::sub(rest.view(), 1, 50));
    c.POLJE = rt::sub(rest.view(), 1, static_cast<long long>(p) - 1);
    c.NAZIVPOLJA = displayName(c.POLJE.clipped());
    const rt::String<50> type = rt::sub(rest.view(), static_cast<long long>(p) + 1, 164);
    const std::size_t q = rt::instring(")", type.view());
    c.VRSTA = rt::sub(type.view(), 1, static_cast<long long>(q) + 1);
    c.OPIS = c.NAZIVPOLJA.view();
    c.NAPOMENA = "";
    c.VALIDACIJA = "";
    c.MYSQLOZNAKA = rt::sub(type.view(), static_cast<long long>(q) + 1, 64);
    c.MYSQLOZNAKA = ReplaceText(c.MYSQLOZNAKA.view(), ",", "").view();
    c.MYSQLOZNAKA = rt::left(c.MYSQLOZNAKA.view());
    if (rt::clip(rt::sub(c.MYSQLOZNAKA.view(), 1, 8)) == "COLLATE") {
        const rt::String<100> whole = c.MYSQLOZNAKA;
        const std::size_t blank = rt::instring(" ", whole.view());
        const rt::String<35> s =
            rt::left(rt::sub(whole.view(), static_cast<long long>(blank) + 1, 35));
        const std::size_t next = rt::instring(" ", s.view());
        c.MYSQLOZNAKA = rt::sub(s.view(), static_cast<long long>(next) + 1, 35);
    }
    typeDefaults(c);
    const rt::String<100> rule = rt::left(c.MYSQLOZNAKA.view());
    // A type without parentheses finds no ")", so VRSTA gets only the blank before it and the type
    // word heads MYSQLOZNAKA; "datetime DEFAULT NULL" becomes MYSQLOZNAKA "DEFAULT NULL" and VRSTA
    // "datetime". typeDefaults has already run on the blank type by then.
    if (beginsWithWord(rt::clip(rule.view()), "text")) {
        c.MYSQLOZNAKA = rt::sub(rule.view(), 6, 64);
        c.VRSTA = "text";
    } else if (beginsWithWord(rt::clip(rule.view()), "datetime")) {
        c.MYSQLOZNAKA = rt::sub(rule.view(), 10, 64);
        c.VRSTA = "datetime";
    }
    c.OZN = 1;
    c.VRSTA = rt::trim(c.VRSTA.view());
}

void DumpParser::takeLine(std::string_view line) {
    ++lines_;
    // In "CREATE TABLE `sifre` (" the name starts at position 15, after the backquote; ReplaceText
    // then removes "` (" to leave "sifre".
    if (rt::sub(line, 1, 12) == "CREATE TABLE") {
        const rt::String<50> name = rt::sub(line, 15, 165);
        // The parse sets every field but the number of header columns, which starts at 0.
        TABLICE.clear();
        TABLICE->NAZIV = ReplaceText(name.view(), "` (", "").view();
        TABLICE->OPIS = displayName(rt::clip(TABLICE->NAZIV.view()));
        TABLICE->OZN = 1;
        SetGridDefaults();
        TABLICE.add();
        // At most 32 characters are kept; the name stays current until the next CREATE TABLE.
        table_ = rt::sub(rt::clip(TABLICE->NAZIV.view()), 1, 32);
    }
    // Key lines start with "PRIMARY" or "KEY", so only column lines pass; before the first CREATE
    // TABLE of the first run no table is current and every line is skipped.
    if (rt::sub(line, 1, 1) != "`" || rt::clip(table_.view()).empty()) {
        return;
    }
    fillColumn(line, table_.view());
    POLJA.add();
}

std::int32_t DumpParser::run() {
    // lines_ counts every line read, not only those that add rows.
    lines_ = 0;
    if (DumpPath.clipped().empty()) {
        DumpPath = projectDumpPath();
    }
    emptyCatalogue(TABLICE);
    emptyCatalogue(POLJA);
    DumpFile = DumpPath.clipped();
    // The dump is only read.
    std::ifstream dump(rt::data::localPath(DumpFile.clipped()), std::ios::binary);
    // Each statement in the character set that the dump's SET lines give it (its CREATE
    // TABLE statements as a rule in UTF-8, see dump_character_set.h).
    DumpCharacterSet characterSet;
    std::string read;
    while (dump && std::getline(dump, read)) {
        // Lines ending in CR LF lose the CR.
        if (!read.empty() && read.back() == '\r') {
            read.pop_back();
        }
        // The line is observed first, so the lines after a SET line are read in the set it gives.
        characterSet.observe(read);
        const std::string line = characterSet.toCp1250(read);
        // With no "|", find gives npos and the whole line is kept.
        const std::string_view upToBar = std::string_view(line).substr(0, line.find('|'));
        // Lines longer than 255 characters are cut there.
        const rt::String<255> field = rt::left(upToBar);
        takeLine(field.view());
    }
    rt::ui::message("Ukupno obra\xF0"
                    "eno slogova=" +
                    std::to_string(lines_));
    // Both catalogues are flushed only after the whole dump has been read.
    TABLICE.flush();
    POLJA.flush();
    return lines_;
}

} // namespace generator
