#include "runtime/ui/entry_refusal.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace rt::ui {

namespace {

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// The prompt as a name: without "&", blanks and a closing ":".
std::string fieldName(std::string_view prompt) {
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

// "U polju "Mb" nije broj: "MB1001"" (without a field: "Upisano nije broj: ...").
std::string firstLine(std::string_view field, std::string_view what, std::string_view typed) {
    const std::string name = fieldName(field);
    const std::string where = name.empty() ? cp("Upisano") : cp("U polju \"") + name + "\"";
    return where + " " + cp(what) + ": \"" + std::string(rt::trim(typed)) + "\"";
}

std::string twoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// What is wrong with a date that was read as numbers but does not exist.
std::string dateHint(std::string_view typed, std::string_view picture) {
    const DateFaultOf fault = dateFault(typed, picture);
    switch (fault.fault) {
    case DateFault::Year:
        return cp("Godina ") + std::to_string(fault.year) + cp(" nije između 1801 i 9999.");
    case DateFault::Month:
        return cp("Mjesec ") + std::to_string(fault.month) + cp(" ne postoji.");
    case DateFault::Day:
        return cp("Mjesec ") + twoDigits(fault.month) + "." + std::to_string(fault.year) +
               cp(" ima ") + std::to_string(daysInMonth(fault.month, fault.year)) +
               cp(" dana, ne ") + std::to_string(fault.day) + ".";
    default: {
        const std::string example =
            std::string(rt::trim(rt::formatInteger(dayNumberOf(1990, 3, 15), picture)));
        return cp("Upišite dan, mjesec i godinu, npr. ") + example + ".";
    }
    }
}

} // namespace

std::string refusalMessage(std::string_view field, std::string_view typed,
                           std::string_view picture) {
    const PictureKind kind = pictureKind(picture);
    if (kind == PictureKind::Text) {
        return {};
    }
    if (deformat(typed, picture)) {
        // The picture reads it: the value is beyond what the field holds.
        return firstLine(field, "broj je izvan dopuštenog raspona", typed);
    }
    switch (kind) {
    case PictureKind::Number:
        return firstLine(field, "nije broj", typed) + cp("|Upišite broj, bez slova.");
    case PictureKind::Date:
        return firstLine(field, "nije datum", typed) + "|" + dateHint(typed, picture);
    case PictureKind::Time:
        return firstLine(field, "nije vrijeme", typed) + cp("|Upišite sate i minute, npr. 09:30.");
    default:
        return firstLine(field, "nije u propisanom obliku", typed);
    }
}

} // namespace rt::ui
