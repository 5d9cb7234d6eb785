/*
 * Converts between the model's font record and QFont in both directions: toQFont lays only the
 * fields a spec sets over a base font, and fromQFont reads every field back, packing Qt's weight
 * and the italic, underline and strike-out flags into one style integer.
 */
#include "runtime/qt/qt_font.h"

#include "runtime/qt/qt_text.h"
#include "runtime/qtsupport/font_substitute.h"

namespace rt::qt {

namespace {

constexpr int weightMask = 0x0FFF;

} // namespace

QFont toQFont(const rt::ui::FontSpec& spec, const QFont& base) {
    QFont font = base;
    if (!spec.face.empty()) {
        font.setFamily(rt::qtsupport::substituteFontFamily(toQt(spec.face)));
    }
    if (spec.size > 0) {
        font.setPointSize(spec.size);
    }
    // A zero style leaves weight and all three flags as in base, but any nonzero style sets all
    // three flags, so a style carrying only a weight clears an italic base.
    if (spec.style != 0) {
        const int weight = spec.style & weightMask;
        if (weight != 0) {
            font.setWeight(rt::qtsupport::fontWeight(weight));
        }
        font.setItalic((spec.style & rt::ui::fontStyle::italic) != 0);
        font.setUnderline((spec.style & rt::ui::fontStyle::underline) != 0);
        font.setStrikeOut((spec.style & rt::ui::fontStyle::strikeout) != 0);
    }
    return font;
}

rt::ui::FontSpec fromQFont(const QFont& font, rt::ui::Color color) {
    rt::ui::FontSpec spec;
    spec.face = fromQt(font.family());
    spec.size = font.pointSize() > 0 ? font.pointSize() : static_cast<int>(font.pointSizeF() + 0.5);
    spec.color = color;
    int style = static_cast<int>(font.weight());
    if (font.italic()) {
        style |= rt::ui::fontStyle::italic;
    }
    if (font.underline()) {
        style |= rt::ui::fontStyle::underline;
    }
    if (font.strikeOut()) {
        style |= rt::ui::fontStyle::strikeout;
    }
    spec.style = style;
    return spec;
}

} // namespace rt::qt
