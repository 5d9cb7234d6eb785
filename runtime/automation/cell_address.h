#pragma once

// Cell addresses of a sheet in the A1 notation: "B7", "$B$7", "A1:C4", whole columns "A:C"
// and whole rows "2:5". Rows and columns count from 1.

#include <string>
#include <string_view>

namespace rt::automation {

inline constexpr int maxSheetRows = 1048576;
inline constexpr int maxSheetColumns = 16384;

struct CellRect {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    int rows() const { return bottom - top + 1; }
    int columns() const { return right - left + 1; }
    bool wholeColumns() const { return top == 1 && bottom == maxSheetRows; }
    bool wholeRows() const { return left == 1 && right == maxSheetColumns; }
    bool contains(int row, int column) const {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    friend bool operator==(const CellRect&, const CellRect&) = default;
};

// "A" is 1, "Z" 26, "AA" 27; 0 for a text that is no column name.
int columnNumber(std::string_view letters) noexcept;
// 1 is "A", 27 "AA".
std::string columnLetters(int column);
// "B7" for row 7, column 2.
std::string cellName(int row, int column);
// "A1:C4", or "B7" for one cell.
std::string rectName(const CellRect& rect);

// Reads an address; false when the text is none. A sheet name before "!" is not accepted.
bool parseCellRect(std::string_view text, CellRect& rect);

} // namespace rt::automation
