#pragma once

// The executable of a registered program (program_registry.h): the program on the Qt backend,
// or on the headless backend when the environment variable VOMAR_UI_BACKEND is "headless"
// (for smoke tests; nobody acts on its windows). The process ends when the program's first
// procedure returns.

#include <string_view>

namespace rt::qt {

int runRegisteredProgram(int& argc, char** argv, std::string_view name);

} // namespace rt::qt
