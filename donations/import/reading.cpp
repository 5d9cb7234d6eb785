#include "donations/import/reading.h"

#include "donations/import/columns.h"
#include "donations/import/sheet_donor_lookups.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/core/text.h"
#include "runtime/data/delimited_format.h"
#include "runtime/data/field_access.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/layouts/check_open.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

namespace donations {

namespace {

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

std::string trimmed(std::string_view text) {
    return std::string(rt::trim(text));
}

std::string lowerExtension(std::string_view path) {
    std::string ext = std::filesystem::path(std::string(path)).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// The first bytes of a file; false when it cannot be read.
bool firstBytes(std::string_view path, std::string& head) {
    std::ifstream in{std::string(path), std::ios::binary};
    if (!in) {
        return false;
    }
    std::array<char, 4096> buffer{};
    in.read(buffer.data(), buffer.size());
    if (in.bad()) {
        return false;
    }
    head.assign(buffer.data(), static_cast<std::size_t>(in.gcount()));
    return true;
}

ListFile presence(std::string_view path, std::string& head) {
    std::error_code ec;
    const std::filesystem::path p{std::string(rt::trim(path))};
    if (rt::trim(path).empty() || !std::filesystem::exists(p, ec)) {
        return ListFile::Missing;
    }
    if (std::filesystem::is_directory(p, ec)) {
        return ListFile::WrongKind;
    }
    if (!firstBytes(p.string(), head)) {
        return ListFile::Unreadable;
    }
    return ListFile::Ready;
}

bool workbookSignature(std::string_view head) {
    return head.starts_with("PK\x03\x04") || head.starts_with("\xD0\xCF\x11\xE0");
}

// Whether the first bytes of a file can be a list written as text, in Windows-1250 or UTF-8:
// no control byte but tabs, line ends and the old end-of-file mark, and no byte that neither
// encoding has.
bool textContent(std::string_view head) {
    const bool control = std::any_of(head.begin(), head.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\x1A') || byte == 0x7F;
    });
    if (control) {
        return false;
    }
    // The head may end inside a character of UTF-8.
    for (std::size_t cut = 0; cut < 4 && cut <= head.size(); ++cut) {
        if (rt::isUtf8(head.substr(0, head.size() - cut))) {
            return true;
        }
    }
    return head.find_first_of("\x81\x83\x88\x90\x98") == std::string_view::npos;
}

bool binaryContent(std::string_view head) {
    return workbookSignature(head) || !textContent(head);
}

void setText(auto& field, std::string_view text) {
    field = text;
}

// A list's column as a text without the blanks around it.
std::string column(const rt::String<222>& c) {
    return trimmed(c.view());
}

// The lookups of one reading. Sites, settlements and drives repeat from line to line, so each
// name (and each date with its site) is looked up once in a reading.
class ReadLookups {
public:
    // POD:SIFDAVALISTA, POD:SIFRAMJESTA with POD:PTT, and POD:IDAKCIJE of the row.
    void placesAndDrive() {
        const std::string site = trimmed(PODCSV->NAZIVDAVALISTA.view());
        auto s = sites_.find(site);
        if (s == sites_.end()) {
            std::string stored = lookUpSite();
            s = sites_.emplace(site, Found{PODCSV->SIFDAVALISTA, std::move(stored)}).first;
        }
        PODCSV->SIFDAVALISTA = s->second.number;
        const std::string place = trimmed(PODCSV->MJESTO.view());
        auto p = places_.find(place);
        if (p == places_.end()) {
            lookUpSettlement();
            p = places_.emplace(place, Found{PODCSV->SIFRAMJESTA, PODCSV->PTT.str()}).first;
        }
        PODCSV->SIFRAMJESTA = p->second.number;
        PODCSV->PTT = p->second.text;
        const auto drive = std::make_pair(PODCSV->DATUM, s->second.text);
        auto d = drives_.find(drive);
        if (d == drives_.end()) {
            lookUpDrive(s->second.text);
            d = drives_.emplace(drive, PODCSV->IDAKCIJE).first;
        }
        PODCSV->IDAKCIJE = d->second;
    }

private:
    struct Found {
        std::int32_t number = 0;
        std::string text; // the site's name as the drives know it; the postal code
    };
    std::map<std::string, Found> sites_;
    std::map<std::string, Found> places_;
    std::map<std::pair<std::int32_t, std::string>, std::int32_t> drives_;
};

std::string numberedLine(int line, std::string_view what) {
    return "Redak " + std::to_string(line) + ": " + cp(what);
}

// The total of a line or row into POD:BROJ. A text that is no total stages unreadTotal and the
// error that names the line and the text; the answer is that error's text then.
std::optional<std::string> stageTotal(std::string_view text, int line) {
    if (const auto total = listTotal(text)) {
        PODCSV->BROJ = *total;
        return std::nullopt;
    }
    constexpr std::size_t shownAtMost = 30;
    std::string error = numberedLine(line, "broj davanja \"") +
                        std::string(rt::trim(text).substr(0, shownAtMost)) +
                        "\" nije cijeli broj od 0 do " + std::to_string(highestListTotal);
    PODCSV->BROJ = unreadTotal;
    PODCSV->GRESKA = wrongTotalError;
    PODCSV->OPISGRESKE = error.substr(0, 100);
    return error;
}

// The "Dao krv" of a sheet's row into POD:DAOKRV ("DA" or "NE"). Anything else is staged as it
// stands (a text longer than the field cut with "..." at its end, so that no cut reads as DA or
// NE) with the error that names the row and the text; the answer is that error's text then.
std::optional<std::string> stageGaveBlood(std::string_view text, int line) {
    if (const auto answer = gaveBloodAnswer(text)) {
        setText(PODCSV->DAOKRV, *answer);
        return std::nullopt;
    }
    std::string staged = trimmed(text);
    constexpr std::size_t width = sizeof(PODCSV->DAOKRV);
    if (staged.size() > width) {
        staged = staged.substr(0, width - 3) + "...";
    }
    setText(PODCSV->DAOKRV, staged);
    std::string error = wrongAnswerText(numberedLine(line, ""), text);
    PODCSV->GRESKA = wrongAnswerError;
    PODCSV->OPISGRESKE = error.substr(0, 100);
    return error;
}

// What a date column is, in the errors that name it.
enum class DateColumn : std::uint8_t { Donation, Birth };

// The date of a column into `field`. A text that is no existing date, or a birth date after
// today, stages unreadDate and the error that names the line, the column and the text; the
// answer is that error's text then.
std::optional<std::string> stageDate(std::int32_t& field, std::string_view text, ReadDate read,
                                     DateColumn what, int line, std::string_view columnName) {
    const bool future = !read.wrong && what == DateColumn::Birth && read.day > rt::today();
    if (!read.wrong && !future) {
        field = read.day;
        return std::nullopt;
    }
    constexpr std::size_t shownAtMost = 30;
    std::string error = "Redak " + std::to_string(line) + ", stupac " + std::string(columnName) +
                        ": " +
                        cp(what == DateColumn::Donation ? "datum davanja \"" : "datum rođenja \"") +
                        std::string(rt::trim(text).substr(0, shownAtMost)) + "\" " +
                        cp(future ? "je u budućnosti" : "nije datum koji postoji");
    field = unreadDate;
    PODCSV->GRESKA = wrongDateError;
    PODCSV->OPISGRESKE = error.substr(0, 100);
    return error;
}

// Whether every field of a line is blank.
bool blankLine(const std::vector<std::string>& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](const std::string& f) { return rt::trim(f).empty(); });
}

