#pragma once

// Colours: the model writes them as Windows does, 0x00BBGGRR (red in the low byte). Every
// conversion to and from Qt goes through these two functions.

#include "runtime/ui/geometry.h"

#include <QColor>
#include <optional>

namespace rt::qt {

// The Qt colour of a model colour; no value for "none" (the widget keeps its own).
std::optional<QColor> toQColor(rt::ui::Color color);

// The model colour of a Qt colour; an invalid colour gives "none".
rt::ui::Color fromQColor(const QColor& color);

} // namespace rt::qt
