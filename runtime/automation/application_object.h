#pragma once

// What the application objects of our spreadsheet and word processor answer alike: the
// application itself, its name and version, the main window's Visible, DisplayAlerts,
// ScreenUpdating and WindowState, Activate, and Quit, after which every other use is an
// error. An application answers the rest of its names in getMember and setMember.

#include "runtime/automation/application_state.h"
#include "runtime/automation/dispatch.h"

#include <memory>
#include <string>

namespace rt::automation {

class ApplicationObject : public Dispatch {
public:
    std::string_view typeName() const final { return "Application"; }
    Value get(const std::string& name, const Args& args) final;
    void set(const std::string& name, const Args& args, const Value& value) final;

protected:
    // `productName`: what Name answers ("Microsoft Word").
    ApplicationObject(std::shared_ptr<ApplicationState> application, std::string productName);

    virtual Value getMember(const std::string& name, const Args& args) = 0;
    // Unknown names unless the application writes more than the common ones.
    virtual void setMember(const std::string& name, const Args& args, const Value& value);
    virtual bool isWindowState(long long value) const = 0;
    // Shows what the application holds (a visible application shows it).
    virtual void present() = 0;
    // Lets go of everything the application holds, on Quit.
    virtual void closeAll() = 0;

private:
    std::shared_ptr<ApplicationState> application_;
    std::string productName_;
};

} // namespace rt::automation
