#pragma once

// Programs known by name, so that a test harness can start a program inside its own process
// on the headless backend. A program registers the function that runs its first procedure
// (its MAIN); the function runs on a procedure thread and returns when the program's frame
// has closed.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::ui {

using ProgramEntry = std::function<void()>;

void registerProgram(std::string name, ProgramEntry entry);

// The entry of a registered program; an empty function when none has that name.
ProgramEntry findProgram(std::string_view name);

std::vector<std::string> programNames();

// Registers a program when a static object of this type is made:
//     static const rt::ui::ProgramRegistration registration("vomar", vomarMain);
struct ProgramRegistration {
    ProgramRegistration(std::string name, ProgramEntry entry) {
        registerProgram(std::move(name), std::move(entry));
    }
};

} // namespace rt::ui
