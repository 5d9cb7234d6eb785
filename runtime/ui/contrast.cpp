/*
 * Measures how readable a text colour is on a background. The ratio is built from each colour's
 * luminance, which is a weighted sum of its three linearized channels. White has luminance 1 and
 * black 0, so black on white gives (1 + 0.05) / (0 + 0.05) = 21.
 */
#include "runtime/ui/contrast.h"

#include <algorithm>
#include <cmath>

namespace rt::ui {

namespace {

double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Color color) {
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) +
           0.0722 * channel(color.blue());
}

} // namespace

double contrastRatio(Color text, Color background) {
    const double a = luminance(text);
    const double b = luminance(background);
    // Putting the larger luminance on top makes the ratio independent of argument order, so it
    // always lies in 1..21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool readsBetterAsFace(Color text) {
    // A none colour is never swapped. Otherwise, any colour below readableContrast against white
    // reads better as the face.
    return !text.isNone() && contrastRatio(text, colors::white) < readableContrast;
}

} // namespace rt::ui
