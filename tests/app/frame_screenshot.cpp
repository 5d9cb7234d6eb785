// vomar_frame_screenshot READY DONE [login]: runs vomar in this process on the Qt backend of
// the current display, logs in with the default user through the widgets, and once the frame
// waits for its user creates the file READY; then waits (at most a minute) for the file DONE
// and ends. With "login" it stops at the login window instead. scripts/frame-screenshot runs
// it under Xvfb and takes the picture in between.
#include "runtime/core/thread.h"
#include "runtime/qt/qt_host.h"
#include "runtime/ui/program_registry.h"
#include "tests/support/patience.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;

[[noreturn]] void showUntilDone(const std::string& ready, const std::string& done) {
    std::this_thread::sleep_for(1s); // let the window system paint
    std::ofstream(ready) << "ready\n";
    for (int i = 0; i < 600 && !std::filesystem::exists(done); ++i) {
        std::this_thread::sleep_for(100ms);
    }
    std::_Exit(0); // the program's windows are still open; nothing of it needs to end in order
}

int logInAndShow(rt::ui::UserDriver& ui, const std::string& ready, const std::string& done,
                 bool stopAtLogin) {
    rt::runMainProcedure(rt::ui::findProgram("vomar"), [] {});
    const auto loginUsable = [&] {
        const auto login = ui.findWindow("Ulaz u program");
        return login.has_value() && login->usable;
    };
    if (!ui.waitUntil(loginUsable, 20s)) {
        std::cerr << "no login window\n";
        return 1;
    }
    ui.waitIdle(testsupport::patience);
    if (stopAtLogin) {
        showUntilDone(ready, done);
    }
    const auto login = ui.findWindow("Ulaz u program")->id;
    ui.type(login, ui.findControl(login, "?LOZ:KORIME"), "a");
    ui.type(login, ui.findControl(login, "?LOZ:LOZINKA"), "a");
    ui.press(login, ui.findPressable(login, "Ulaz"));
    if (!ui.waitUntil([&] { return !ui.findWindow("Ulaz u program").has_value(); }, 20s)) {
        std::cerr << "the login did not close\n";
        return 1;
    }
    ui.waitIdle(testsupport::patience);
    showUntilDone(ready, done);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: vomar_frame_screenshot READY DONE [login]\n";
        return 2;
    }
    const std::string ready = argv[1];
    const std::string done = argv[2];
    const bool stopAtLogin = argc == 4 && std::string(argv[3]) == "login";
    int qtArgc = 1;
    return rt::qt::runWithUserDriver(qtArgc, argv, [&](rt::ui::UserDriver& ui) {
        return logInAndShow(ui, ready, done, stopAtLogin);
    });
}
