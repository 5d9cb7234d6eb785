#pragma once

// A running automation server (an application such as our spreadsheet or word processor)
// and the registry of the servers that a container can create by program identifier.

#include "runtime/automation/dispatch.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace rt::automation {

class AutomationServer {
public:
    virtual ~AutomationServer() = default;

    // The application object: the head of every name the container evaluates.
    virtual DispatchPtr application() = 0;

    // Shows, in the desktop's office suite, what a visible application holds that the user
    // has not seen yet. Called when the program lets the application go (deactivate, or the
    // container's end) and whenever the program asks for it.
    virtual void presentDocuments() {}
};

class ServerRegistry {
public:
    using Factory = std::function<std::unique_ptr<AutomationServer>()>;

    // Registers (or replaces) the factory of a program identifier; identifiers compare
    // without regard to case.
    void add(std::string_view programId, Factory factory);

    // A new server for the identifier, or nullptr when none is registered.
    std::unique_ptr<AutomationServer> create(std::string_view programId) const;

    // "Excel.Application" and "Word.Application": our spreadsheet and word processor, which
    // open what they save in the desktop's office suite when they are visible.
    static ServerRegistry& standard();

private:
    mutable std::mutex mutex_;
    std::map<std::string, Factory> factories_;
};

} // namespace rt::automation
