/*
 * Converts between model colours and QColor: the model's "none" becomes no value, an invalid
 * QColor becomes "none", and red, green and blue pass through unchanged.
 */
#include "runtime/qt/qt_color.h"

namespace rt::qt {

std::optional<QColor> toQColor(rt::ui::Color color) {
    if (color.isNone()) {
        return std::nullopt;
    }
    return QColor(color.red(), color.green(), color.blue());
}

rt::ui::Color fromQColor(const QColor& color) {
    if (!color.isValid()) {
        return rt::ui::Color::none();
    }
    return rt::ui::Color::rgb(color.red(), color.green(), color.blue());
}

} // namespace rt::qt
