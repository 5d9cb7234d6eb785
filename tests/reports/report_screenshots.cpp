// report_screenshots READY DONE MODE: runs vomar in this process on the Qt backend of the
// current display, logs in with the default user and opens the report menu from the toolbar;
// then, by MODE, shows
//   menu     the menu at the county settlements, whose criteria tab names a county;
//   view     the data view of the county list, unfolded;
//   donors   the data view of the donors by date of birth (three donors added), unfolded;
//   donors-preview  the preview of that list's column report;
//   preview  the preview of that list's column report;
// and once that window waits for its user creates the file READY, then waits (at most a
// minute) for the file DONE and ends.
//
//   VOMAR_SCREENSHOT_TOOL=build/tests/reports/report_screenshots
//       scripts/frame-screenshot docs/screenshots/report-menu.png menu
#include "runtime/core/cp1250.h"
#include "runtime/core/thread.h"
#include "runtime/qt/qt_host.h"
#include "runtime/ui/program_registry.h"
#include "tests/support/patience.h"
#include "tests/support/screenshot_session.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

bool waitForWindow(rt::ui::UserDriver& ui, std::string_view caption) {
    const bool shown = ui.waitUntil([&] { return ui.findWindow(caption).has_value(); }, 20s);
    ui.waitIdle(testsupport::patience);
    if (!shown) {
        std::cerr << "report_screenshots: no window " << caption << "\n";
    }
    return shown;
}

bool answer(rt::ui::UserDriver& ui, std::string_view text) {
    if (!ui.waitUntil([&] { return ui.findMessage(text).has_value(); }, 20s)) {
        return false;
    }
    ui.answerMessage("OK");
    ui.waitIdle(testsupport::patience);
    return true;
}

void choose(rt::ui::UserDriver& ui, rt::ui::WindowId window, std::string_view row) {
    const int list = ui.findControl(window, "?List1");
    ui.selectRow(window, list, ui.findRow(window, list, cp(row)));
    ui.waitIdle(testsupport::patience);
}

// Chooses a section of the tree and unfolds it ("+").
void unfold(rt::ui::UserDriver& ui, rt::ui::WindowId window, std::string_view section) {
    choose(ui, window, section);
    ui.key(window, ui.findControl(window, "?List1"), 0, '+');
    ui.waitIdle(testsupport::patience);
}

