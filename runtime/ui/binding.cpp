/*
 * Converts between a bound variable's value and the text a control shows, with or without a
 * picture. The read functions are what a binding's store calls. Each one either fills its
 * out-parameter and returns true, or returns false and leaves it untouched. With a picture, the
 * text must deformat and also pass numberFault. Without one, the text is read directly.
 */
#include "runtime/ui/binding.h"

namespace rt::ui {

namespace {

// A number picture takes a typed number only as typed and when it can show it
// (numberFault).
bool takesNumber(std::string_view text, std::string_view picture) {
    // Only a NumberFault::None result accepts the text.
    return numberFault(text, picture).fault == NumberFault::None;
}

} // namespace

bool readInteger(std::string_view text, std::string_view picture, long long& value) {
    if (picture.empty()) {
        // A blank or all-space entry with no picture reads as zero, so clearing a field is never
        // refused.
        if (rt::trim(text).empty()) {
            value = 0;
            return true;
        }
        // Non-numeric text is refused before conversion, so numberFromText only ever sees text
        // that isNumeric accepts.
        if (!rt::isNumeric(text)) {
            return false;
        }
        value = numberFromText(text).truncatedToInt64();
        return true;
    }
    const auto number = deformatNumber(text, picture);
    // Both checks must pass: the text has to deformat, and numberFault has to find no fault for
    // this text and picture.
    if (!number || !takesNumber(text, picture)) {
        return false;
    }
    value = number->truncatedToInt64();
    return true;
}

bool readDecimal(std::string_view text, std::string_view picture, int scale, Decimal& value) {
    if (picture.empty()) {
        if (rt::trim(text).empty()) {
            value = Decimal::fromUnits(0, scale);
            return true;
        }
        // Without a picture, Decimal::parse decides what is valid; an empty result means a
        // refusal.
        const auto number = Decimal::parse(text);
        if (!number) {
            return false;
        }
        // Whatever number of places was typed, the stored value is rescaled to the variable's own
        // scale.
        value = number->rescaled(scale);
        return true;
    }
    const auto number = deformatNumber(text, picture);
    if (!number || !takesNumber(text, picture)) {
        return false;
    }
    value = number->rescaled(scale);
    return true;
}

std::string showText(std::string_view text, std::string_view picture) {
    return picture.empty() ? std::string(text) : rt::format(text, picture);
}

bool readText(std::string_view text, std::string_view picture, std::string& value) {
    if (picture.empty()) {
        value = std::string(text);
        return true;
    }
    // On failure the out-parameter keeps its old content.
    auto read = deformat(text, picture);
    if (!read) {
        return false;
    }
    value = std::move(*read);
    return true;
}

} // namespace rt::ui
