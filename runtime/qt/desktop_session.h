#pragma once

#include <string_view>

namespace rt::qt {

// The status with which a program ends when it finds no desktop to open its windows on.
inline constexpr int NoDesktopStatus = 3;

// Says on standard error, in plain words, that `program` needs a desktop session and how to
// run it on a machine without one, when nothing names a display or a platform (DISPLAY,
// WAYLAND_DISPLAY, QT_QPA_PLATFORM); false then, and the program ends with NoDesktopStatus.
bool desktopSessionFound(std::string_view program);

// While one lives, the toolkit's failure to open the display or its platform plugin (a fatal
// message, after which it would abort) ends the process with the same plain words and
// NoDesktopStatus instead. Nothing of the program has started then.
class DesktopStartGuard {
public:
    explicit DesktopStartGuard(std::string_view program);
    ~DesktopStartGuard();
    DesktopStartGuard(const DesktopStartGuard&) = delete;
    DesktopStartGuard& operator=(const DesktopStartGuard&) = delete;
};

} // namespace rt::qt
