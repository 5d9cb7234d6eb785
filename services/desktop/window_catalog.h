#pragma once

// Windows and procedures that the frame and the login start by name. The program makes them
// known here, in one place (app/vomar_windows.cpp), so that the shell and the subsystems need
// none of each other's windows at link time:
//
//     registerWindow("KATPRIZNAJA", KATPRIZNAJA);
//
// The login's seeds are procedures of this catalog too: "DODAJPRAZNIKE" (the holidays of the
// current year), "DODAJKATEGORIJEPRIZNANJA" and "DODAJZUPANIJE".

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

using WindowProcedure = std::function<void()>;

void registerWindow(std::string name, WindowProcedure procedure);

// The procedure registered under `name`; an empty function when none is.
WindowProcedure findWindow(std::string_view name);

// The names of every registered window and procedure, in alphabetical order.
std::vector<std::string> registeredWindows();

// Starts the window `name` on a new thread with the stack size given (the caller does not
// wait). A window that is not built yet shows a message saying so, on the caller's thread.
void startWindow(std::string_view name, std::size_t stackSize);

// Starts the window `name` on a new thread when one is registered; false (nothing shown)
// when not.
bool startIfRegistered(std::string_view name, std::size_t stackSize);

// Runs the window `name` on the calling thread and waits until it returns; a window that is
// not built yet shows the same message.
void callWindow(std::string_view name);

// Runs the procedure `name` on the calling thread when one is registered; false when not.
bool runIfRegistered(std::string_view name);

// The text shown for a window that is not built yet.
std::string windowNotAvailableText(std::string_view name);

// A window's name kept as data until the window is started: a lookup's pick list, the form of
// a linked list. It is written out where it is given, WindowName{"NASELJA"}, so that every
// name the program may start can be found in its sources and checked against the catalogue.
struct WindowName {
    constexpr WindowName() = default;
    constexpr explicit WindowName(const char* text) : name(text) {}
    constexpr operator std::string_view() const { return name; } // NOLINT: a name is a text
    const char* name = "";
};

} // namespace shell
