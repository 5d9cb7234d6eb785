#pragma once

// How the layout checks name what they find: a control by its equate (or "#id") and the
// start of its text, a place in pixels ("x,y widthxheight").

#include <QRect>
#include <string>

namespace rt::qt {

class ControlView;

std::string nameOf(const ControlView& view);
std::string pixels(const QRect& r);

} // namespace rt::qt
