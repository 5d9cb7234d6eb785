#pragma once

// The spreadsheet export of the schema browser: the marked columns of the selected table read
// through the result table QXREPORT (30 text columns, the same layout as the donor
// register's) and written into a new workbook of the spreadsheet application.

#include "runtime/core/fixed_text.h"
#include "runtime/data/table.h"
#include "runtime/ui/window.h"

#include <string>
#include <string_view>

namespace generator {

struct QxReportRecord {
    rt::CString<256> A1;
    rt::CString<256> A2;
    rt::CString<256> A3;
    rt::CString<256> A4;
    rt::CString<256> A5;
    rt::CString<256> A6;
    rt::CString<256> A7;
    rt::CString<256> A8;
    rt::CString<256> A9;
    rt::CString<256> A10;
    rt::CString<256> A11;
    rt::CString<256> A12;
    rt::CString<256> A13;
    rt::CString<256> A14;
    rt::CString<256> A15;
    rt::CString<256> A16;
    rt::CString<256> A17;
    rt::CString<256> A18;
    rt::CString<256> A19;
    rt::CString<256> A20;
    rt::CString<256> A21;
    rt::CString<256> A22;
    rt::CString<256> A23;
    rt::String<255> A24;
    rt::String<255> A25;
    rt::String<255> A26;
    rt::String<255> A27;
    rt::String<255> A28;
    rt::String<255> A29;
    rt::String<255> A30;
};
const rt::data::TableDeclaration& qxreportDeclaration();
extern rt::data::Table<QxReportRecord> QXREPORT;

// An identifier between backquotes, a backquote inside doubled.
std::string quotedIdentifier(std::string_view name);

// The spreadsheet's name of column j (1 A, 26 Z, 27 AA, 30 AD).
std::string columnLetters(int column);

// "SELECT `a`,`b`  FROM  `table` " and the user's own query; the number of marked columns in
// `count`. The column names are the display names of the marked rows of the table.
std::string exportStatement(std::string_view query, int& count);

// Button " Export u XLS": runs the statement, shows it, and writes the result rows into a new
// workbook of the spreadsheet application started in the window's OLE control `control`.
void exportMarkedColumns(rt::ui::Window& window, int control, std::string_view query);

} // namespace generator
