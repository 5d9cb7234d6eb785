#pragma once

// The view of an image control that shows a picture at a size of its own (the properties
// PictureWidth and PictureHeight, in window units) inside the control, with scroll bars
// when the control asks for them (HScroll, VScroll) and the picture is larger; without a
// size of its own the picture is stretched to the control. The picture is one of the
// process's picture store (runtime/ui/picture_store.h) or a file. A left click on it comes
// to the program as an alerted key when the control alerts the left mouse button.

#include "runtime/qt/control_views.h"

namespace rt::qt {

ControlViewPtr makePictureView(WindowView& window, const ControlState& state);

// Whether an image control is shown by a picture view rather than the plain image view.
bool wantsPictureView(const ControlState& state);

} // namespace rt::qt
