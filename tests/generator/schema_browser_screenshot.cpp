// schema_browser_screenshot READY DONE: runs tabgrif in this process on the Qt backend of the
// current display, in a folder prepared by scripts/prepare-workdir (its mysql_server.ini
// names the database). It writes setup_app.inc as the tabgrif scenario does, dumps and
// parses the schema, selects the donors' table and marks three of its columns; once the
// window waits for its user it creates the file READY, then waits (at most a minute) for the
// file DONE and ends.
//
//   VOMAR_SCREENSHOT_TOOL=build/tests/generator/schema_browser_screenshot
//   scripts/frame-screenshot docs/screenshots/schema-browser.png   (with that variable set)
#include "runtime/core/cp1250.h"
#include "runtime/core/thread.h"
#include "runtime/qt/qt_host.h"
#include "runtime/ui/program_registry.h"
#include "services/desktop/ini_file.h"
#include "tests/support/patience.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The setup_app.inc block of the scenario with its variables filled in.
bool writeSetup() {
    std::ifstream scenario(TABGRIF_SCENARIO);
    std::ofstream setup("setup_app.inc", std::ios::binary);
    const std::string database = shell::readIniValue("mysql_server.ini", "MYSQL", "K:Baza");
    bool inside = false;
    std::string line;
    while (std::getline(scenario, line)) {
        if (line == "file setup_app.inc") {
            inside = true;
            continue;
        }
        if (inside && line == "end") {
            return true;
        }
        if (!inside) {
            continue;
        }
        line = std::regex_replace(line, std::regex("@DUMP_TOOL@"), "/usr/bin");
        line = std::regex_replace(line, std::regex("\\$\\{DATABASE\\}"), database);
        for (const char* name :
             {"VOMAR_ODBC_DSN", "VOMAR_DB_USER", "VOMAR_DB_PASSWORD", "VOMAR_DB_PORT"}) {
            const char* value = std::getenv(name);
            line = std::regex_replace(line, std::regex("\\$\\{" + std::string(name) + "\\}"),
                                      value != nullptr ? value : "");
        }
        setup << rt::utf8ToCp1250(line) << "\r\n";
    }
    return false;
}

bool waitFor(rt::ui::UserDriver& ui, std::string_view caption) {
    return ui.waitUntil([&] { return ui.findWindow(caption).has_value(); }, 20s);
}

void answer(rt::ui::UserDriver& ui, std::string_view text) {
    ui.waitUntil([&] { return ui.findMessage(text).has_value(); }, 60s);
    ui.answerMessage("OK", ui.findMessage(text)->id);
    ui.waitIdle(testsupport::patience);
}

int showTheBrowser(rt::ui::UserDriver& ui, const std::string& ready, const std::string& done) {
    rt::runMainProcedure(rt::ui::findProgram("tabgrif"), [] {});
    if (!waitFor(ui, "QX Generator")) {
        std::cerr << "no schema browser\n";
        return 1;
    }
    ui.waitIdle(testsupport::patience);
    const auto browser = ui.findWindow("QX Generator")->id;
    ui.press(browser, ui.findControl(browser, "?BUTTON7"));
    ui.waitIdle(60s);
    ui.press(browser, ui.findControl(browser, "?BUTTON7:3"));
    answer(ui, "Ukupno");
    const int tables = ui.findControl(browser, "?BROWSE:1");
    ui.selectRow(browser, tables, ui.findRow(browser, tables, "davatelji"));
    ui.waitIdle(testsupport::patience);
    ui.press(browser, ui.findControl(browser, "?BUTTON14"));
    ui.waitIdle(testsupport::patience);
    const int columns = ui.findControl(browser, "?LIST");
    for (const char* column : {"|prezime|", "|ime|", "|oib|"}) {
        ui.selectRow(browser, columns, ui.findRow(browser, columns, column));
        ui.waitIdle(testsupport::patience);
        ui.press(browser, ui.findControl(browser, "?BUTTON14:2"));
        ui.waitIdle(testsupport::patience);
    }
    ui.selectRow(browser, columns, ui.findRow(browser, columns, "|oib|"));
    ui.waitIdle(testsupport::patience);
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
        std::cerr << "usage: schema_browser_screenshot READY DONE\n";
        return 2;
    }
    if (!writeSetup()) {
        std::cerr << "no setup block in " << TABGRIF_SCENARIO << "\n";
        return 1;
    }
    const std::string ready = argv[1];
    const std::string done = argv[2];
    int qtArgc = 1;
    return rt::qt::runWithUserDriver(
        qtArgc, argv, [&](rt::ui::UserDriver& ui) { return showTheBrowser(ui, ready, done); });
}
