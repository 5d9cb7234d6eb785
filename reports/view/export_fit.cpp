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

constexpr int paperA3 = 6;

// The next larger paper of a paper's own series: A5, A4, A3; letter, legal, A3. 0 after A3.
int nextPaper(int paperSize) {
    switch (paperSize) {
    case 9:
        return 7; // A5, A4
    case 2:
        return 4; // letter, legal
    case paperA3:
        return 0;
    default:
        return paperA3; // A4 (and a paper not known, taken as A4) and legal
    }
}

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
    const double margins = leftMargin + rightMargin;
    const auto fitsOn = [&](double side, int size) {
        return courierWidth(characters, size) <= side - margins;
    };
    const auto page = [&](bool across, int size, int paper, bool fits) {
        const Paper chosen = paperOf(paper);
        const double side = across ? chosen.longSide : chosen.shortSide;
        const double room = std::max(0.0, side - margins) / courierWidth(1, size);
        return DocumentPage{across, size, paper, fits, static_cast<std::size_t>(room)};
    };
    const Paper paper = paperOf(paperSize);
    if (!landscape) {
        for (const int size : {10, 9, 8}) {
            if (fitsOn(paper.shortSide, size)) {
                return page(false, size, paperSize, true);
            }
        }
    }
    // Landscape on the document's paper, then on each larger one in turn.
    for (const int size : {10, 9, 8, 7, 6}) {
        if (fitsOn(paper.longSide, size)) {
            return page(true, size, paperSize, true);
        }
    }
    int last = paperSize;
    for (int larger = nextPaper(paperSize); larger != 0; larger = nextPaper(larger)) {
        last = larger;
        for (const int size : {10, 9, 8, 7, 6}) {
            if (fitsOn(paperOf(larger).longSide, size)) {
                return page(true, size, larger, true);
            }
        }
    }
    return page(true, 6, last, false);
}

} // namespace reports
