#pragma once

// What every screenshot tool does with vomar on the Qt backend: start the program in this
// process and log in with the default user, add example rows, wait for a window, and signal
// the picture script once everything waits for its user.

#include "runtime/core/thread.h"
#include "runtime/ui/program_registry.h"
#include "runtime/ui/user_driver.h"
#include "services/datamodel/datamodel_tables.h"
#include "tests/support/patience.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace screenshot {

using namespace std::chrono_literals;

inline bool waitForWindow(rt::ui::UserDriver& ui, std::string_view caption, bool open = true) {
    return ui.waitUntil([&] { return ui.findWindow(caption).has_value() == open; }, 20s);
}

// Starts vomar and logs in with the default user; false (and said why) when the frame does
// not follow.
inline bool logIn(rt::ui::UserDriver& ui) {
    rt::runMainProcedure(rt::ui::findProgram("vomar"), [] {});
    if (!waitForWindow(ui, "Ulaz u program")) {
        std::cerr << "no login window\n";
        return false;
    }
    ui.waitIdle(testsupport::patience);
    const auto login = ui.findWindow("Ulaz u program")->id;
    ui.type(login, ui.findControl(login, "?LOZ:KORIME"), "a");
    ui.type(login, ui.findControl(login, "?LOZ:LOZINKA"), "a");
    ui.press(login, ui.findPressable(login, "Ulaz"));
    if (!waitForWindow(ui, "Ulaz u program", false) || !waitForWindow(ui, "VUZ Solvara")) {
        std::cerr << "the login did not lead to the frame\n";
        return false;
    }
    ui.waitIdle(testsupport::patience);
    return true;
}

// Runs the statements (cp1250) on a thread of the program, with its connection.
inline void addRows(rt::ui::UserDriver& ui, std::vector<std::string> statements) {
    rt::startThread(
        [statements = std::move(statements)] {
            QXSELECT.open();
            for (const auto& statement : statements) {
                if (!QXSELECT.sql(statement)) {
                    std::cerr << "refused: " << statement << "\n";
                }
            }
        },
        25000);
    ui.waitIdle(testsupport::patience);
}

// Opens the report menu from the frame's toolbar and chooses its entries (texts in Windows-1250)
// one after the other in the tree; the menu's window, or none (and said why).
inline std::optional<rt::ui::WindowId> openReportMenu(rt::ui::UserDriver& ui,
                                                      const std::vector<std::string>& entries) {
    const auto frame = ui.findWindow("VUZ Solvara")->id;
    ui.press(frame, ui.findPressable(frame, "Ispis"));
    const std::string caption = "Meni izvje\x9Ataja"; // "Meni izvještaja" in Windows-1250
    if (!waitForWindow(ui, caption)) {
        std::cerr << "the report menu did not open\n";
        return std::nullopt;
    }
    ui.waitIdle(testsupport::patience);
    const auto menu = ui.findWindow(caption)->id;
    const int tree = ui.findControl(menu, "?List1");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int row = ui.findRow(menu, tree, entries[i]);
        if (row == 0) {
            std::cerr << "the report menu has no entry \"" << entries[i] << "\"\n";
            return std::nullopt;
        }
        ui.selectRow(menu, tree, row);
        if (i + 1 < entries.size()) {
            ui.key(menu, tree, 0, '+'); // a section opens as its expander opens it
        }
        ui.waitIdle(testsupport::patience);
    }
    return menu;
}

// Once every window waits: creates `ready`, then waits (at most a minute) for `done`.
inline void readyForThePicture(rt::ui::UserDriver& ui, const std::string& ready,
                               const std::string& done) {
    ui.waitIdle(testsupport::patience);
    std::this_thread::sleep_for(1s); // let the window system paint
    std::ofstream(ready) << "ready\n";
    for (int i = 0; i < 600 && !std::filesystem::exists(done); ++i) {
        std::this_thread::sleep_for(100ms);
    }
}

} // namespace screenshot
