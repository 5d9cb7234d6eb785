#pragma once

// Colours, fonts and alignment of report controls, in the terms that layouts and settings
// store them: colours as Windows colour numbers (0x00BBGGRR), font styles as one number
// of weight and flags, font sizes in points.

#include <cstdint>
#include <string>

namespace rt::report {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    // A Windows colour number: blue in bits 16-23, green in 8-15, red in 0-7; higher bits
    // are ignored.
    static constexpr Color fromColorNumber(std::int64_t number) noexcept {
        return {static_cast<std::uint8_t>(number & 0xFF),
                static_cast<std::uint8_t>((number >> 8) & 0xFF),
                static_cast<std::uint8_t>((number >> 16) & 0xFF)};
    }
    constexpr std::int32_t toColorNumber() const noexcept {
        return red | (green << 8) | (blue << 16);
    }

    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color black{0, 0, 0};
inline constexpr Color white{255, 255, 255};

// A font style number: the weight (100 thin .. 400 normal .. 700 bold .. 900 black; 0
// counts as normal) plus 0x1000 for italic, 0x2000 for underline and 0x4000 for strike-out.
struct FontStyle {
    static constexpr int italicFlag = 0x1000;
    static constexpr int underlineFlag = 0x2000;
    static constexpr int strikeOutFlag = 0x4000;

    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    static constexpr FontStyle fromNumber(int number) noexcept {
        const int weight = number & 0x0FFF;
        return {weight == 0 ? 400 : weight, (number & italicFlag) != 0,
                (number & underlineFlag) != 0, (number & strikeOutFlag) != 0};
    }
    constexpr int toNumber() const noexcept {
        return weight | (italic ? italicFlag : 0) | (underline ? underlineFlag : 0) |
               (strikeOut ? strikeOutFlag : 0);
    }
    constexpr bool bold() const noexcept { return weight >= 600; }

    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// A font as a layout names it; the face is a Windows face name (see font_substitute.h for
// the family that prints in its place).
struct Font {
    std::string face = "Arial";
    int size = 10; // points
    Color color = black;
    FontStyle style{};

    friend bool operator==(const Font&, const Font&) = default;
};

// Horizontal alignment of a text in its control.
enum class Align { Left, Center, Right };

} // namespace rt::report
