#pragma once

// Writes a minimal workbook in the old binary format (BIFF8 records in a compound file) for
// tests that read .xls files: texts, numbers and dates in one or more sheets. No tool on a
// Debian machine writes this format out of the box, so the tests make their own.

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace automation_test {

struct XlsCell {
    int row = 1;                             // from 1
    int column = 1;                          // from 1
    std::variant<std::string, double> value; // a text in UTF-8, or a number
    bool date = false;                       // the number is a serial date shown as a date
};

struct XlsSheet {
    std::string name; // UTF-8
    std::vector<XlsCell> cells;
};

void writeBiff8(const std::filesystem::path& file, const std::vector<XlsSheet>& sheets);

} // namespace automation_test
