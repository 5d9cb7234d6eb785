/*
 * Converts positions between dialog units and pixels. The conversion uses a font's average letter
 * width and line height and rounds the integer scaling to the nearest value.
 */
#include "runtime/qt/dialog_units.h"

#include <QFontMetrics>
#include <algorithm>

namespace rt::qt {

namespace {

// a * b / c rounded to the nearest integer, as the system rounds dialog units.
int scaled(int a, int b, int c) noexcept {
    // A zero divisor gives 0 instead of a division by zero. This can happen through the
    // constructor that takes sizes directly.
    if (c == 0) {
        return 0;
    }
    // The product is taken in long long so that two large ints cannot overflow.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    // Halves round away from zero. For example, scaled(5, 3, 4) gives (15 + 2) / 4 = 4, and
    // scaled(-5, 3, 4) gives (-15 - 2) / 4 = -4.
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters divided by 26 give twice the average width, and (x + 1) / 2 halves it with
    // rounding. For example, 364 px gives 14 and then 7. The minimum of 1 keeps toUnitsX from
    // dividing by zero.
    averageWidth_ = std::max(1, (letters / 26 + 1) / 2);
    height_ = std::max(1, metrics.height());
}

int DialogUnits::toPixelsX(int units) const noexcept {
    // For example, with an average width of 7, 10 units give 70 / 4 = 17.5, which rounds to 18 px.
    return scaled(units, averageWidth_, 4);
}

int DialogUnits::toPixelsY(int units) const noexcept {
    return scaled(units, height_, 8);
}

int DialogUnits::toUnitsX(int pixels) const noexcept {
    return scaled(pixels, 4, averageWidth_);
}

int DialogUnits::toUnitsY(int pixels) const noexcept {
    return scaled(pixels, 8, height_);
}

QRect DialogUnits::toPixels(const rt::ui::Rect& rect) const noexcept {
    return {toPixelsX(rect.x), toPixelsY(rect.y), toPixelsX(rect.width), toPixelsY(rect.height)};
}

rt::ui::Rect DialogUnits::toUnits(const QRect& rect) const noexcept {
    return {toUnitsX(rect.x()), toUnitsY(rect.y()), toUnitsX(rect.width()),
            toUnitsY(rect.height())};
}

} // namespace rt::qt
