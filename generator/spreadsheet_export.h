#pragma once

// The spreadsheet export of the schema browser: the marked columns of the selected table read
// through the result table QXREPORT (30 text columns) and written into a new workbook of the
// spreadsheet application.

#include "runtime/core/fixed_text.h"
#include "runtime/data/table.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_tables.h"

#include <string>
#include <string_view>

namespace generator {

// The donor register's layout of QXREPORT, named "qxreport" (without the database) and owned
// by ReportOwner.
const rt::data::TableDeclaration& qxreportDeclaration();
extern rt::data::Table<::QxReportRecord> QXREPORT;

// An identifier between backquotes, a backquote inside doubled.
std::string quotedIdentifier(std::string_view name);

// The spreadsheet's name of column j (1 A, 26 Z, 27 AA, 30 AD).
std::string columnLetters(int column);

// "SELECT `a`,`b`  FROM  `table` " and the user's own query; the number of marked columns in
// `count`. The column names are the display names of the marked rows of the table.
std::string exportStatement(std::string_view query, int& count);

// Where the export of the selected table is kept: radnidir/<table>.xlsx of the working folder.
std::string exportWorkbookPath();

// Button " Export u XLS": runs the statement, writes the result rows into a new workbook of
// the spreadsheet application started in the window's OLE control `control`, saves it at
// exportWorkbookPath() and says how many rows of which table and columns went where. A
// statement the server refuses is said and nothing is exported; a workbook that cannot be
// saved there is said with the reason.
void exportMarkedColumns(rt::ui::Window& window, int control, std::string_view query);

} // namespace generator
