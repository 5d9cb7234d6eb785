/*
 * Answers the names every application object shares from the shared ApplicationState, and passes
 * any other name to the derived application's getMember or setMember. Only lowercase names match
 * these branches.
 */
#include "runtime/automation/application_object.h"

namespace rt::automation {

ApplicationObject::ApplicationObject(std::shared_ptr<ApplicationState> application,
                                     std::string productName)
    : application_(std::move(application)), productName_(std::move(productName)) {}

Value ApplicationObject::get(const std::string& name, const Args& args) {
    // Quit is the one name still answered after quitting, and it calls closeAll again.
    if (name != "quit") {
        application_->requireRunning();
    }
    if (name == "application") {
        return Value(shared_from_this());
    }
    if (name == "version") {
        return Value("16.0");
    }
    if (name == "name") {
        return Value(productName_);
    }
    if (name == "visible") {
        return Value(application_->visible);
    }
    if (name == "displayalerts") {
        return Value(application_->displayAlerts);
    }
    if (name == "screenupdating") {
        return Value(application_->screenUpdating);
    }
    if (name == "windowstate") {
        return Value(application_->windowState);
    }
    if (name == "activate") {
        return Value(true);
    }
    if (name == "quit") {
        // Lets go of what the application holds before marking it quit; from then on every other
        // get or set throws the quit message.
        closeAll();
        application_->quit = true;
        return Value();
    }
    return getMember(name, args);
}

void ApplicationObject::set(const std::string& name, const Args& args, const Value& value) {
    application_->requireRunning();
    if (name == "visible") {
        application_->visible = value.toBool();
        // A visible application shows what it holds (a workbook or document opened or
        // saved, or anything changed since it was last shown).
        present();
    } else if (name == "displayalerts") {
        application_->displayAlerts = value.toBool();
    } else if (name == "screenupdating") {
        application_->screenUpdating = value.toBool();
    } else if (name == "windowstate") {
        // The derived application decides which window states exist; an unknown one throws and
        // leaves the stored state as it was.
        const long long windowState = value.toInteger();
        if (!isWindowState(windowState)) {
            throw AutomationError("Unknown window state " + std::to_string(windowState));
        }
        application_->windowState = static_cast<int>(windowState);
    } else {
        setMember(name, args, value);
    }
}

// Applications that set nothing beyond the common names reject any other name here.
void ApplicationObject::setMember(const std::string& name, const Args&, const Value&) {
    unknown(name);
}

} // namespace rt::automation
