#pragma once

// The application's active window, as the spreadsheet and the word processor both have it: its
// state (normal, minimized, maximized) read and set, "Activate", and "Close", which closes the
// window's workbook or document. An application's own window adds what it has more.

#include "runtime/automation/dispatch.h"

#include <string>
#include <utility>

namespace rt::automation {

template <class StatePtr>
class ApplicationWindow : public Dispatch {
public:
    explicit ApplicationWindow(StatePtr state) : state_(std::move(state)) {}
    std::string_view typeName() const override { return "Window"; }

    Value get(const std::string& name, const Args& args) override {
        if (name == "close") {
            closeContent(args);
            return Value(true);
        }
        if (name == "activate") {
            return Value(true);
        }
        if (name == "windowstate") {
            return Value(state_->windowState);
        }
        return getMore(name, args);
    }

    void set(const std::string& name, const Args&, const Value& value) override {
        if (name != "windowstate") {
            unknown(name);
        }
        state_->windowState = static_cast<int>(value.toInteger());
    }

protected:
    const StatePtr& state() const { return state_; }
    // Closes the workbook or document that the window shows.
    virtual void closeContent(const Args& args) = 0;
    // A name that only this application's window has.
    virtual Value getMore(const std::string& name, const Args&) { unknown(name); }

private:
    StatePtr state_;
};

} // namespace rt::automation
