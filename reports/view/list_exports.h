#pragma once

// The exports of a data view's rows: into a spreadsheet workbook and into a word-processor
// document, through the office classes, from a template of the folder Podloge when one exists
// for the layout key. Both leave the file open in its application and saved under its name.

#include "reports/view/report_rows.h"
#include "services/office/msexcel_class.h"
#include "services/office/msword_class.h"

#include <string>
#include <string_view>
#include <vector>

namespace reports {

// The spreadsheet: from the template Podloge/<key>.xlsx or Podloge/<key>.XLS (its first six
// rows kept), or else a new workbook with the key in A1 and the layout's column titles in
// row 6; saved as <key>.xlsx in the current folder (export_files.h). List columns 1 to 13 of
// each row go into columns A to M from row 7 on, empty cells left out: a column whose picture
// shows dates as dates, a plain number as that number (as a text where the template's cell is
// formatted as text), any other value as text (never as a formula). The workbook is shown in
// the desktop's office program. Answers the file written.
std::string exportToSpreadsheet(vomar::office::MSEXCELCLASS& excel,
                                rt::automation::OleContainerHost* window, int control,
                                std::string_view key, const std::vector<QxlistRow>& rows,
                                const QxispisRecord& layout);

// The widest cell of list columns 1 to 13 (pictures of the layout applied to columns 1 to 6),
// measured on the trimmed texts; and the width of a line: their sum plus the layout's column
// count.
struct DocumentWidths {
    std::vector<std::size_t> column; // 13 entries
    std::size_t line = 0;
};
DocumentWidths measureDocument(const std::vector<QxlistRow>& rows, const QxispisRecord& layout);

// One line of the document: cells 1 to the layout's count (at most 12), each trimmed, cut or
// padded to its measured width and followed by "|".
std::string documentLine(const QxlistRow& row, const QxispisRecord& layout,
                         const DocumentWidths& widths);

// The document: from the template Podloge/<key>.docx or Podloge/<key>.doc, or else a new
// document, saved as <key>.docx in the current folder; the organisation's name `organisation`
// centred in the page header, then in Courier a line of dashes, an empty line, a second line of
// dashes, one line per row, an empty line, a line of dashes and " -  Kraj ispisa - ". The document
// is shown in the desktop's office program. Answers the file written.
std::string exportToDocument(vomar::office::MSWORDCLASS& word,
                             rt::automation::OleContainerHost* window, int control,
                             std::string_view key, const std::vector<QxlistRow>& rows,
                             const QxispisRecord& layout, std::string_view organisation);

} // namespace reports