// The errors of the values of a line or row that could not be read, in the order of its
// columns.
using ValueErrors = std::vector<std::string>;

void note(ValueErrors& errors, std::optional<std::string> error) {
    if (error) {
        errors.push_back(std::move(*error));
    }
}

// The staging row of the current CSV line (number `line`), with its lookups; the errors of the
// values that could not be read.
ValueErrors composeCsvRow(ReadLookups& lookups, int line) {
    const InportcsvRecord& columns = *INPORTCSV;
    ValueErrors errors;
    PODCSV.clear();
    const std::string donated = column(columns.A1);
    note(errors,
         stageDate(PODCSV->DATUM, donated, listDate(donated), DateColumn::Donation, line, "1"));
    setText(PODCSV->NAZIVDAVALISTA, column(columns.A2));
    setText(PODCSV->OIB, validOib(columns.A3.view()));
    const PersonName name = listName(columns.A4.view());
    setText(PODCSV->PREZIME, name.surname);
    setText(PODCSV->IME, name.firstName);
    setText(PODCSV->ADRESA, column(columns.A5));
    setText(PODCSV->MJESTO, column(columns.A7));
    setText(PODCSV->TELEFON, column(columns.A8));
    setText(PODCSV->MOBITEL, column(columns.A9));
    const std::string born = column(columns.A10);
    note(errors, stageDate(PODCSV->DATUMR, born, listDate(born), DateColumn::Birth, line, "10"));
    note(errors, stageTotal(columns.A11.view(), line));
    setText(PODCSV->KGRUPA, listBloodGroup(rt::trim(columns.A12.view())));
    setText(PODCSV->DAOKRV, "DA");
    lookups.placesAndDrive();
    if (const auto failed = lookUpListDonor()) {
        errors.push_back(numberedLine(line, "") + *failed);
    }
    return errors;
}

