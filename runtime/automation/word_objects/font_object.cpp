/*
 * Reads and changes the character format of a span through named properties. Reads take the typing
 * format of a collapsed selection, otherwise the format at the span's start; writes check the
 * value and then go through change, which updates the selection's typing format and the span's
 * characters. Colour and colour index exclude each other: setting one resets the other.
 */
#include "runtime/automation/word_objects/font_object.h"

#include "runtime/core/text.h"

namespace rt::automation::word {

Value FontObject::get(const std::string& name, const Args&) {
    const CharFormat format = current();
    if (name == "name") {
        return Value(format.font);
    }
    if (name == "size") {
        return Value(format.size);
    }
    if (name == "bold") {
        return Value(format.bold);
    }
    if (name == "italic") {
        return Value(format.italic);
    }
    if (name == "underline") {
        return Value(format.underline);
    }
    if (name == "color") {
        return Value(static_cast<double>(format.colour));
    }
    if (name == "colorindex") {
        return Value(format.colourIndex);
    }
    unknown(name);
}

void FontObject::set(const std::string& name, const Args&, const Value& value) {
    if (name == "name") {
        const std::string font(rt::trim(value.toText()));
        if (font.empty()) {
            throw AutomationError("A font name is required");
        }
        change([&](CharFormat& format) { format.font = font; });
    } else if (name == "size") {
        const double size = value.toNumber();
        // Sizes outside 1 to 1638 throw before anything changes.
        if (size < 1 || size > 1638) {
            throw AutomationError("A font size lies between 1 and 1638");
        }
        change([&](CharFormat& format) { format.size = size; });
    } else if (name == "bold") {
        const bool bold = value.toBool();
        change([&](CharFormat& format) { format.bold = bold; });
    } else if (name == "italic") {
        const bool italic = value.toBool();
        change([&](CharFormat& format) { format.italic = italic; });
    } else if (name == "underline") {
        const long long underline = value.toInteger();
        if (underline < 0 || underline > 27) {
            throw AutomationError("Unknown underline " + std::to_string(underline));
        }
        change([&](CharFormat& format) { format.underline = static_cast<int>(underline); });
    } else if (name == "color") {
        const long long colour = value.toInteger();
        // Besides automaticColour, only values from 0 to 0xFFFFFF are accepted.
        if (colour != automaticColour && (colour < 0 || colour > 0xFFFFFF)) {
            throw AutomationError("Unknown colour " + std::to_string(colour));
        }
        // A colour resets the colour index to 0, and a colour index below resets the colour to
        // automaticColour, so only one of them is in force.
        change([&](CharFormat& format) {
            format.colour = colour;
            format.colourIndex = 0;
        });
    } else if (name == "colorindex") {
        const long long index = value.toInteger();
        if (index < 0 || index > 16) {
            throw AutomationError("Unknown colour index " + std::to_string(index));
        }
        change([&](CharFormat& format) {
            format.colourIndex = static_cast<int>(index);
            format.colour = automaticColour;
        });
    } else {
        unknown(name);
    }
}

Selection* FontObject::collapsedSelection() const {
    Selection& selection = span_.document->selections[static_cast<int>(span_.story)];
    // Only a selection with no extent counts; a range, or a selection covering text, gives null.
    return span_.isSelection && selection.collapsed() ? &selection : nullptr;
}

CharFormat FontObject::current() const {
    if (Selection* selection = collapsedSelection()) {
        return span_.document->formats.at(selection->format);
    }
    // A span of mixed formats reports the format of its first character.
    return span_.document->formats.at(span_.text().formatAt(span_.from(), 0));
}

} // namespace rt::automation::word
