#pragma once

// The OLE container controls of a window, offered to the office classes: each control of kind
// OLE carries one automation container, made the first time a class asks for it and kept with
// the control for as long as the control lives.

#include "runtime/automation/ole_container_host.h"
#include "runtime/ui/window.h"

namespace vomar::office {

class WindowOleHost final : public rt::automation::OleContainerHost {
public:
    explicit WindowOleHost(rt::ui::Window& window) : window_(window) {}

    // nullptr when the window has no such control or the control is not an OLE container.
    rt::automation::OleContainer* oleContainer(std::int32_t control) override;

private:
    rt::ui::Window& window_;
};

// Automation errors of every container are shown to the user in a message box (while a
// container's reporting switch is on).
void showAutomationErrorsInMessageBoxes();

} // namespace vomar::office
