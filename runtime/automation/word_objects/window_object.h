#pragma once

// The word processor's active window: its state, pane and view, and closing its document.

#include "runtime/automation/application_window.h"
#include "runtime/automation/word_objects/span.h"

namespace rt::automation::word {

class WindowObject : public ApplicationWindow<StatePtr> {
public:
    using ApplicationWindow::ApplicationWindow;

protected:
    void closeContent(const Args& args) override;
    Value getMore(const std::string& name, const Args& args) override;
};

} // namespace rt::automation::word
