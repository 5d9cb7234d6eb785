// register_screenshot READY DONE WINDOW: runs vomar in this process on the Qt backend of the
// current display, logs in with the default user, fills a few rows of example data and opens
// one register window:
//   settlements  the settlement list, from the frame's pop-up "Mjesta";
//   site-form    the form of a donation site, changing one from the list "Davališta".
// Once the window shows and waits for its user it creates the file READY, then waits (at most
// a minute) for the file DONE and ends.
//
//   export VOMAR_SCREENSHOT_TOOL=build/tests/registers/register_screenshot
//   scripts/frame-screenshot docs/screenshots/settlements.png settlements
#include "runtime/core/thread.h"
#include "runtime/qt/qt_host.h"
#include "runtime/ui/program_registry.h"
#include "shell/services/datamodel_tables.h"
#include "tests/support/cp.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::vector<std::string> exampleRows = {
    "INSERT INTO opcine VALUES (1, 'Zabok'), (2, 'Bedekovčina'), (3, 'Grad Zagreb'), "
    "(4, 'Samobor')",
    "INSERT INTO naselja VALUES "
    "(1, 'Zabok', '49210', 1, 'Zabok', 2, 'Krapinsko-zagorska'), "
    "(2, 'Bračak', '49210', 1, 'Zabok', 2, 'Krapinsko-zagorska'), "
    "(3, 'Bedekovčina', '49221', 2, 'Bedekovčina', 2, 'Krapinsko-zagorska'), "
    "(4, 'Poznanovec', '49221', 2, 'Bedekovčina', 2, 'Krapinsko-zagorska'), "
    "(5, 'Zagreb', '10000', 3, 'Grad Zagreb', 21, 'Grad Zagreb'), "
    "(6, 'Samobor', '10430', 4, 'Samobor', 1, 'Zagrebačka'), "
    "(7, 'Sveta Nedelja', '10431', 4, 'Samobor', 1, 'Zagrebačka'), "
    "(8, 'Čučerje', '10360', 3, 'Grad Zagreb', 21, 'Grad Zagreb'), "
    "(9, 'Šestine', '10000', 3, 'Grad Zagreb', 21, 'Grad Zagreb')",
    "INSERT INTO davalista (id, naziv, adresa, mjesto, opis) VALUES "
    "(1, 'Zavod za transfuzijsku medicinu', 'Petrova 3', 'Zagreb', 'Stalno mjesto davanja'), "
    "(2, 'Dom zdravlja Zabok', 'Bračak 8', 'Zabok', 'Akcije četvrtkom')",
};

bool waitForWindow(rt::ui::UserDriver& ui, std::string_view caption, bool open) {
    return ui.waitUntil([&] { return ui.findWindow(caption).has_value() == open; }, 20s);
}

int show(rt::ui::UserDriver& ui, const std::string& ready, const std::string& done,
         const std::string& which) {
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
    rt::startThread(
        [] {
            QXSELECT.open();
            for (const auto& statement : exampleRows) {
                QXSELECT.sql(cp(statement));
            }
        },
        25000);
    ui.waitIdle(10s);
    const auto frame = ui.findWindow("VUZ Solvara")->id;
    std::string caption;
    if (which == "settlements") {
        ui.press(frame, ui.findPressable(frame, "Mjesta"));
        ui.waitIdle(10s);
        ui.choosePopup(cp("Naselja"));
        caption = "Pregled datoteke: Naselja";
        if (!waitForWindow(ui, caption, true)) {
            std::cerr << "the settlement list did not open\n";
            return 1;
        }
        ui.waitIdle(10s);
        const auto list = ui.findWindow(caption)->id;
        ui.selectRow(list, ui.findControl(list, "list"), 3);
    } else if (which == "site-form") {
        ui.press(frame, ui.findPressable(frame, cp("Davališta")));
        if (!waitForWindow(ui, "Mjesta davanja", true)) {
            std::cerr << "the donation-site list did not open\n";
            return 1;
        }
        ui.waitIdle(10s);
        const auto list = ui.findWindow("Mjesta davanja")->id;
        ui.selectRow(list, ui.findControl(list, "list"), 2);
        ui.waitIdle(10s);
        ui.press(list, ui.findPressable(list, "&Promjena"));
        if (!waitForWindow(ui, "Promjena", true)) {
            std::cerr << "the donation-site form did not open\n";
            return 1;
        }
    } else {
        std::cerr << "unknown window " << which << "\n";
        return 2;
    }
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
    if (argc != 4) {
        std::cerr << "usage: register_screenshot READY DONE settlements|site-form\n";
        return 2;
    }
    const std::string ready = argv[1];
    const std::string done = argv[2];
    const std::string which = argv[3];
    int qtArgc = 1;
    return rt::qt::runWithUserDriver(
        qtArgc, argv, [&](rt::ui::UserDriver& ui) { return show(ui, ready, done, which); });
}
