// award_categories_screenshot READY DONE: runs vomar in this process on the Qt backend of the
// current display, logs in with the default user (which seeds the award categories), opens
// the award-category list from the toolbar and, once it shows its rows and waits for its
// user, creates the file READY; then waits (at most a minute) for the file DONE and ends.
//
// scripts/frame-screenshot takes the picture with this tool when VOMAR_SCREENSHOT_TOOL names
// it: scripts/frame-screenshot docs/screenshots/award-categories.png
#include "runtime/core/thread.h"
#include "runtime/qt/qt_host.h"
#include "runtime/ui/program_registry.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;

bool waitForWindow(rt::ui::UserDriver& ui, std::string_view caption, bool open) {
    return ui.waitUntil([&] { return ui.findWindow(caption).has_value() == open; }, 20s);
}

int showTheList(rt::ui::UserDriver& ui, const std::string& ready, const std::string& done) {
    rt::runMainProcedure(rt::ui::findProgram("vomar"), [] {});
    if (!waitForWindow(ui, "Ulaz u program", true)) {
        std::cerr << "no login window\n";
        return 1;
    }
    ui.waitIdle(10s);
    const auto login = ui.findWindow("Ulaz u program")->id;
    ui.type(login, ui.findControl(login, "?LOZ:KORIME"), "a");
    ui.type(login, ui.findControl(login, "?LOZ:LOZINKA"), "a");
    ui.press(login, ui.findPressable(login, "Ulaz"));
    if (!waitForWindow(ui, "Ulaz u program", false) || !waitForWindow(ui, "VUZ Solvara", true)) {
        std::cerr << "the login did not lead to the frame\n";
        return 1;
    }
    ui.waitIdle(10s);
    const auto frame = ui.findWindow("VUZ Solvara")->id;
    ui.press(frame, ui.findPressable(frame, "Kateg."));
    if (!waitForWindow(ui, "Kategorije priznanja", true)) {
        std::cerr << "the award-category list did not open\n";
        return 1;
    }
    ui.waitIdle(10s);
    const auto list = ui.findWindow("Kategorije priznanja")->id;
    ui.selectRow(list, ui.findControl(list, "list"), 3);
    ui.waitIdle(10s);
    std::this_thread::sleep_for(1s); // let the window system paint
    std::ofstream(ready) << "ready\n";
    for (int i = 0; i < 600 && !std::filesystem::exists(done); ++i) {
        std::this_thread::sleep_for(100ms);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: award_categories_screenshot READY DONE\n";
        return 2;
    }
    const std::string ready = argv[1];
    const std::string done = argv[2];
    int qtArgc = 1;
    return rt::qt::runWithUserDriver(
        qtArgc, argv, [&](rt::ui::UserDriver& ui) { return showTheList(ui, ready, done); });
}
