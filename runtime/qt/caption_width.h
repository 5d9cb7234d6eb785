#pragma once

// The width that a control's caption needs to show whole in the control's font: the text of a
// prompt, a button, a check box or a radio, with the room that the style gives around it (the
// indicator of a check box or radio, the margins of a button). The sizes of a window are
// designed for one font; another font can need more.

class QWidget;

namespace rt::qt {

// Pixels; 0 for a widget without a caption of one line (and for other kinds of widget).
int captionWidth(const QWidget& widget);

} // namespace rt::qt