// The fields of one line into the INPORTCSV buffer, column by column.
void takeColumns(const std::vector<std::string>& fields) {
    INPORTCSV.clear();
    const auto& declaration = INPORTCSV.declaration();
    for (std::size_t i = 0; i < fields.size() && i < declaration.fields.size(); ++i) {
        rt::data::setFieldText(declaration.fields[i], INPORTCSV.recordBytes(), fields[i]);
    }
}

// The content of a list as Windows-1250 text; false when it cannot be read.
bool listContent(std::string_view path, std::string& content) {
    std::ifstream in{std::string(rt::trim(path)), std::ios::binary};
    if (!in) {
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        return false;
    }
    content = rt::textFileToCp1250(bytes.str());
    return true;
}

bool findDonorBy(rt::data::Key<DavateljiRecord> key) {
    if (!DAVATELJI.get(key)) {
        return false;
    }
    PODCSV->IDDAVATELJA = DAVATELJI->ID;
    PODCSV->SPOL = DAVATELJI->SPOL.view();
    return true;
}

// Rows of a spreadsheet read at once: few enough that a cancel stops the reading promptly.
constexpr std::int32_t sheetBlockRows = 250;

// Rows whose donors are looked up together, in one statement.
constexpr std::size_t donorLookupRows = 500;

// The key of the donor of the row in the PODCSV buffer, in the DAVATELJI buffer.
void setDonorKeyFromRow() {
    sheetDonorKey(*PODCSV);
}

} // namespace

std::string wrongAnswerText(std::string_view line, std::string_view answer) {
    constexpr std::size_t shownAtMost = 30;
    return std::string(line) + "dao krv \"" + std::string(rt::trim(answer).substr(0, shownAtMost)) +
           "\" nije DA ni NE";
}

ListFile csvListFile(std::string_view path) {
    std::string head;
    const ListFile state = presence(path, head);
    if (state != ListFile::Ready) {
        return state;
    }
    if (binaryContent(head)) {
        return ListFile::WrongKind;
    }
    if (rt::trim(head).find_first_not_of("\r\n\t ") == std::string_view::npos) {
        return ListFile::Empty;
    }
    return ListFile::Ready;
}

