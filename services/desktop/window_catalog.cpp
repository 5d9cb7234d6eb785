/*
 * Keeps a process-wide map from window names to procedures, guarded by a mutex; registerWindow
 * fills it and the lookups copy from it. The start functions run a found procedure on a new
 * thread, the call functions on the caller's thread. The plain forms tell the person when the name
 * is missing, while the IfRegistered forms just return false.
 */
#include "services/desktop/window_catalog.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/thread.h"
#include "runtime/ui/message_box.h"

#include <map>
#include <mutex>
#include <vector>

namespace shell {

namespace {

struct Catalog {
    std::mutex mutex;
    std::map<std::string, WindowProcedure, std::less<>> procedures;
};

Catalog& catalog() {
    // A function-local static is built on first use, so registrations from other static
    // initializers find it ready.
    static Catalog instance;
    return instance;
}

} // namespace

void registerWindow(std::string name, WindowProcedure procedure) {
    Catalog& c = catalog();
    const std::lock_guard lock(c.mutex);
    // Registering a name again replaces its procedure.
    c.procedures[std::move(name)] = std::move(procedure);
}

WindowProcedure findWindow(std::string_view name) {
    Catalog& c = catalog();
    const std::lock_guard lock(c.mutex);
    const auto found = c.procedures.find(name);
    // Returns a copy, so the procedure runs after the lock is released and may itself register or
    // look up windows without deadlocking.
    return found == c.procedures.end() ? WindowProcedure() : found->second;
}

std::vector<std::string> registeredWindows() {
    Catalog& c = catalog();
    const std::lock_guard lock(c.mutex);
    std::vector<std::string> names;
    names.reserve(c.procedures.size());
    for (const auto& [name, procedure] : c.procedures) {
        names.push_back(name);
    }
    return names;
}

std::string windowNotAvailableText(std::string_view name) {
    return rt::utf8ToCp1250("Prozor " + std::string(name) + " još nije dostupan.");
}

void startWindow(std::string_view name, std::size_t stackSize) {
    if (auto procedure = findWindow(name)) {
        rt::startThread(std::move(procedure), stackSize);
    } else {
        rt::ui::message(windowNotAvailableText(name), "Obavijest", rt::ui::Icon::Information);
    }
}

bool startIfRegistered(std::string_view name, std::size_t stackSize) {
    if (auto procedure = findWindow(name)) {
        rt::startThread(std::move(procedure), stackSize);
        return true;
    }
    return false;
}

void callWindow(std::string_view name) {
    if (auto procedure = findWindow(name)) {
        procedure();
    } else {
        rt::ui::message(windowNotAvailableText(name), "Obavijest", rt::ui::Icon::Information);
    }
}

bool runIfRegistered(std::string_view name) {
    if (auto procedure = findWindow(name)) {
        procedure();
        return true;
    }
    return false;
}

} // namespace shell
