/*
 * Keeps server factories by lowercased program identifier behind a mutex, and fills the standard
 * registry once with the spreadsheet and word processor servers.
 */
#include "runtime/automation/automation_server.h"

#include "runtime/automation/desktop_opener.h"
#include "runtime/automation/spreadsheet_server.h"
#include "runtime/automation/word_server.h"

namespace rt::automation {

void ServerRegistry::add(std::string_view programId, Factory factory) {
    std::lock_guard lock(mutex_);
    factories_[lowerAscii(programId)] = std::move(factory);
}

std::unique_ptr<AutomationServer> ServerRegistry::create(std::string_view programId) const {
    // The factory is copied out under the lock and called after the lock is released, so making a
    // server never holds the mutex.
    Factory factory;
    {
        std::lock_guard lock(mutex_);
        const auto found = factories_.find(lowerAscii(programId));
        if (found == factories_.end()) {
            return nullptr;
        }
        factory = found->second;
    }
    return factory();
}

ServerRegistry& ServerRegistry::standard() {
    static ServerRegistry registry;
    static std::once_flag filled;
    // call_once fills the static registry on first use only, even when several threads ask at
    // once.
    std::call_once(filled, [] {
        registry.add("Excel.Application",
                     [] { return std::make_unique<SpreadsheetServer>(openInOfficeSuite); });
        registry.add("Word.Application",
                     [] { return std::make_unique<WordServer>(openInOfficeSuite); });
    });
    return registry;
}

} // namespace rt::automation
