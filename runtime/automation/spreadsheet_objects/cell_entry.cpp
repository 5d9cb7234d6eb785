#include "runtime/automation/spreadsheet_objects/cell_entry.h"

#include "runtime/automation/cell_format.h"
#include "runtime/automation/number_shape.h"

#include <cstdio>
#include <memory>

namespace rt::automation::spreadsheet {

namespace {

// ---- typed entries ---------------------------------------------------------------------

// A typed entry without the blanks before and after it, which a number may have.
std::string withoutBlanksAround(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whether a text that a program writes into a cell is a number in the notation of formulas:
// an optional sign, digits, an optional decimal point with digits, an optional exponent.
// A leading zero before further digits (an OIB, a postal code) and more than 15 digits keep
// the text, so that nothing of it is lost.
bool isEntryNumber(const std::string& text, double& number) {
    const NumberShape shape = numberShape(text);
    if (!shape.complete || shape.leadingZero || shape.allDigits() == 0 || shape.allDigits() > 15) {
        return false;
    }
    return Value::parseNumber(text, number);
}

// The text of a cell, its numbers written by `numberText`.
template <typename NumberText>
std::string cellText(const Cell* cell, NumberText numberText) {
    if (cell == nullptr) {
        return {};
    }
    switch (cell->kind) {
    case CellKind::number:
        return numberText(*cell);
    case CellKind::text:
        return cell->text;
    case CellKind::boolean:
        return cell->number != 0 ? "TRUE" : "FALSE";
    case CellKind::empty:
        break;
    }
    return {};
}

} // namespace

void enterValue(Cell& cell, const Value& value) {
    cell.text.clear();
    if (value.isBool()) {
        cell.kind = CellKind::boolean;
        cell.number = value.toBool() ? 1 : 0;
        return;
    }
    if (value.isNumber()) {
        cell.kind = CellKind::number;
        cell.number = value.toNumber();
        return;
    }
    if (value.isEmpty() || value.isMissing()) {
        cell.kind = CellKind::empty;
        return;
    }
    const std::string text = value.toText();
    double number = 0;
    if (text.empty()) {
        cell.kind = CellKind::empty;
    } else if (cell.style.numberFormat != textFormat && text.front() != '=' &&
               isEntryNumber(withoutBlanksAround(text), number)) {
        cell.kind = CellKind::number;
        cell.number = number;
    } else {
        cell.kind = CellKind::text;
        cell.text = text;
    }
}

Value cellValue(const Cell* cell) {
    if (cell == nullptr) {
        return Value();
    }
    switch (cell->kind) {
    case CellKind::number:
        if (isDateFormat(cell->style.numberFormat)) {
            return Value(dateValueText(cell->number));
        }
        return Value(cell->number);
    case CellKind::text:
        return Value(cell->text);
    case CellKind::boolean:
        return Value(cell->number != 0);
    case CellKind::empty:
        break;
    }
    return Value();
}

Value cellValues(const Worksheet& sheet, const CellRect& rect) {
    if (static_cast<long long>(rect.rows()) * rect.columns() > maxCellsAtOnce) {
        throw AutomationError("The range " + rectName(rect) +
                              " holds too many cells to read at once");
    }
    auto array = std::make_shared<ValueArray>();
    array->rows = rect.rows();
    array->columns = rect.columns();
    array->values.resize(static_cast<std::size_t>(array->rows) *
                         static_cast<std::size_t>(array->columns));
    for (int row = rect.top; row <= rect.bottom; ++row) {
        const auto base =
            static_cast<std::size_t>(row - rect.top) * static_cast<std::size_t>(array->columns);
        for (auto it = sheet.cells.lower_bound({row, rect.left});
             it != sheet.cells.end() && it->first.first == row && it->first.second <= rect.right;
             ++it) {
            array->values[base + static_cast<std::size_t>(it->first.second - rect.left)] =
                cellValue(&it->second);
        }
    }
    return Value(std::shared_ptr<const ValueArray>(std::move(array)));
}

std::string cellShownText(const Cell* cell) {
    return cellText(cell, [](const Cell& number) {
        return formatNumber(number.number, number.style.numberFormat);
    });
}

std::string cellFormulaText(const Cell* cell) {
    return cellText(cell, [](const Cell& number) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.15g", number.number);
        return std::string(buffer);
    });
}

} // namespace rt::automation::spreadsheet