int show(rt::ui::UserDriver& ui, const std::string& mode) {
    rt::runMainProcedure(rt::ui::findProgram("vomar"), [] {});
    if (!waitForWindow(ui, "Ulaz u program")) {
        return 1;
    }
    const auto login = ui.findWindow("Ulaz u program")->id;
    ui.type(login, ui.findControl(login, "?LOZ:KORIME"), "a");
    ui.type(login, ui.findControl(login, "?LOZ:LOZINKA"), "a");
    ui.press(login, ui.findPressable(login, "Ulaz"));
    if (!waitForWindow(ui, "VUZ Solvara")) {
        return 1;
    }
    const auto frame = ui.findWindow("VUZ Solvara")->id;
    ui.press(frame, ui.findPressable(frame, "Ispis"));
    if (!waitForWindow(ui, cp("Meni izvještaja"))) {
        return 1;
    }
    const auto menu = ui.findWindow(cp("Meni izvještaja"))->id;
    if (mode == "donors" || mode == "donors-preview") {
        // The donors by date of birth of a new office, under the layout shipped for the list.
        screenshot::addRows(
            ui, {cp("INSERT INTO davatelji (id, prezime, ime, oib, datumr, spol, krvnagrupa, "
                    "aktivan, brojdarivanjado, brojdavanja, adresa, mjesto, telefon, mobitel) "
                    "VALUES (1, 'Horvat', 'Ana', '12345678903', 67277, 'Z', 'A+', 'A', 2, 1, "
                    "'Ilica 5', 'Zagreb', '01 4655 814', '091 234 5678'), (2, 'Kovačević', "
                    "'Ivan', '69403815878', 56647, 'M', '0-', 'A', 30, 12, 'Trg bana Jelačića 2', "
                    "'Zagreb', '', '098 765 4321'), (3, 'Šimić', 'Đurđa', NULL, 69054, 'Z', "
                    "'AB-', 'A', 0, 4, 'Ulica Đure Šporera 12', 'Rijeka', '', '')")});
        unfold(ui, menu, "Davatelji");
        choose(ui, menu, "Davatelji po datumu rođenja");
        ui.press(menu, ui.findPressable(menu, "Start ispisa"));
        if (!waitForWindow(ui, "Naziv Raporta")) {
            return 1;
        }
        const auto view = ui.findWindow("Naziv Raporta")->id;
        ui.press(view, ui.findControl(view, "?BUTTON1"));
        ui.waitIdle(testsupport::patience);
        if (mode == "donors-preview") {
            ui.press(view, ui.findControl(view, "?BUTTON1:2"));
            if (!waitForWindow(ui, "Pregled ispisa")) {
                return 1;
            }
        }
        return 0;
    }
    unfold(ui, menu, "Šifrarnici");
    if (mode == "menu") {
        choose(ui, menu, "Naselja županije");
        ui.type(menu, ui.findControl(menu, cp("Šifra županije")), "1");
        ui.waitIdle(testsupport::patience);
        return 0;
    }
    choose(ui, menu, "Županije");
    ui.press(menu, ui.findPressable(menu, "Start ispisa")); // under the shipped layout
    if (!waitForWindow(ui, "Naziv Raporta")) {
        return 1;
    }
    const auto view = ui.findWindow("Naziv Raporta")->id;
    ui.press(view, ui.findControl(view, "?BUTTON1"));
    ui.waitIdle(testsupport::patience);
    if (mode == "preview") {
        // Three columns set up in the layout editor, the second one totalled.
        ui.press(view, ui.findControl(view, "?BUTTON1:3"));
        if (!waitForWindow(ui, "Podesi prikaz podataka")) {
            return 1;
        }
        const auto editor = ui.findWindow("Podesi prikaz podataka")->id;
        const std::pair<const char*, const char*> fields[] = {
            {"?QXI:COLBROJ", "3"},           {"?QXI:COLNAZIV_1", "Rb."}, {"?QXI:COLSIRINA_1", "15"},
            {"?QXI:COLNAZIV_2", "Šifra"},    {"?QXI:COLSIRINA_2", "20"}, {"?QXI:COLPOZ_2", "R"},
            {"?QXI:COLNAZIV_3", "Županija"}, {"?QXI:COLSIRINA_3", "100"}};
        for (const auto& [field, value] : fields) {
            ui.type(editor, ui.findControl(editor, field), cp(value));
            ui.waitIdle(testsupport::patience);
        }
        ui.press(editor, ui.findControl(editor, "?QXI:COLSUM_2"));
        ui.press(editor, ui.findControl(editor, "?BUTTON1:3"));
        answer(ui, "Upisani podaci");
        ui.press(view, ui.findControl(view, "?BUTTON1:2"));
        if (!waitForWindow(ui, "Pregled ispisa")) {
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr
            << "usage: report_screenshots READY DONE menu|view|donors|donors-preview|preview\n";
        return 2;
    }
    const std::string ready = argv[1];
    const std::string done = argv[2];
    const std::string mode = argv[3];
    int qtArgc = 1;
    return rt::qt::runWithUserDriver(qtArgc, argv, [&](rt::ui::UserDriver& ui) {
        const int result = show(ui, mode);
        if (result != 0) {
            std::cerr << "report_screenshots: the windows did not open\n";
            return result;
        }
        std::this_thread::sleep_for(1s); // let the window system paint
        std::ofstream(ready) << "ready\n";
        for (int i = 0; i < 600 && !std::filesystem::exists(done); ++i) {
            std::this_thread::sleep_for(100ms);
        }
        return 0;
    });
}
