#pragma once

// The exports of a data view's rows: into a spreadsheet workbook and into a word-processor
// document, through the office classes, from a template of the folder Podloge when one exists
// for the layout key. Both leave the file open in its application and saved under its name,
// or say why they could not.

#include "reports/view/export_files.h"
#include "reports/view/report_rows.h"
#include "services/office/msexcel_class.h"
#include "services/office/msword_class.h"

#include <string>
#include <string_view>
#include <vector>

namespace reports {

// The list columns an export of the spreadsheet writes: the layout's, and at least 13.
int exportedColumns(const QxispisRecord& layout);

// The spreadsheet: from the template Podloge/<key>.xlsx or Podloge/<key>.XLS, or else a new
// workbook with the key in A1 and the layout's column titles in row 6; saved as <key>.xlsx in
// the current folder (export_files.h). The list's columns (exportedColumns) of each row go into
// the columns from A on, from row 7, each cell of the column's type (spreadsheet_cells.h) and
// without its padding; a number as a text where the template's cell is formatted as text;
// never a formula. A template holds only this list: every cell of the list's area
// (template_area.h) is this list's or empty, and what the template holds outside it (its first
// six rows, a footer under its earlier list) stays, and so do the formats, fills and borders of
// its cells. In a new workbook each column is as wide as its longest text (export_fit.h); in a
// template a column narrower than its longest text of the list is widened to it. The workbook is
// shown in the desktop's office program. Answers the file and whether it holds the export: when a
// step fails (the template cannot be read, the earlier file cannot be replaced, the file cannot be
// written) the workbook is closed unsaved and the reason is answered.
ExportOutcome exportToSpreadsheet(vomar::office::MSEXCELCLASS& excel,
                                  rt::automation::OleContainerHost* window, int control,
                                  std::string_view key, const std::vector<QxlistRow>& rows,
                                  const QxispisRecord& layout);

// The widest cell of each of the layout's columns, its title included (each cell through the
// layout's picture, trimmed); and the width of a line: their sum plus one "|" per column.
struct DocumentWidths {
    std::vector<std::size_t> column; // one entry per column of the layout
    std::size_t line = 0;
};
DocumentWidths measureDocument(const std::vector<QxlistRow>& rows, const QxispisRecord& layout);

// The line of the column titles, and one line of a row: each cell (through the layout's
// picture: a date column shows dates, blank where there is none) trimmed, cut or padded to
// its measured width and followed by "|".
std::string documentTitles(const QxispisRecord& layout, const DocumentWidths& widths);
std::string documentLine(const QxlistRow& row, const QxispisRecord& layout,
                         const DocumentWidths& widths);

// The document: from the template Podloge/<key>.docx or Podloge/<key>.doc, or else a new
// document, saved as <key>.docx in the current folder; the organisation's name `organisation`
// centred in the page header, then in Courier a line of dashes, the column titles, a second
// line of dashes, one line per row, an empty line, a line of dashes and " -  Kraj ispisa - ".
// The page and the type's size are chosen so that a line fits the page's width (export_fit.h).
// The document is shown in the desktop's office program. Answers as the spreadsheet does.
ExportOutcome exportToDocument(vomar::office::MSWORDCLASS& word,
                               rt::automation::OleContainerHost* window, int control,
                               std::string_view key, const std::vector<QxlistRow>& rows,
                               const QxispisRecord& layout, std::string_view organisation);

} // namespace reports
