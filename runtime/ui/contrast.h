#pragma once

// How readable a text colour is on its background: the ratio of their relative luminances,
// from 1 (the same) to 21 (black on white), as the accessibility guidelines for the web
// measure it. Texts on controls need at least `readableContrast`.

#include "runtime/ui/geometry.h"

namespace rt::ui {

inline constexpr double readableContrast = 3.0;

double contrastRatio(Color text, Color background);

// A colour given to a control's text that reads too faintly on a light face (light yellow,
// light green) shows as the face instead, under black text: the colour stays, the text reads.
bool readsBetterAsFace(Color text);

} // namespace rt::ui
