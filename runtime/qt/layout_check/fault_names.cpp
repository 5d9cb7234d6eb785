/*
 * Formats the two pieces every layout check puts in its lines: a control's name, taken from its
 * state, and a rectangle's place and size in pixels.
 */
#include "runtime/qt/layout_check/fault_names.h"

#include "runtime/qt/control_view.h"
#include "runtime/qt/qt_text.h"

namespace rt::qt {

std::string nameOf(const ControlView& view) {
    const auto& state = view.state();
    // A control without an equate is named by its id, so id 7 gives "#7"; a non-empty text then
    // adds its first 40 characters in quotes.
    std::string name = state.equate.empty() ? "#" + std::to_string(state.id) : state.equate;
    if (!state.text.empty()) {
        name += " \"" + toQt(state.text).left(40).toStdString() + "\"";
    }
    return name;
}

std::string pixels(const QRect& r) {
    // QRect(10, 20, 80, 24) gives "10,20 80x24".
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

} // namespace rt::qt