ListFile sheetListFile(std::string_view path) {
    std::string head;
    const ListFile state = presence(path, head);
    if (state != ListFile::Ready) {
        return state;
    }
    const std::string ext = lowerExtension(rt::trim(path));
    if (ext != ".xlsx" && ext != ".xls" && ext != ".csv") {
        return ListFile::WrongKind;
    }
    if (head.find_first_not_of("\r\n\t ") == std::string::npos) {
        return ListFile::Empty;
    }
    // An .xlsx workbook is a zip archive; an .xls is a workbook of the older kind or a list
    // saved as text under that name, which the spreadsheet reads by what it holds; a .csv is
    // text.
    if (ext == ".xlsx"  ? !head.starts_with("PK\x03\x04")
        : ext == ".xls" ? !head.starts_with("\xD0\xCF\x11\xE0") && !textContent(head)
                        : binaryContent(head)) {
        return ListFile::WrongKind;
    }
    return ListFile::Ready;
}

std::string listFileMessage(ListFile state, std::string_view path, bool sheet) {
    const std::string name = trimmed(path);
    switch (state) {
    case ListFile::Ready:
        return {};
    case ListFile::Missing:
        return sheet ? "Nema excel datoteke" : "Nema datoteke";
    case ListFile::Unreadable:
        return cp("Datoteku nije moguće pročitati:|") + name;
    case ListFile::Empty:
        return cp("Datoteka je prazna, nema podataka za upis:|") + name;
    case ListFile::WrongKind:
        return sheet ? cp("Datoteka nije Excel tablica (.xlsx, .xls ili .csv):|") + name
                     : cp("Datoteka nije CSV popis (tekst odvojen zarezima):|") + name;
    }
    return {};
}

std::string lookUpSite() {
    const std::string listed = trimmed(PODCSV->NAZIVDAVALISTA.view());
    DAVALISTA.clear();
    DAVALISTA->NAZIV = listed;
    if (!listed.empty() && DAVALISTA.get(DAV_KNAZIV)) {
        PODCSV->SIFDAVALISTA = DAVALISTA->ID;
        return std::string(DAVALISTA->NAZIV.view());
    }
    PODCSV->SIFDAVALISTA = 0;
    return listed;
}

void lookUpSettlement() {
    const std::string listed = trimmed(PODCSV->MJESTO.view());
    NASELJA.clear();
    NASELJA->NAZIVNASELJA = listed;
    if (!listed.empty() && NASELJA.get(NAS_KNAZIV)) {
        PODCSV->SIFRAMJESTA = NASELJA->SIFRANASELJA;
        PODCSV->PTT = NASELJA->PTT.view();
    } else {
        PODCSV->SIFRAMJESTA = 0;
        PODCSV->PTT = "";
    }
}

void lookUpDrive(std::string_view siteName) {
    AKCIJE.clear();
    AKCIJE->DATUM = PODCSV->DATUM;
    AKCIJE->OPIS_DAVALISTA = rt::clip(siteName);
    PODCSV->IDAKCIJE = AKCIJE.get(AKC_KDATUMOPISDAVALISTA) ? AKCIJE->ID : 0;
}

std::optional<std::string> lookUpListDonor() {
    PODCSV->IDDAVATELJA = 0;
    PODCSV->SPOL = "";
    bool found = false;
    const std::string_view oib = rt::trim(PODCSV->OIB.view());
    if (!oib.empty()) {
        DAVATELJI.clear();
        DAVATELJI->OIB = rt::Decimal(rt::valInteger(oib));
        found = findDonorBy(DA_KOIB);
    }
    if (!found) {
        setDonorKeyFromRow();
        found = findDonorBy(DA_KONTROLA2);
    }
    if (!found) {
        setDonorKeyFromRow();
        DAVATELJI->MJESTO = rt::trim(PODCSV->MJESTO.view());
        DAVATELJI->ADRESA = rt::trim(PODCSV->ADRESA.view());
        found = findDonorBy(DA_KPREZIMEIMEDATUMRMJESTOADRESA);
    }
    if (found && rt::trim(DAVATELJI->KRVNAGRUPA.view()).empty() &&
        !rt::trim(PODCSV->KGRUPA.view()).empty()) {
        DAVATELJI->KRVNAGRUPA = PODCSV->KGRUPA.view();
        if (!DAVATELJI.put()) {
            return rt::Failure::now(cp("krvna grupa davatelja ") +
                                    std::to_string(DAVATELJI->ID) + cp(" nije upisana"))
                .sentence();
        }
    }
    return std::nullopt;
}

