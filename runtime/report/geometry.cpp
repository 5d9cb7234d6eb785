/*
 * Converts report lengths between thousandths of an inch, millimetres and device dots, and gives a
 * paper's size as it lies.
 */
#include "runtime/report/geometry.h"

#include <cmath>
#include <utility>

namespace rt::report {

namespace {

constexpr double millimetresPerInch = 25.4;

// Custom has no fixed size and gives zero; paperSizeMm handles it before calling here.
SizeMm uprightSizeMm(PaperSize size) noexcept {
    switch (size) {
    case PaperSize::A4:
        return {210, 297};
    case PaperSize::A3:
        return {297, 420};
    case PaperSize::A5:
        return {148, 210};
    case PaperSize::Letter:
        return {215.9, 279.4};
    case PaperSize::Custom:
        break;
    }
    return {};
}

int roundedDots(double dots) noexcept {
    return static_cast<int>(std::lround(dots));
}

} // namespace

double toMillimetres(double length, Unit unit) noexcept {
    // 1000 thousandths of an inch give 25.4 mm.
    return unit == Unit::Millimetre ? length : length * millimetresPerInch / 1000.0;
}

double fromMillimetres(double millimetres, Unit unit) noexcept {
    return unit == Unit::Millimetre ? millimetres : millimetres * 1000.0 / millimetresPerInch;
}

SizeMm paperSizeMm(const Paper& paper) noexcept {
    if (paper.size == PaperSize::Custom) {
        return paper.custom;
    }
    SizeMm size = uprightSizeMm(paper.size);
    if (paper.orientation == Orientation::Landscape) {
        std::swap(size.width, size.height);
    }
    return size;
}

// At 300 dpi a thousandth of an inch is 0.3 dots and a millimetre about 11.81 dots.
DeviceScale::DeviceScale(Unit unit, int dotsPerInch) noexcept
    : unit_(unit), dotsPerInch_(dotsPerInch),
      dotsPerUnit_(unit == Unit::Millimetre ? dotsPerInch / millimetresPerInch
                                            : dotsPerInch / 1000.0) {}

// At 0.3 dots per unit, x 5 and width 5 give left 1.5 rounded to 2 and right 3, so width 1; a
// neighbour starting at 10 also starts at dot 3.
DeviceRect DeviceScale::toDevice(const Rect& rect) const noexcept {
    const int left = roundedDots(dots(rect.x));
    const int top = roundedDots(dots(rect.y));
    const int right = roundedDots(dots(rect.x + rect.width));
    const int bottom = roundedDots(dots(rect.y + rect.height));
    return {left, top, right - left, bottom - top};
}

} // namespace rt::report
