#pragma once

// Reading a donation list into the staging file PODCSV: a comma-separated list (one donation
// a line, every line a data line) or the rows of a spreadsheet. While a line is read its
// donation site, settlement of residence, donor and blood drive are looked up and their
// numbers stored in the staging row (0 when not found).
//
// A list is checked before anything changes: a missing, unreadable, empty or foreign file
// leaves the staging file as it was.
//
// The tables DAVALISTA, NASELJA, DAVATELJI, AKCIJE, QXSELECT and the staging file must be open on
// the calling thread.

#include "donations/import/sheet_donor_lookups.h"
#include "runtime/automation/ole_container.h"
#include "runtime/data/native/background_adds.h"
#include "runtime/ui/requests.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace donations {

enum class ListFile : std::uint8_t { Ready, Missing, Unreadable, Empty, WrongKind };

// What stands at `path` for a comma-separated list and for a spreadsheet (.xlsx, .xls or
// .csv by its name).
ListFile csvListFile(std::string_view path);
ListFile sheetListFile(std::string_view path);

// The message for a file that is not Ready ("Nema datoteke", "Nema excel datoteke", ...).
std::string listFileMessage(ListFile state, std::string_view path, bool sheet);

// Called after every line or row read; false when the user cancelled the reading.
using ReadStep = std::function<bool()>;

// The error code of a staged row whose total could not be read (see listTotal): its text names
// the line of the list and what stood there. The control pass gives the same code to a row whose
// total cannot be posted.
inline constexpr std::uint8_t wrongTotalError = 6;

// The error code of a staged row whose "Dao krv" is neither DA nor NE (see gaveBloodAnswer): the
// reading names the sheet's row and what stood there, and the control pass keeps that text
// while the answer stays wrong.
inline constexpr std::uint8_t wrongAnswerError = 7;

// The error code of a staged row with a date that could not be read or a birth date after
// today: the reading names the line, the column and what stood there (the date is staged as
// unreadDate), and the control pass keeps that text while the date stays wrong.
inline constexpr std::uint8_t wrongDateError = 8;

// The error text of a "Dao krv" that is neither DA nor NE: "dao krv \"X\" nije DA ni NE",
// after `line` ("Redak 7: ", or empty when the row's line is not known).
std::string wrongAnswerText(std::string_view line, std::string_view answer);

// A line of a list that was read but is not staged as it stands, with its number (the first
// line of a list, or the first row of a sheet's range, is 1 / that row).
struct LineNote {
    int line = 0;
    std::string text; // "Redak 7: ..."
};

struct ReadOutcome {
    int read = 0;   // lines or rows read (the count of the final message)
    int staged = 0; // rows added to the staging file
    bool cancelled = false;
    std::string openError;             // the list could not be opened: the error text
    std::vector<std::string> failures; // staging rows that could not be added
    // Lines not staged (no surname, a quote never closed) and lines staged with a total that
    // could not be read, in the order of the list.
    std::vector<LineNote> notes;
    int blank = 0; // lines with nothing in them (not staged)
};

// Reads the comma-separated list at `path` (GLO_INPORT takes it) and adds its lines to the
// staging rows, which it never empties. Every line is one row: a quote that a line does not
// close makes the line unreadable (it is reported and not staged, and the next line is read
// as a line of its own). A line whose surname is empty is read but not staged. A list written
// in UTF-8 (with or without a byte order mark) is read as such.
ReadOutcome readCsvList(std::string_view path, const ReadStep& step);

// The message after a reading: the count of lines read and, when fewer rows were staged or a
// line was staged with a faulty total, how many and which lines (the first few of them).
std::string readingMessage(const ReadOutcome& outcome);
// Its icon: information when every line read went into the rows for the import and nothing
// cut the reading short, else a warning.
rt::ui::Icon readingIcon(const ReadOutcome& outcome);

// The columns of a spreadsheet row that the reading uses: B to Q.
constexpr std::int32_t firstSheetColumn = 2;
constexpr std::int32_t lastSheetColumn = 17;

// The cells of columns B to Q of the rows `first` to `last` (first <= last) of the open
// spreadsheet, read at once, row by row, each as the sheet shows it.
using SheetBlockReader =
    std::function<rt::automation::AnswerBlock(std::int32_t first, std::int32_t last)>;

// The rows of a spreadsheet as read: composed as staging rows with their site, settlement and
// drive; their donors may still be being looked up (`donors`).
struct SheetRows {
    std::vector<PodcsvRecord> rows;
    SheetDonorLookups donors;
    int read = 0; // rows read (the count of the final message)
    bool cancelled = false;
    std::vector<LineNote> notes; // rows left out or staged with a faulty total, as in ReadOutcome
    int blank = 0;               // rows with nothing in them
    // readSheetIntoStaging: the staging file's adds on a connection of their own, and the rows
    // handed to them so far. Undone when the rows go without stageSheetRows.
    std::unique_ptr<rt::data::BackgroundAdds> staging;
    std::size_t staged = 0;
};

// Reads the rows `from` to `to` of a spreadsheet (both included, upwards when `from` is the
// larger) a block at a time; `step` follows each row. Rows with an empty surname are left
// out. The donors' lookups go on after the reading has returned.
SheetRows readSheet(const SheetBlockReader& cells, std::int32_t from, std::int32_t to,
                    const ReadStep& step);

// As readSheet, while the rows whose donors are known already go to the staging file on a
// connection of its own: emptied first, inside a transaction that stageSheetRows keeps, so that
// a reading that is cancelled or finds no rows leaves the staged rows as they were. When the
// staging file cannot be written that way, stageSheetRows stages the rows after the reading.
SheetRows readSheetIntoStaging(const SheetBlockReader& cells, std::int32_t from, std::int32_t to,
                               const ReadStep& step);

// The same, the rows' donors filled in.
std::vector<PodcsvRecord> readSheetRows(const SheetBlockReader& cells, std::int32_t from,
                                        std::int32_t to, const ReadStep& step, int& read,
                                        bool& cancelled);

// Empties the staging file and adds the rows of a reading, each once its donor is known;
// false with the error of the first add that failed (the rows before it stay).
bool stageSheetRows(SheetRows& sheet, std::string& failure);

// Empties the staging file ("&Isprazni podatke").
bool emptyStaging();

// The lookups of a read line, on the row in the PODCSV buffer.
// POD:NAZIVDAVALISTA -> POD:SIFDAVALISTA; gives the site's name as the drives know it (the
// stored one when the site was found, else the list's).
std::string lookUpSite();
void lookUpSettlement();                     // POD:MJESTO -> POD:SIFRAMJESTA, POD:PTT
void lookUpDrive(std::string_view siteName); // POD:DATUM and the site -> POD:IDAKCIJE
// The donor of a list line: by OIB, else by surname, first name, birth date and blood
// group, else by surname, first name, birth date, settlement and address. A donor found
// without a blood group takes the staged one; the failure of that write, in words, when it
// could not be written.
std::optional<std::string> lookUpListDonor();
// The donor of a spreadsheet row: by surname, first name, birth date and blood group only.
void lookUpSheetDonor();
// The key of that lookup for a row (left in the DAVATELJI buffer too).
DavateljiRecord sheetDonorKey(const PodcsvRecord& row);

} // namespace donations
