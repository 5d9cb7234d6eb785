/*
 * Gives the office classes the automation container of a window's OLE control, creating it on
 * first request, and routes automation errors from every container to exclamation message boxes.
 */
#include "services/office/window_ole_host.h"

#include "runtime/ui/message_box.h"

#include <memory>

namespace vomar::office {

rt::automation::OleContainer* WindowOleHost::oleContainer(std::int32_t control) {
    rt::ui::Control* found = window_.find(control);
    if (found == nullptr || found->kind() != rt::ui::ControlKind::Ole) {
        return nullptr;
    }
    // Attached only once per control, so later calls return the same container.
    if (!found->attachment()) {
        found->attach(std::make_shared<rt::automation::OleContainer>());
    }
    return static_cast<rt::automation::OleContainer*>(found->attachment().get());
}

void showAutomationErrorsInMessageBoxes() {
    rt::automation::OleContainer::setErrorReporter(
        [](const std::string& text) { rt::ui::message(text, "OLE", rt::ui::Icon::Exclamation); });
}

} // namespace vomar::office
