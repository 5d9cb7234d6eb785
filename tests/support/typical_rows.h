#pragma once

// A row of typical values for a shipped list layout, each column's widest usual content: a
// code or a number with all its digits, a date as the lists write a day number, a text as
// long as the column is fitted to, taken from a long name and address. The cells are as the
// lists write them (Windows-1250), the running number first.

#include "reports/view/default_layouts.h"
#include "reports/view/report_rows.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"

#include <string>
#include <vector>

namespace testsupport {

inline std::string typicalCell(const reports::ShippedColumn& column) {
    const auto count = static_cast<std::size_t>(column.characters);
    switch (column.kind) {
    case reports::ColumnKind::Date:
        return "  " + std::to_string(rt::date(12, 28, 2026));
    case reports::ColumnKind::Code:
    case reports::ColumnKind::Number:
    case reports::ColumnKind::Total: {
        std::string digits;
        while (digits.size() < count) {
            digits += "4921086357";
        }
        return digits.substr(0, count);
    }
    case reports::ColumnKind::Text:
        break;
    }
    std::string text;
    while (text.size() < count) {
        text += rt::utf8ToCp1250("Kovačević-Horvat Ana Marija, Ulica kralja Zvonimira 128 ");
    }
    return text.substr(0, count);
}

inline std::vector<std::string> typicalRow(const reports::ShippedLayout& layout) {
    std::vector<std::string> cells;
    for (const reports::ShippedColumn& column : layout.columns) {
        cells.push_back(typicalCell(column));
    }
    return cells;
}

} // namespace testsupport
