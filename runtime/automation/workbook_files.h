#pragma once

// Reading and writing workbook files: .xlsx (Office Open XML), the old binary .xls and
// comma-separated text. What a file holds decides how it is read, not its extension.

#include "runtime/automation/spreadsheet_model.h"

#include <filesystem>

namespace rt::automation {

// Reads a workbook file; throws AutomationError when it is missing or unreadable.
Workbook readWorkbook(const std::filesystem::path& file);

Workbook readXlsx(const std::filesystem::path& file);
Workbook readXls(const std::filesystem::path& file);
Workbook readCsv(const std::filesystem::path& file);

// Writes the workbook as an .xlsx file (whatever the name's extension); throws
// AutomationError when it cannot.
void writeXlsx(const Workbook& workbook, const std::filesystem::path& file);

// Alignment values of the spreadsheet and the words of the file format.
int horizontalFromWord(std::string_view word);
int verticalFromWord(std::string_view word);

} // namespace rt::automation
