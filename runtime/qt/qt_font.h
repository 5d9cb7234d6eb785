#pragma once

// Fonts of the model (a Windows face, points, colour, weight and style flags) as Qt fonts,
// with the installed stand-ins for the Windows faces.

#include "runtime/ui/geometry.h"

#include <QFont>

namespace rt::qt {

// The font to show: what `spec` sets, the rest taken from `base` (the window's or the
// application's font).
QFont toQFont(const rt::ui::FontSpec& spec, const QFont& base);

// The model's font of a Qt font chosen by the user, with its colour.
rt::ui::FontSpec fromQFont(const QFont& font, rt::ui::Color color);

} // namespace rt::qt
