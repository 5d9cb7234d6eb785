// Reading comma-separated lists as a workbook of one sheet, the way the spreadsheet takes a
// typed entry: numbers become numbers, day.month.year texts become dates, the rest text.

#include "runtime/automation/cell_format.h"
#include "runtime/automation/dispatch.h"
#include "runtime/automation/document_path.h"
#include "runtime/automation/workbook_files.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace rt::automation {

namespace {

// The separator of a list: of comma, semicolon and tab, the one its first line holds most
// often outside double quotes (a comma on a tie, then a semicolon); a comma when it holds none.
char chooseSeparator(std::string_view text) {
    // The order of the candidates settles ties, because only a strictly larger count replaces the
    // chosen one: ";a;b,c" has two semicolons against one comma and picks ';', while "a,b;c" ties
    // and picks ','.
    constexpr char candidates[] = {',', ';', '\t'};
    std::size_t counts[std::size(candidates)] = {};
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted; // a doubled quote inside a quoted field toggles twice
        } else if (!quoted && (c == '\n' || c == '\r')) {
            break;
        } else if (!quoted) {
            for (std::size_t i = 0; i < std::size(candidates); ++i) {
                counts[i] += c == candidates[i] ? 1 : 0;
            }
        }
    }
    std::size_t chosen = 0;
    for (std::size_t i = 1; i < std::size(candidates); ++i) {
        if (counts[i] > counts[chosen]) {
            chosen = i;
        }
    }
    return candidates[chosen];
}

// A line break outside quotes ends a record, with CR LF taken as one break; quotes may open
// anywhere in a field, and what they hold is appended as it is, separators and line breaks
// included.
std::vector<std::vector<std::string>> splitRecords(std::string_view text, char separator) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    // any tells whether the last, unterminated line held anything, so a final line break adds no
    // empty record, while a last line of only "," still gives two empty fields.
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == separator) {
            record.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            record.clear();
            // An empty line still makes a record with one empty field, so record numbers keep
            // matching the file's lines.
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.empty()) {
        record.push_back(std::move(field));
        records.push_back(std::move(record));
    }
    return records;
}

bool isPlainNumber(const std::string& text, double& number) {
    // As a typed entry in the file's notation: digits with an optional decimal point.
    if (text.find(',') != std::string::npos) {
        return false;
    }
    const std::size_t digit = text.find_first_of("0123456789");
    if (digit == std::string::npos) {
        return false;
    }
    // A leading zero before further digits (an OIB, a postal code) keeps the text.
    const std::size_t start = text.find_first_not_of(" +-");
    // " -012" puts start on a '0' followed by a digit and stays text; "0" and "0.5" are still
    // numbers because no digit follows the zero.
    if (start != std::string::npos && text[start] == '0' && start + 1 < text.size() &&
        text[start + 1] >= '0' && text[start + 1] <= '9') {
        return false;
    }
    return Value::parseNumber(text, number);
}

bool isDayMonthYear(const std::string& text, double& serial) {
    int day = 0;
    int month = 0;
    int year = 0;
    int used = 0;
    // %2d and %4d cap the width of each part and %n records how far the parse got; a count other
    // than 3 means a part is absent. "15.10.2024" gives day 15, month 10, year 2024 and used 10.
    if (std::sscanf(text.c_str(), " %2d.%2d.%4d%n", &day, &month, &year, &used) != 3) {
        return false;
    }
    std::string rest = text.substr(static_cast<std::size_t>(used));
    // One trailing dot is allowed, so "15.10.2024." is a date; anything after it other than
    // blanks, as in "15.10.2024 13:45", leaves text.
    if (!rest.empty() && rest.front() == '.') {
        rest.erase(0, 1);
    }
    // daysInMonth bounds the day by month and year, so "31.04.2024" and "29.02.2023" stay text, as
    // does a two-digit year such as "1.2.24".
    if (rest.find_first_not_of(' ') != std::string::npos || year < 1900 || month < 1 ||
        month > 12 || day < 1 || day > rt::daysInMonth(month, year)) {
        return false;
    }
    serial = serialFromDate(year, month, day);
    return true;
}

} // namespace

Workbook readCsv(const std::filesystem::path& file) {
    // The whole file is read in binary mode, so CR LF pairs reach splitRecords unchanged after
    // rt::textFileToCp1250.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw AutomationError("Cannot open the file \"" + rt::utf8ToCp1250(file.string()) + "\"");
    }
    std::ostringstream content;
    content << in.rdbuf();
    const std::string text = rt::textFileToCp1250(content.str());
    Workbook workbook;
    workbook.path = file;
    workbook.name = documentName(file);
    // The sheet is named after the file name without its extension, cut to at most 31 bytes of
    // Windows-1250 text.
    auto sheet = std::make_shared<Worksheet>(rt::utf8ToCp1250(file.stem().string()).substr(0, 31));
    const auto records = splitRecords(text, chooseSeparator(text));
    for (std::size_t r = 0; r < records.size(); ++r) {
        for (std::size_t c = 0; c < records[r].size(); ++c) {
            const std::string& field = records[r][c];
            // Empty fields get no cell, so the sheet's map holds only filled places.
            if (field.empty()) {
                continue;
            }
            Cell cell;
            double number = 0;
            // Dates are tried before numbers, so a day.month.year text is stored as a serial with
            // a date format rather than going to the number test.
            if (isDayMonthYear(field, number)) {
                cell.kind = CellKind::number;
                cell.number = number;
                cell.style.numberFormat = "dd.mm.yyyy";
            } else if (isPlainNumber(field, number)) {
                cell.kind = CellKind::number;
                cell.number = number;
            } else {
                cell.kind = CellKind::text;
                cell.text = field;
            }
            // Rows and columns count from 1: the first field of the first record lands at {1, 1}.
            sheet->cells[{static_cast<int>(r) + 1, static_cast<int>(c) + 1}] = std::move(cell);
        }
    }
    workbook.sheets.push_back(std::move(sheet));
    return workbook;
}

} // namespace rt::automation
