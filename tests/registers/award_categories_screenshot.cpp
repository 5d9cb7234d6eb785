// award_categories_screenshot READY DONE: runs vomar in this process on the Qt backend of the
// current display, logs in with the default user (which seeds the award categories), opens
// the award-category list from the toolbar and, once it shows its rows and waits for its
// user, creates the file READY; then waits (at most a minute) for the file DONE and ends.
//
// scripts/frame-screenshot takes the picture with this tool when VOMAR_SCREENSHOT_TOOL names
// it: scripts/frame-screenshot docs/screenshots/award-categories.png
#include "runtime/qt/qt_host.h"
#include "tests/support/patience.h"
#include "tests/support/screenshot_session.h"

#include <iostream>
#include <string>

namespace {

using namespace std::chrono_literals;

int showTheList(rt::ui::UserDriver& ui, const std::string& ready, const std::string& done) {
    if (!screenshot::logIn(ui)) {
        return 1;
    }
    const auto frame = ui.findWindow("VUZ Solvara")->id;
    ui.press(frame, ui.findPressable(frame, "Kateg."));
    if (!screenshot::waitForWindow(ui, "Kategorije priznanja")) {
        std::cerr << "the award-category list did not open\n";
        return 1;
    }
    ui.waitIdle(testsupport::patience);
    const auto list = ui.findWindow("Kategorije priznanja")->id;
    ui.selectRow(list, ui.findControl(list, "list"), 3);
    screenshot::readyForThePicture(ui, ready, done);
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
