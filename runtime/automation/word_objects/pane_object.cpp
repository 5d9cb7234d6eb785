/*
 * The pane's one member, view, returns a new view object built on the shared application state.
 */
#include "runtime/automation/word_objects/pane_object.h"

#include "runtime/automation/word_objects/view_object.h"

namespace rt::automation::word {

Value PaneObject::get(const std::string& name, const Args&) {
    if (name == "view") {
        return Value(DispatchPtr(std::make_shared<ViewObject>(state_)));
    }
    unknown(name);
}

} // namespace rt::automation::word
