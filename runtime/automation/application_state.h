#pragma once

// What each of our applications keeps about itself, whatever it opens: its main window
// (shown, alerts, screen updating, window state) and whether it has quit.

#include "runtime/automation/value.h"

#include <string>
#include <utility>

namespace rt::automation {

struct ApplicationState {
    // `quitMessage`: the error of any use after Quit ("The word processor has quit").
    ApplicationState(std::string quitMessage, int normalWindowState)
        : windowState(normalWindowState), quitMessage_(std::move(quitMessage)) {}

    bool visible = false;
    bool displayAlerts = true;
    bool screenUpdating = true;
    int windowState;
    bool quit = false;

    // Throws once the application has quit.
    void requireRunning() const {
        if (quit) {
            throw AutomationError(quitMessage_);
        }
    }

private:
    std::string quitMessage_;
};

} // namespace rt::automation