DavateljiRecord sheetDonorKey(const PodcsvRecord& row) {
    DAVATELJI.clear();
    DAVATELJI->PREZIME = rt::clip(row.PREZIME.view());
    DAVATELJI->IME = rt::clip(row.IME.view());
    DAVATELJI->DATUMR = row.DATUMR;
    DAVATELJI->KRVNAGRUPA = rt::trim(row.KGRUPA.view());
    return *DAVATELJI;
}

void lookUpSheetDonor() {
    setDonorKeyFromRow();
    PODCSV->IDDAVATELJA = DAVATELJI.get(DA_KONTROLA2) ? DAVATELJI->ID : 0;
}

ReadOutcome readCsvList(std::string_view path, const ReadStep& step) {
    ReadOutcome outcome;
    INPORTCSV.close();
    GLO_INPORT = rt::trim(path);
    CHECKOPEN(INPORTCSV);
    if (rt::errorCode() != 0 || !INPORTCSV.isOpen()) {
        outcome.openError = rt::errorText();
        return outcome;
    }
    // The list is read here line by line (every line is a row, whatever its quotes say), in
    // the encoding it is written in.
    std::string content;
    const bool readable = listContent(path, content);
    INPORTCSV.close();
    if (!readable) {
        outcome.openError = cp("Datoteku nije moguće pročitati");
        return outcome;
    }
    std::istringstream text(content);
    rt::data::text::LineReader lines(text);
    PODCSV.stream();
    ReadLookups lookups;
    std::string line;
    std::vector<std::string> fields;
    while (lines.readLine(line)) {
        const int number = ++outcome.read;
        std::istringstream oneLine(line);
        rt::data::text::LineReader one(oneLine);
        if (!one.readRecord(fields, ',')) {
            fields.clear();
        }
        if (one.unclosedQuote()) {
            outcome.notes.push_back(
                {number, numberedLine(number, "navodnik nije zatvoren, redak nije upisan")});
        } else if (blankLine(fields)) {
            ++outcome.blank;
        } else {
            takeColumns(fields);
            const ValueErrors errors = composeCsvRow(lookups, number);
            if (rt::trim(PODCSV->PREZIME.view()).empty()) {
                outcome.notes.push_back(
                    {number, numberedLine(number, "nema prezimena, redak nije upisan")});
            } else if (PODCSV.add()) {
                ++outcome.staged;
                for (const auto& error : errors) {
                    outcome.notes.push_back({number, error});
                }
            } else {
                outcome.failures.push_back(std::to_string(rt::errorCode()) + " " + rt::errorText());
            }
        }
        if (step && !step()) {
            outcome.cancelled = true;
            break;
        }
    }
    PODCSV.flush();
    return outcome;
}

rt::ui::Icon readingIcon(const ReadOutcome& outcome) {
    const bool whole = !outcome.cancelled && outcome.openError.empty() &&
                       outcome.failures.empty() && outcome.notes.empty() &&
                       outcome.staged == outcome.read;
    return whole ? rt::ui::Icon::Information : rt::ui::Icon::Exclamation;
}

