#pragma once

// The rows of a printed list and their stored column layouts.
//
// Every list of the program passes through one contract: its writer fills QXPODACI (one
// row per line, POLJE[0] the running number, then the columns) and the header texts
// QXIPIS, then opens the data view with a layout key. The layout of a key is a record of the
// local file QXISPIS; the data view finds it, or makes it, with findLayout().
//
// Arrays count from 0 here: COLSIRINA[0] is the width of the first column.

#include "runtime/core/decimal.h"
#include "runtime/core/fixed_text.h"
#include "services/datamodel/datamodel_files.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

// Columns that are shown, exported and printed (POLJE[0] to POLJE[19]).
inline constexpr int shownColumns = 20;
// The layout key as the file keeps it.
inline constexpr std::size_t layoutKeyWidth = 35;

// One row of the data view's list (QXLIST, prefix QLI): POLJE[0..19] of a QXPODACI row, each
// cut to the width of its field (A1 111, A2 to A9 222, A10 to A20 255).
struct QxlistRow {
    std::array<std::string, shownColumns> A;
};
// A row of a list as a data view hands it on: the shown cells (POLJE[0..19], trailing blanks
// dropped) and the group name.
struct ReportRow {
    std::array<std::string, shownColumns> cells;
    std::string group; // NAZIVGRUPE
};

// The rows of a list as a data view keeps them for itself: a copy of QXPODACI's packed rows
// taken when it opens, so a list prepared meanwhile by another window does not change the rows
// it shows. Rows count from 0 here.
class ReportRows {
public:
    ReportRows();
    explicit ReportRows(rt::PackedRows rows);

    std::size_t size() const noexcept { return rows_.size(); }
    bool empty() const noexcept { return rows_.empty(); }
    // Cell k (0 to 19) of a row and its group name, without trailing blanks.
    std::string_view cell(std::size_t row, std::size_t k) const noexcept;
    std::string_view group(std::size_t row) const noexcept;
    // A row as a whole (blank past the last row), and all rows, for printing and exports.
    ReportRow row(std::size_t row) const;
    std::vector<ReportRow> all() const;

    // The data view's sort: by cell `column` (1 to 12, the row number being 1), as numbers
    // (cellNumber) or as texts (trimmed, their first 50 characters, in Croatian order),
    // ascending or descending; rows that compare equal keep their order.
    void sort(int column, bool numbers, bool ascending);

    // Runs `write`, whose rows (addListRow) the calling thread adds here meanwhile, each packed
    // once; rows that other threads write go to QXPODACI as ever.
    void addWritten(const std::function<void()>& write);

private:
    rt::PackedRows rows_;
};
ReportRows takeReportRows();
// Adds a row of QXPODACI's packed texts (each cut to its field) where the calling thread's list
// writer adds rows: to the rows of the data view whose fill runs on the thread, else to
// QXPODACI.
void addListRow(std::span<const std::string_view> texts);
QxlistRow listRowOf(const ReportRow& row);
// The width of list field k (0-based).
std::size_t listFieldWidth(int column) noexcept;

// Module-wide values, one per process.
extern rt::String<50> R_NAZIVPROC;   // the key of the data view opened last (not cut)
extern std::int32_t R_LOZINKA;       // its variant
extern rt::String<100> R_PDFPRINTER; // the printer kept in QX6.INI

// A cell as a number: digits with an optional sign and decimal point, blanks around them
// allowed; any other text counts as 0.
rt::Decimal cellNumber(std::string_view cell);

// Empties QXPODACI and adds one row per entry of `cells` (the row's columns from POLJE[1]),
// numbering the rows from 1. For writers and tests.
void fillReportRows(const std::vector<std::vector<std::string>>& cells);

// The layout lookup that runs when a data view opens: afterwards the thread's QXISPIS buffer
// holds the layout (K cut to 35 characters, variant V), made when missing: a missing working
// copy (V != 1) is copied from the master (K, 1); a missing master is made from the layout
// added to the file last (blank in an empty file). Each lookup that adds a record shows
// "Pogreška kod podešavanje ispisa |Kod prvog ispisa podesite polja za ispis" once. Sets
// R_NAZIVPROC and R_LOZINKA. QXISPIS is opened (and created) on the thread when needed and
// left as its use counter says.
void findLayout(std::string_view key, std::int32_t variant = 0);

// The message of a layout just made.
std::string newLayoutMessage();

// Reads the layout (R_NAZIVPROC cut to 35, R_LOZINKA) into the thread's buffer; false with
// the runtime's error when it is missing, the buffer then as it was.
bool readCurrentLayout();

// QX6.INI, section "QX6", key "PdfPrinter": named without a folder, so it lies in the folder
// of the system's settings files: $XDG_CONFIG_HOME/vomar (~/.config/vomar without it).
std::string qx6IniPath();
std::string readPdfPrinter();
// Empty when the printer was stored, else why not (the file and the system's reason).
std::string writePdfPrinter(std::string_view printer);

// The full name of an export template or copy: `folder`/Podloge/`key``extension`.
std::string templatePath(std::string_view key, std::string_view extension);

} // namespace reports
