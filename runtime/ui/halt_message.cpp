#include "runtime/ui/halt_message.h"

#include "runtime/core/halt.h"
#include "runtime/ui/message_box.h"

namespace rt::ui {

// Registers a handler that shows a halting program's final text in a message box with a stop icon
// and an OK button.
void showHaltMessagesInMessageBox() {
    rt::setHaltMessageHandler(
        [](const std::string& text) { message(text, "", Icon::Stop, button::ok); });
}

} // namespace rt::ui