std::string readingMessage(const ReadOutcome& outcome) {
    std::string text = cp("Prijepis je završen. | Upisano: ") + std::to_string(outcome.read);
    if (outcome.staged != outcome.read || !outcome.notes.empty()) {
        text += cp("|U podatke za uvoz dodano: ") + std::to_string(outcome.staged) + " od " +
                std::to_string(outcome.read);
        if (outcome.blank > 0) {
            text += cp("|Praznih redaka: ") + std::to_string(outcome.blank);
        }
        constexpr std::size_t shownAtMost = 10;
        for (std::size_t i = 0; i < outcome.notes.size() && i < shownAtMost; ++i) {
            text += "|" + outcome.notes[i].text;
        }
        if (outcome.notes.size() > shownAtMost) {
            text += "|... (" + std::to_string(outcome.notes.size()) + ")";
        }
    }
    if (outcome.cancelled) {
        text += "|Prijepis je prekinut.";
    }
    return text;
}

namespace {

// Whether row `r` of a block holds nothing.
bool blankRow(const rt::automation::AnswerBlock& block, int r) {
    for (int c = 0; r < block.rows && c < block.columns; ++c) {
        if (!rt::trim(block.at(r, c)).empty()) {
            return false;
        }
    }
    return true;
}

// The rows whose donors have come since the last hand-over, to the staging's adds.
void handOverToStaging(SheetRows& sheet, bool wait) {
    if (wait) {
        sheet.donors.fill(sheet.rows);
    } else {
        sheet.donors.fillAnswered(sheet.rows);
    }
    const std::size_t ready = wait ? sheet.rows.size() : sheet.donors.filled();
    for (; sheet.staged < ready; ++sheet.staged) {
        sheet.staging->add(reinterpret_cast<const std::byte*>(&sheet.rows[sheet.staged]));
    }
}

SheetRows readSheetRowsOf(const SheetBlockReader& cells, std::int32_t from, std::int32_t to,
                          const ReadStep& step, bool intoStaging) {
    SheetRows sheet;
    if (intoStaging) {
        sheet.staging = rt::data::BackgroundAdds::start(PODCSV, true);
    }
    auto& rows = sheet.rows;
    // Room for every row of the range at once (up to a bound): a row is about a kilobyte, and
    // growing the list by steps would copy the rows read each time. Room not used is never
    // touched.
    constexpr std::size_t reservedRowsAtMost = 65'536;
    rows.reserve(std::min<std::size_t>(static_cast<std::size_t>(std::abs(to - from)) + 1,
                                       reservedRowsAtMost));
    auto& donors = sheet.donors;
    int& read = sheet.read;
    const int direction = from <= to ? 1 : -1;
    ReadLookups lookups;
    std::size_t withoutDonor = 0; // the rows from here on are not sent to the donor lookups
    rt::automation::AnswerBlock block;
    std::int32_t blockTop = 0; // the sheet row of the block's first row
    for (std::int32_t row = from;; row += direction) {
        ++read;
        if (block.texts.empty() || row < blockTop || row >= blockTop + block.rows) {
            // The next rows in the reading's direction, up to `to`.
            const std::int32_t last = direction > 0 ? std::min(to, row + sheetBlockRows - 1)
                                                    : std::max(to, row - sheetBlockRows + 1);
            blockTop = std::min(row, last);
            block = cells(blockTop, std::max(row, last));
        }
        const auto at = [&](char column) -> std::string_view {
            const int r = row - blockTop;
            const int c = column - 'A' + 1 - firstSheetColumn;
            return r < block.rows && c < block.columns ? rt::trim(block.at(r, c))
                                                       : std::string_view();
        };
        PODCSV.clear();
        ValueErrors errors;
        const std::string_view donated = at('B');
        note(errors,
             stageDate(PODCSV->DATUM, donated, sheetDate(donated), DateColumn::Donation, row, "B"));
        setText(PODCSV->JMBG, at('C'));
        setText(PODCSV->PREZIME, at('D'));
        setText(PODCSV->IME, at('E'));
        // Column F holds the date of birth and nothing else: a text there that is no date is an
        // error of its row, never a value of another column.
        const std::string_view born = at('F');
        note(errors, stageDate(PODCSV->DATUMR, born, sheetDate(born), DateColumn::Birth, row, "F"));
        note(errors, stageTotal(at('H'), row));
        setText(PODCSV->KGRUPA, sheetBloodGroup(at('I'), at('J')));
        const std::string_view street = at('K');
        const std::string_view number = at('L');
        if (number.empty()) {
            setText(PODCSV->ADRESA, street);
        } else {
            setText(PODCSV->ADRESA, std::string(street) + " " + std::string(number));
        }
        setText(PODCSV->MJESTO, at('N'));
        note(errors, stageGaveBlood(at('O'), row));
        setText(PODCSV->NAZIVDAVALISTA, at('Q'));
        lookups.placesAndDrive();
        if (!rt::trim(PODCSV->PREZIME.view()).empty()) {
            rows.push_back(*PODCSV);
            for (const auto& error : errors) {
                sheet.notes.push_back({row, error});
            }
        } else if (blankRow(block, row - blockTop)) {
            ++sheet.blank;
        } else {
            sheet.notes.push_back({row, numberedLine(row, "nema prezimena, redak nije upisan")});
        }
        if (rows.size() - withoutDonor == donorLookupRows) {
            donors.send(rows, withoutDonor, rows.size());
            withoutDonor = rows.size();
            if (sheet.staging) {
                handOverToStaging(sheet, false);
            }
        }
        if (step && !step()) {
            sheet.cancelled = true;
            break;
        }
        if (row == to) {
            break;
        }
    }
    donors.send(rows, withoutDonor, rows.size());
    return sheet;
}

} // namespace

