#pragma once

// QXISPISSTANDARD: the rows of a list printed as a table under its column layout. The
// columns are placed, sized and aligned from the layout in the thread's QXISPIS buffer; the
// page header holds the texts of QXIPIS and the column titles; summed columns get a totals
// line at the end and, in group mode, a group line after each group. Units are millimetres.

#include "reports/view/report_rows.h"
#include "runtime/report/geometry.h"
#include "runtime/report/page.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace reports {

// Where the columns of a layout print: column k (0-based, up to the layout's count or 20)
// starts at `left[k]` and is `width[k]` wide; the table starts at `start` (the horizontal
// shift) and is `tableWidth` wide.
struct ColumnGeometry {
    int start = 0;
    int tableWidth = 0;
    std::vector<int> left;
    std::vector<int> width;
};
ColumnGeometry columnGeometry(const QxispisRecord& layout);

// The paper of a report: none (the printer's own sheet, upright) unless `landscape` (the layout's
// paper "A3"), which turns the printer's sheet on its side.
std::optional<rt::report::Paper> columnReportPaper(bool landscape, rt::report::Paper printerPaper);

// What one run prints: the rows, the header texts, the layout, and the line with the date
// and time of printing.
struct ColumnReportInput {
    const std::vector<ReportRow>* rows = nullptr;
    QxipisGroup header;
    QxispisRecord layout;
    std::string printedAt; // "Datum ispisa:..."
};

// "Datum ispisa:" with today's date and the time of day.
std::string printedAtNow();

// Renders the pages (at `dotsPerInch`, 0: the current printer's). `step` is called before
// each row with the rows done so far; when it answers false the run stops and nothing is
// answered.
std::optional<std::vector<rt::report::Page>>
renderColumnReport(const ColumnReportInput& input, int dotsPerInch,
                   const std::function<bool(std::size_t done)>& step = {});

// Prints `rows` under the thread's layout buffer with the header QXIPIS: a progress window
// with cancel, then the preview (printing what the user chose there), or straight to the
// current printer while GLO:ODABIRISPISA is 1.
void QXISPISSTANDARD(const std::vector<ReportRow>& rows);

} // namespace reports
