/*
 * Reads and writes A1 addresses. parsePart reads one side of an address into a column and/or a
 * row. parseCellRect joins one or two sides into a rectangle with its top-left before its
 * bottom-right, stretching sides that have no rows or no columns to the sheet's limits. rectName
 * writes a rectangle back with columnLetters and cellName.
 */
#include "runtime/automation/cell_address.h"

#include "runtime/automation/ascii_chars.h"

#include <algorithm>

namespace rt::automation {

namespace {

// One side of an address: letters and/or digits, each optionally after "$".
struct AddressPart {
    int row = 0;
    int column = 0;
};

// "$B$7" gives column 2 and row 7, "B" a column only and "7" a row only. The answer is false for a
// text with neither, for trailing characters, for row 0, and for a row or column past the sheet.
bool parsePart(std::string_view text, AddressPart& part) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '$') {
        ++i;
    }
    const std::size_t lettersStart = i;
    while (i < text.size() && isAsciiLetter(text[i])) {
        ++i;
    }
    if (i > lettersStart) {
        part.column = columnNumber(text.substr(lettersStart, i - lettersStart));
        if (part.column == 0) {
            return false;
        }
    }
    if (i < text.size() && text[i] == '$') {
        ++i;
    }
    const std::size_t digitsStart = i;
    long row = 0;
    while (i < text.size() && isAsciiDigit(text[i])) {
        row = row * 10 + (text[i] - '0');
        // Checked at each digit, so a long run of digits stops before the count can overflow.
        if (row > maxSheetRows) {
            return false;
        }
        ++i;
    }
    if (i != text.size() || (part.column == 0 && i == digitsStart)) {
        return false;
    }
    if (i > digitsStart) {
        if (row < 1) {
            return false;
        }
        part.row = static_cast<int>(row);
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

int columnNumber(std::string_view letters) noexcept {
    if (letters.empty() || letters.size() > 3) {
        return 0;
    }
    int number = 0;
    for (const char c : letters) {
        if (!isAsciiLetter(c)) {
            return 0;
        }
        // Clearing bit 0x20 makes a lower-case letter upper case: "ab" gives 1 * 26 + 2 = 28.
        // "XFD" gives 16384, the last column, and "XFE" gives 0.
        number = number * 26 + ((c & ~0x20) - 'A' + 1);
    }
    return number <= maxSheetColumns ? number : 0;
}

std::string columnLetters(int column) {
    std::string letters;
    while (column > 0) {
        // Bijective base 26: 28 takes rest 1 ("B") and then rest 0 ("A"), giving "AB"; a column of
        // 0 or less gives an empty text.
        const int rest = (column - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

std::string cellName(int row, int column) {
    return columnLetters(column) + std::to_string(row);
}

std::string rectName(const CellRect& rect) {
    // A rectangle covering the whole sheet is written as whole columns.
    if (rect.wholeColumns()) {
        return columnLetters(rect.left) + ":" + columnLetters(rect.right);
    }
    if (rect.wholeRows()) {
        return std::to_string(rect.top) + ":" + std::to_string(rect.bottom);
    }
    if (rect.top == rect.bottom && rect.left == rect.right) {
        return cellName(rect.top, rect.left);
    }
    return cellName(rect.top, rect.left) + ":" + cellName(rect.bottom, rect.right);
}

bool parseCellRect(std::string_view text, CellRect& rect) {
    text = trimmed(text);
    const std::size_t colon = text.find(':');
    AddressPart first;
    AddressPart second;
    if (!parsePart(trimmed(text.substr(0, colon)), first)) {
        return false;
    }
    // Without a colon the one side must name both a column and a row: "B" or "7" alone is refused.
    if (colon == std::string_view::npos) {
        if (first.row == 0 || first.column == 0) {
            return false;
        }
        second = first;
    } else if (!parsePart(trimmed(text.substr(colon + 1)), second)) {
        return false;
    }
    const bool columnsOnly = first.row == 0 && second.row == 0;
    const bool rowsOnly = first.column == 0 && second.column == 0;
    // A side with a row joined to one without, as in "A1:C", is refused.
    if (!columnsOnly && !rowsOnly &&
        (first.row == 0 || first.column == 0 || second.row == 0 || second.column == 0)) {
        return false;
    }
    // Sides may come in any order: "C4:A1" gives the same rectangle as "A1:C4".
    if (columnsOnly) {
        rect = {1, std::min(first.column, second.column), maxSheetRows,
                std::max(first.column, second.column)};
    } else if (rowsOnly) {
        rect = {std::min(first.row, second.row), 1, std::max(first.row, second.row),
                maxSheetColumns};
    } else {
        rect = {std::min(first.row, second.row), std::min(first.column, second.column),
                std::max(first.row, second.row), std::max(first.column, second.column)};
    }
    return true;
}

} // namespace rt::automation
