#pragma once

// Positions, colours and fonts of windows and controls.

#include <cstdint>
#include <string>

namespace rt::ui {

// Position and size in the window's units (dialog units of the window's font).
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A colour as the system writes it: 0x00BBGGRR (red in the low byte), or none.
struct Color {
    static constexpr std::int32_t noneValue = -1;
    std::int32_t value = noneValue;

    bool isNone() const noexcept { return value < 0; }
    static constexpr Color none() noexcept { return {}; }
    static constexpr Color rgb(int red, int green, int blue) noexcept {
        return {
            static_cast<std::int32_t>((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF))};
    }
    int red() const noexcept { return value & 0xFF; }
    int green() const noexcept { return (value >> 8) & 0xFF; }
    int blue() const noexcept { return (value >> 16) & 0xFF; }
    friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color black = Color::rgb(0, 0, 0);
inline constexpr Color white = Color::rgb(255, 255, 255);
inline constexpr Color red = Color::rgb(255, 0, 0);
inline constexpr Color green = Color::rgb(0, 128, 0);
inline constexpr Color blue = Color::rgb(0, 0, 255);
inline constexpr Color yellow = Color::rgb(255, 255, 0);
inline constexpr Color gray = Color::rgb(128, 128, 128);
} // namespace colors

// Font styles: a weight (400 regular, 700 bold) plus the flags.
namespace fontStyle {
inline constexpr int regular = 400;
inline constexpr int bold = 700;
inline constexpr int italic = 0x1000;
inline constexpr int underline = 0x2000;
inline constexpr int strikeout = 0x4000;
} // namespace fontStyle

// A font; an empty face, size 0 or style 0 means "as the window (or system) has it".
struct FontSpec {
    std::string face;
    int size = 0;
    Color color;
    int style = 0;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

} // namespace rt::ui
