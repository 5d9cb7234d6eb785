/*
 * Builds the Windows-1250 message shown when a control refuses typed text, trying explanations
 * from the most specific down. A date picture asks the shared date check, and a number picture
 * asks numberFault for a named fault. If neither names one but the picture still reads the text,
 * the value lies outside the field's range and the bound it passed is told. Otherwise a generic
 * line for the picture's kind is used. Lines are joined with "|", and the fixed words pass through
 * cp while the field name and the typed text are used as given.
 */
#include "runtime/ui/entry_refusal.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

#include <cstdint>

namespace rt::ui {

namespace {

// The fixed words are written as UTF-8 literals and must be converted for the cp1250 message.
std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// The prompt as a name: without "&", blanks and a closing ":".
std::string fieldName(std::string_view prompt) {
    // Every "&" is dropped, not just the first. A trim, one ":" removed, then another trim turns
    // "&Mb :" into "Mb".
    std::string name;
    for (const char c : prompt) {
        if (c != '&') {
            name += c;
        }
    }
    std::string_view trimmed = rt::trim(name);
    if (!trimmed.empty() && trimmed.back() == ':') {
        trimmed.remove_suffix(1);
    }
    return std::string(rt::trim(trimmed));
}

// "U polju "Mb"" (without a field: "Upisano").
std::string where(std::string_view field) {
    const std::string name = fieldName(field);
    // An empty name after cleaning gives the fieldless wording.
    return name.empty() ? cp("Upisano") : cp("U polju \"") + name + "\"";
}

// "U polju "Mb" nije broj: "MB1001"".
std::string firstLine(std::string_view field, std::string_view what, std::string_view typed) {
    // The typed text is shown trimmed.
    return where(field) + " " + cp(what) + ": \"" + std::string(rt::trim(typed)) + "\"";
}

// A number that the picture does not take, told with what the field takes instead.
std::string numberMessage(std::string_view field, std::string_view typed,
                          const NumberFaultOf& fault) {
    // Each fault gives the common first line plus a hint. fault.example and fault.largest are
    // appended as they come.
    switch (fault.fault) {
    case NumberFault::SignInside:
        return firstLine(field, "nije broj", typed) +
               cp("|Upišite samo znamenke, bez crtica u broju.");
    case NumberFault::NotWhole:
        return firstLine(field, "nije cijeli broj", typed) +
               cp("|Polje prima samo cijele brojeve.");
    case NumberFault::Separator:
        return firstLine(field, "nije broj", typed) + cp("|Upišite broj kao npr. ") +
               fault.example + ".";
    case NumberFault::Negative:
        return firstLine(field, "ne može biti negativan broj", typed) +
               cp("|Polje prima brojeve od 0 do ") + fault.largest + ".";
    case NumberFault::TooManyDigits:
        // For example, digits 7 and maxDigits 5 give "... ima previše znamenki: ..." followed by
        // "Upisano je 7 znamenki, polje ih prima najviše 5."
        return firstLine(field, "ima previše znamenki", typed) + cp("|Upisano je ") +
               std::to_string(fault.digits) + cp(" znamenki, polje ih prima najviše ") +
               std::to_string(fault.maxDigits) + ".";
    case NumberFault::TooBig:
        return firstLine(field, "broj je prevelik", typed) +
               cp("|Najveći broj koji polje prima je ") + fault.largest + ".";
    default:
        return firstLine(field, "nije broj", typed) + cp("|Upišite broj, bez slova.");
    }
}

// A number the picture reads but the field's type cannot hold, told with the bound it passed;
// empty when the number lies within `range`.
std::string beyondRangeMessage(std::string_view field, std::string_view typed,
                               std::string_view picture, const NumberRange& range) {
    const auto number = deformatNumber(typed, picture);
    // When the picture reads no number, the empty result lets the caller fall back to its generic
    // out-of-range line.
    if (!number) {
        return {};
    }
    // The bounds are compared against the whole number from truncatedToInt64, not against the
    // decimal value.
    const std::int64_t value = number->truncatedToInt64();
    if (value > range.highest) {
        return firstLine(field, "broj je prevelik", typed) +
               cp("|Najveći broj koji polje prima je ") + rt::numberText(range.highest) + ".";
    }
    if (value < range.lowest) {
        // A field whose lowest value is 0 is told as taking no negatives, with the full range 0 to
        // highest.
        if (range.lowest == 0) {
            return firstLine(field, "ne može biti negativan broj", typed) +
                   cp("|Polje prima brojeve od 0 do ") + rt::numberText(range.highest) + ".";
        }
        return firstLine(field, "broj je premalen", typed) +
               cp("|Najmanji broj koji polje prima je ") + rt::numberText(range.lowest) + ".";
    }
    return {};
}

} // namespace

std::string refusalMessage(std::string_view field, std::string_view typed, std::string_view picture,
                           rt::DateBound dates, std::optional<NumberRange> range) {
    const PictureKind kind = pictureKind(picture);
    // A text picture refuses nothing, so there is no message.
    if (kind == PictureKind::Text) {
        return {};
    }
    if (kind == PictureKind::Date) {
        // When the date check names no fault, the empty text falls through to the checks below.
        const std::string told =
            rt::dateRefusal(where(field), typed, checkDate(typed, picture, dates));
        if (!told.empty()) {
            return told;
        }
    }
    if (kind == PictureKind::Number) {
        // When numberFault names no fault, the code falls through to the range and generic
        // wording.
        const NumberFaultOf fault = numberFault(typed, picture);
        if (fault.fault != NumberFault::None) {
            return numberMessage(field, typed, fault);
        }
    }
    // The picture reads the text, so the refusal came from the field's range. Without a range, or
    // when the value lies within it, a generic out-of-range line is used.
    if (deformat(typed, picture)) {
        // The picture reads it: the value is beyond what the field holds.
        if (range) {
            if (std::string told = beyondRangeMessage(field, typed, picture, *range);
                !told.empty()) {
                return told;
            }
        }
        return firstLine(field, "broj je izvan dopuštenog raspona", typed);
    }
    switch (kind) {
    case PictureKind::Number:
        // The picture cannot read the number, yet no specific fault was found, so a
        // default-constructed fault gets numberMessage's generic wording.
        return numberMessage(field, typed, {});
    case PictureKind::Time:
        return firstLine(field, "nije vrijeme", typed) + cp("|Upišite sate i minute, npr. 09:30.");
    default:
        // Dates that no rule names, and every other kind, end here.
        return firstLine(field, "nije u propisanom obliku", typed);
    }
}

} // namespace rt::ui
