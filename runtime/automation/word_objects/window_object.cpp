/*
 * Extends the generic application window with the word processor's pane and view objects and
 * passes any other name to the base class. Closing the window closes the active document through a
 * temporary DocumentObject, so it throws when no document is open.
 */
#include "runtime/automation/word_objects/window_object.h"

#include "runtime/automation/word_objects/document_object.h"
#include "runtime/automation/word_objects/pane_object.h"
#include "runtime/automation/word_objects/view_object.h"

namespace rt::automation::word {

void WindowObject::closeContent(const Args& args) {
    DocumentObject(state(), state()->requireDocument()).close(args);
}

Value WindowObject::getMore(const std::string& name, const Args& args) {
    if (name == "activepane") {
        return Value(DispatchPtr(std::make_shared<PaneObject>(state())));
    }
    if (name == "view") {
        return Value(DispatchPtr(std::make_shared<ViewObject>(state())));
    }
    return ApplicationWindow::getMore(name, args);
}

} // namespace rt::automation::word
