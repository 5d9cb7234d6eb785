/*
 * Reads single items out of attribute descriptor texts, splits a text into the global GLO_EXPLODE
 * array, and converts millimetres to thousandths of an inch with the one factor 39.37 shared by
 * OPISZAHTJEVA and thousandthsOf.
 */
#include "correspondence/attribute_descriptor.h"

#include "runtime/core/text.h"
#include "services/datamodel/datamodel_files.h"

#include <algorithm>

namespace {

constexpr std::size_t windowLength = 400;
constexpr std::size_t valueLength = 1024;

// Built once on first use, so every conversion multiplies by the same decimal.
const rt::Decimal& thousandthsPerMillimetre() {
    static const rt::Decimal factor = rt::Decimal::fromUnits(3937, 2);
    return factor;
}

bool isMillimetreKey(std::string_view key) {
    return key == "PX1" || key == "PY1" || key == "PX2" || key == "PY2" || key == "DEBLJINA";
}

} // namespace

std::string OPISZAHTJEVA(std::string_view key, std::string_view descriptor) {
    const std::string_view name = rt::clip(key);
    const std::string_view text = rt::clip(descriptor);
    std::string value;
    const std::string wanted = std::string(name) + "[";
    // Only a non-empty key is searched. Example: key "FONTSIZE" in "AT[10,20] FONTSIZE[10]" gives
    // "10".
    if (const std::size_t at = text.find(wanted); !name.empty() && at != std::string_view::npos) {
        const std::string_view window = rt::clip(text.substr(at, windowLength));
        const std::string_view rest = window.substr(wanted.size());
        const std::size_t close = rest.find(']');
        value = std::string(close == std::string_view::npos ? rest : rest.substr(0, close));
    }
    // Defaults apply only to a value that came out empty, whether the item is missing or written
    // "KEY[]". A millimetre key converts even an empty value, which reads as 0, so "PX1[10]" gives
    // 393.7.
    if (name == "TYPEFACE" && value.empty()) {
        value = "Arial CE";
    } else if (name == "FONTSIZE" && value.empty()) {
        value = "9";
    } else if (name == "FONTCOLOR" && value.empty()) {
        value = "Color:Black";
    } else if (isMillimetreKey(name)) {
        value = (correspondence::descriptorNumber(value) * thousandthsPerMillimetre()).toString();
    }
    if (value.size() > valueLength) {
        value.resize(valueLength);
    }
    return value;
}

void QXEXPLODE(std::string_view text, std::string_view delimiter) {
    for (auto& element : GLO_EXPLODE) {
        element.clear();
    }
    const std::string_view mark = rt::clip(delimiter);
    if (text.empty()) {
        return;
    }
    if (mark.empty()) {
        GLO_EXPLODE[0] = text;
        return;
    }
    std::size_t element = 0;
    std::size_t from = 0;
    // Only the delimiter's first character splits: "a;;b" with ";" gives "a", "" and "b", and a
    // trailing delimiter adds one empty last part.
    while (element < GLO_EXPLODE.size()) {
        const std::size_t next = text.find(mark.front(), from);
        GLO_EXPLODE[element++] = text.substr(
            from, next == std::string_view::npos ? std::string_view::npos : next - from);
        if (next == std::string_view::npos) {
            return;
        }
        from = next + 1;
    }
}

namespace correspondence {

int thousandthsOf(const rt::Decimal& millimetres) {
    return static_cast<int>((millimetres * thousandthsPerMillimetre()).roundedToInt64());
}

rt::Decimal descriptorNumber(std::string_view text) {
    return rt::numberFromText(rt::trim(text));
}

} // namespace correspondence
