/*
 * Keeps program entries in a name-sorted map behind one mutex. Registering a name again replaces
 * its entry, and programNames lists the names in sorted order.
 */
#include "runtime/ui/program_registry.h"

#include <map>
#include <mutex>

namespace rt::ui {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, ProgramEntry, std::less<>> programs;
};

Registry& registry() {
    // Allocated and never destroyed, so calls made late in process shutdown still find a live
    // registry.
    static Registry& instance = *new Registry;
    return instance;
}

} // namespace

void registerProgram(std::string name, ProgramEntry entry) {
    auto& programs = registry();
    const std::lock_guard lock(programs.mutex);
    programs.programs[std::move(name)] = std::move(entry);
}

ProgramEntry findProgram(std::string_view name) {
    auto& programs = registry();
    const std::lock_guard lock(programs.mutex);
    const auto found = programs.programs.find(name);
    // Hands back a copy of the entry, so the caller runs it without the registry's lock held.
    return found == programs.programs.end() ? ProgramEntry{} : found->second;
}

std::vector<std::string> programNames() {
    auto& programs = registry();
    const std::lock_guard lock(programs.mutex);
    std::vector<std::string> names;
    for (const auto& [name, entry] : programs.programs) {
        names.push_back(name);
    }
    return names;
}

} // namespace rt::ui
