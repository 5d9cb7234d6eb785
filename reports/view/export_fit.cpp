#include "reports/view/export_fit.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// The shorter and the longer side of a paper, in points.
struct Paper {
    double shortSide;
    double longSide;
};

Paper paperOf(int paperSize) {
    switch (paperSize) {
    case 2:
        return {612, 792}; // letter
    case 4:
        return {612, 1008}; // legal
    case 6:
        return {841.9, 1190.55}; // A3
    case 9:
        return {419.55, 595.3}; // A5
    default:
        return {595.3, 841.9}; // A4
    }
}

} // namespace

int columnWidthFor(std::size_t characters) {
    const auto room = static_cast<int>(std::ceil(static_cast<double>(characters) * 1.15)) + 2;
    return std::min(room, widestColumn);
}

std::size_t shownLength(const SpreadsheetCell& cell) {
    if (cell.kind == SpreadsheetCell::Kind::date) {
        return cell.numberFormat.size();
    }
    return cell.value.size();
}

double courierWidth(std::size_t characters, int fontSize) {
    return 0.6 * fontSize * static_cast<double>(characters);
}

DocumentPage documentPage(std::size_t characters, int paperSize, double leftMargin,
                          double rightMargin, bool landscape) {
    const Paper paper = paperOf(paperSize);
    const double margins = leftMargin + rightMargin;
    if (!landscape) {
        for (const int size : {10, 9, 8}) {
            if (courierWidth(characters, size) <= paper.shortSide - margins) {
                return {false, size};
            }
        }
    }
    for (int size = 10; size > 6; --size) {
        if (courierWidth(characters, size) <= paper.longSide - margins) {
            return {true, size};
        }
    }
    return {true, 6};
}

} // namespace reports
