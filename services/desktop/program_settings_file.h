#pragma once

// Where the program keeps its own settings: the file "vomar.ini" in the working folder
// (GLO:MJESTORADA, else the current folder), section "VOMAR". What the keys mean:
// shell/program_settings.h, and services/desktop/kept_printer.h for the printer.

#include <string>
#include <string_view>

namespace shell {

inline constexpr std::string_view programSettingsFile = "vomar.ini";
inline constexpr std::string_view programSettingsSection = "VOMAR";

// The full name of the settings file in the working folder.
std::string programSettingsPath();

} // namespace shell
