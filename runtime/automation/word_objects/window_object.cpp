#include "runtime/automation/word_objects/window_object.h"

#include "runtime/automation/word_objects/document_object.h"
#include "runtime/automation/word_objects/pane_object.h"
#include "runtime/automation/word_objects/view_object.h"

namespace rt::automation::word {

void WindowObject::set(const std::string& name, const Args&, const Value& value) {
    if (name != "windowstate") {
        unknown(name);
    }
    state_->windowState = static_cast<int>(value.toInteger());
}

Value WindowObject::get(const std::string& name, const Args& args) {
    if (name == "activepane") {
        return Value(DispatchPtr(std::make_shared<PaneObject>(state_)));
    }
    if (name == "view") {
        return Value(DispatchPtr(std::make_shared<ViewObject>(state_)));
    }
    if (name == "windowstate") {
        return Value(state_->windowState);
    }
    if (name == "activate") {
        return Value(true);
    }
    if (name == "close") {
        DocumentObject(state_, state_->requireDocument()).close(args);
        return Value(true);
    }
    unknown(name);
}

} // namespace rt::automation::word
