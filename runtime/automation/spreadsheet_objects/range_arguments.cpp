/*
 * Turns the arguments of Range, Cells and whole-row or whole-column calls into a CellRect, written
 * {top, left, bottom, right}. Each function checks its input with the address parser or against
 * the sheet limits. On bad input it throws an AutomationError that names the bad text or number,
 * instead of returning a partial rectangle.
 */
#include "runtime/automation/spreadsheet_objects/range_arguments.h"

#include "runtime/automation/dispatch.h"
#include "runtime/automation/spreadsheet_model.h"

#include <algorithm>
#include <string>

namespace rt::automation::spreadsheet {

CellRect rectFromArgs(const Args& args, std::string_view name) {
    requireArg(args, 0, name);
    CellRect rect;
    const std::string first = args[0].toText();
    if (!parseCellRect(first, rect)) {
        throw AutomationError("\"" + first + "\" is no cell address");
    }
    if (hasArg(args, 1)) {
        CellRect second;
        const std::string text = args[1].toText();
        if (!parseCellRect(text, second)) {
            throw AutomationError("\"" + text + "\" is no cell address");
        }
        // With a second address, the result is the smallest rectangle that holds both: ("C5",
        // "B2") gives B2:C5, and ("A1:B2", "D4") gives A1:D4.
        rect = {std::min(rect.top, second.top), std::min(rect.left, second.left),
                std::max(rect.bottom, second.bottom), std::max(rect.right, second.right)};
    }
    return rect;
}

CellRect cellFromArgs(const Args& args, std::string_view name) {
    requireArg(args, 0, name);
    requireArg(args, 1, name);
    const long long row = args[0].toInteger();
    long long column = 0;
    // A text column goes through columnNumber, so Cells(3, "B") gives the same cell as Cells(3,
    // 2): {3, 2, 3, 2}.
    if (args[1].isText()) {
        column = columnNumber(args[1].toText());
    } else {
        column = args[1].toInteger();
    }
    // Both numbers are checked as long long before the casts below, so an out-of-range number is
    // reported rather than cut down to an int.
    if (row < 1 || row > maxSheetRows || column < 1 || column > maxSheetColumns) {
        throw AutomationError("The cell (" + std::to_string(row) + "," + std::to_string(column) +
                              ") lies outside the sheet");
    }
    const int r = static_cast<int>(row);
    const int c = static_cast<int>(column);
    return {r, c, r, c};
}

CellRect wholeLinesFromArg(const Value& arg, Lines lines) {
    const bool columns = lines == Lines::columns;
    if (arg.isText()) {
        const std::string text = arg.toText();
        CellRect rect;
        // A single line such as "C" or "3" is widened to "C:C" or "3:3" so the range parser
        // accepts it. The parsed rectangle must then span whole columns or whole rows.
        const std::string spec = text.find(':') == std::string::npos ? text + ":" + text : text;
        if (!parseCellRect(spec, rect) || !(columns ? rect.wholeColumns() : rect.wholeRows())) {
            throw AutomationError("\"" + text + "\" is no " + (columns ? "column" : "row"));
        }
        return rect;
    }
    const long long number = arg.toInteger();
    if (number < 1 || number > (columns ? maxSheetColumns : maxSheetRows)) {
        throw AutomationError((columns ? "Column " : "Row ") + std::to_string(number) +
                              " lies outside the sheet");
    }
    const int n = static_cast<int>(number);
    // Row 5 gives {5, 1, 5, maxSheetColumns}; column 5 gives {1, 5, maxSheetRows, 5}.
    return columns ? CellRect{1, n, maxSheetRows, n} : CellRect{n, 1, n, maxSheetColumns};
}

CellRect wholeSheet() {
    return {1, 1, maxSheetRows, maxSheetColumns};
}

} // namespace rt::automation::spreadsheet