SheetRows readSheet(const SheetBlockReader& cells, std::int32_t from, std::int32_t to,
                    const ReadStep& step) {
    return readSheetRowsOf(cells, from, to, step, false);
}

SheetRows readSheetIntoStaging(const SheetBlockReader& cells, std::int32_t from, std::int32_t to,
                               const ReadStep& step) {
    return readSheetRowsOf(cells, from, to, step, true);
}

std::vector<PodcsvRecord> readSheetRows(const SheetBlockReader& cells, std::int32_t from,
                                        std::int32_t to, const ReadStep& step, int& read,
                                        bool& cancelled) {
    SheetRows sheet = readSheet(cells, from, to, step);
    sheet.donors.fill(sheet.rows);
    read = sheet.read;
    cancelled = sheet.cancelled;
    return std::move(sheet.rows);
}

bool emptyStaging() {
    PODCSV.close();
    PODCSV.clear();
    if (!PODCSV.create()) {
        return false;
    }
    return PODCSV.open(rt::data::openReadWriteShared);
}

namespace {

std::string lastError() {
    return std::to_string(rt::errorCode()) + " " + rt::errorText();
}

// Adds rows[from, to) to the staging file; false with the error of the add that failed.
bool addRows(const std::vector<PodcsvRecord>& rows, std::size_t from, std::size_t to,
             std::string& failure) {
    for (std::size_t i = from; i < to; ++i) {
        *PODCSV = rows[i];
        if (!PODCSV.add()) {
            failure = lastError();
            return false;
        }
    }
    return true;
}

} // namespace

bool stageSheetRows(SheetRows& sheet, std::string& failure) {
    if (sheet.staging) {
        handOverToStaging(sheet, true);
        const auto staging = std::move(sheet.staging);
        return staging->finish(true, failure);
    }
    if (!emptyStaging()) {
        failure = lastError();
        return false;
    }
    // The rows whose donors are known are added while the donors of the later ones are
    // still being looked up.
    PODCSV.stream();
    std::size_t added = 0;
    bool ok = true;
    while (ok && sheet.donors.fillNext(sheet.rows)) {
        ok = addRows(sheet.rows, added, sheet.donors.filled(), failure);
        added = sheet.donors.filled();
    }
    ok = ok && addRows(sheet.rows, added, sheet.rows.size(), failure);
    PODCSV.flush();
    return ok;
}

} // namespace donations
