/*
 * Reads and writes the font of every cell in a range through the generic get and set names of
 * Dispatch. Reads take the font from the range's style(); writes check the value once and then
 * apply it to each style through the range's forEachStyle. Colour is held either as a palette
 * index or as an RGB value. Setting one clears the other, so a read of "color" uses the index
 * whenever it is non-zero.
 */
#include "runtime/automation/spreadsheet_objects/font_object.h"

#include "runtime/automation/spreadsheet_objects/range_object.h"
#include "runtime/core/text.h"

#include <cstdint>

namespace rt::automation::spreadsheet {

namespace {

// Maps indices 1 to 16 onto the table's entries; every other index, 17 to 56 included, gives 0.
std::uint32_t paletteBgr(int index) {
    static const std::uint32_t palette[] = {
        0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00,
        0x000080, 0x008000, 0x800000, 0x008080, 0x800080, 0x808000, 0xC0C0C0, 0x808080};
    return index >= 1 && index <= 16 ? palette[index - 1] : 0;
}

// Folds the accepted underline codes into the stored form: 0 and -4142 both store 0, 1 and -1 both
// store 2, and any other code is kept as given. Setting -1 stores 2, which reads back as 2.
int normalUnderline(long long value) {
    if (value == 0 || value == -4142) {
        return 0;
    }
    if (value == 1 || value == -1) {
        return 2;
    }
    return static_cast<int>(value);
}

} // namespace

Value FontObject::get(const std::string& name, const Args&) {
    const CellFont font = range_->style().font;
    if (name == "name") {
        return Value(font.name);
    }
    if (name == "size") {
        return Value(font.size);
    }
    if (name == "bold") {
        return Value(font.bold);
    }
    if (name == "italic") {
        return Value(font.italic);
    }
    if (name == "underline") {
        // A stored 0 reads back as -4142, so a value set as 0 or as -4142 reads as -4142.
        return Value(font.underline == 0 ? -4142 : font.underline);
    }
    if (name == "colorindex") {
        // Index 0 reads as -4105; it is stored after a write of -4105, -4142 or 0, and after any
        // "color" write.
        return Value(font.colorIndex == 0 ? -4105 : font.colorIndex);
    }
    if (name == "color") {
        return Value(
            static_cast<double>(font.colorIndex != 0 ? paletteBgr(font.colorIndex) : font.rgb));
    }
    unknown(name);
}

void FontObject::set(const std::string& name, const Args&, const Value& value) {
    if (name == "name") {
        // Blanks around the name are trimmed first, so a name made only of blanks is rejected.
        const std::string fontName(rt::trim(value.toText()));
        if (fontName.empty()) {
            throw AutomationError("A font name is required");
        }
        range_->forEachStyle([&](CellStyle& style) { style.font.name = fontName; });
    } else if (name == "size") {
        const double size = value.toNumber();
        if (size < 1 || size > 409) {
            throw AutomationError("A font size lies between 1 and 409");
        }
        range_->forEachStyle([&](CellStyle& style) { style.font.size = size; });
    } else if (name == "bold") {
        const bool bold = value.toBool();
        range_->forEachStyle([&](CellStyle& style) { style.font.bold = bold; });
    } else if (name == "italic") {
        const bool italic = value.toBool();
        range_->forEachStyle([&](CellStyle& style) { style.font.italic = italic; });
    } else if (name == "underline") {
        const int underline = normalUnderline(value.toInteger());
        range_->forEachStyle([&](CellStyle& style) { style.font.underline = underline; });
    } else if (name == "colorindex") {
        // -4105 and -4142 both clear the index; after that, 0 to 56 are accepted.
        long long index = value.toInteger();
        if (index == -4105 || index == -4142) {
            index = 0;
        }
        if (index < 0 || index > 56) {
            throw AutomationError("A colour index lies between 1 and 56");
        }
        // Clearing rgb here, and colorIndex in the "color" branch, keeps only one colour field set
        // at a time.
        range_->forEachStyle([&](CellStyle& style) {
            style.font.colorIndex = static_cast<int>(index);
            style.font.rgb = 0;
        });
    } else if (name == "color") {
        // Only the low 24 bits are kept: 0x1FF0000 stores 0xFF0000.
        const auto rgb = static_cast<std::uint32_t>(value.toInteger() & 0xFFFFFF);
        range_->forEachStyle([&](CellStyle& style) {
            style.font.rgb = rgb;
            style.font.colorIndex = 0;
        });
    } else {
        unknown(name);
    }
}

} // namespace rt::automation::spreadsheet
