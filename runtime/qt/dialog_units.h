#pragma once

// Window and control positions are given in dialog units of the window's font: a
// horizontal unit is a quarter of the font's average character width, a vertical unit an
// eighth of its height. Converting through the font that the window shows keeps the
// proportions of the design whatever font the desktop uses.

#include "runtime/ui/geometry.h"

#include <QFont>
#include <QRect>

namespace rt::qt {

class DialogUnits {
public:
    // Units of the font (its average width of the Latin letters, and its line height).
    explicit DialogUnits(const QFont& font);
    DialogUnits(int averageWidth, int height) : averageWidth_(averageWidth), height_(height) {}

    int averageWidth() const noexcept { return averageWidth_; }
    int height() const noexcept { return height_; }

    int toPixelsX(int units) const noexcept;
    int toPixelsY(int units) const noexcept;
    int toUnitsX(int pixels) const noexcept;
    int toUnitsY(int pixels) const noexcept;

    QRect toPixels(const rt::ui::Rect& rect) const noexcept;
    rt::ui::Rect toUnits(const QRect& rect) const noexcept;

private:
    int averageWidth_;
    int height_;
};

} // namespace rt::qt
