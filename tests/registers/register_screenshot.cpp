// register_screenshot READY DONE WINDOW: runs vomar in this process on the Qt backend of the
// current display, logs in with the default user, fills a few rows of example data and opens
// one register window:
//   settlements  the settlement list, from the frame's pop-up "Mjesta";
//   site-form    the form of a donation site, changing one from the list "Davališta";
//   donors       the donor register, each row in the colour of the datum it lacks;
//   donor-form   the form of a donor, changing one from the donor register;
//   new-donor    the form of a new donor, before its save, from the donor register.
// Once the window shows and waits for its user it creates the file READY, then waits (at most
// a minute) for the file DONE and ends.
//
//   export VOMAR_SCREENSHOT_TOOL=build/tests/registers/register_screenshot
//   scripts/frame-screenshot docs/screenshots/settlements.png settlements
#include "runtime/core/thread.h"
#include "runtime/qt/qt_host.h"
#include "runtime/ui/program_registry.h"
#include "services/datamodel/datamodel_tables.h"
#include "tests/support/cp.h"
#include "tests/support/patience.h"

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
    "INSERT INTO organizacije (id, naziv, mjesto) VALUES (1, 'Pliva', 'Zagreb'), "
    "(2, 'Hrvatska pošta', 'Zabok')",
    "INSERT INTO davatelji (id, prezime, ime, spol, krvnagrupa, datumr, aktivan, "
    "id_prebivalista, mjesto, adresa, zabranadarivanjado, datzaddarivanja, brojdarivanjado, "
    "brojdavanja, id_organizacije, nazivorganizacije, mjestoorganizacije, oib, mobitel) VALUES "
    "(1, 'Horvat', 'Ana', 'Z', 'A+', 80000, 'A', 5, 'Zagreb', 'Ilica 12', 81000, 80880, 12, 3, "
    "1, 'Pliva', 'Zagreb', 1234567896, '091 234 5678'), "
    "(2, 'Kovač', 'Ivan', 'M', '0+', 0, 'A', 1, 'Zabok', 'Matije Gupca 3', 81000, 80880, 4, 1, "
    "0, '', '', NULL, ''), "
    "(3, 'Kovačević', 'Marko', 'M', '', 72001, 'A', 3, 'Bedekovčina', 'Trg 1', 81000, 80880, "
    "2, 1, 2, 'Hrvatska pošta', 'Zabok', NULL, ''), "
    "(4, 'Babić', 'Iva', 'Z', 'AB+', 74002, '', 2, 'Bračak', 'Bračak 44', 81000, 80880, 2, 1, "
    "0, '', '', NULL, ''), "
    "(5, 'Novak', 'Petra', 'Z', 'AB-', 76003, 'A', 0, '', '', 81000, 80880, 2, 1, 0, '', '', "
    "NULL, ''), "
    "(6, 'Jurić', 'Luka', 'M', 'A-', 70004, 'A', 6, 'Samobor', 'Perkovčeva 2', 0, 0, 2, 1, 0, "
    "'', '', NULL, ''), "
    "(7, 'Marić', 'Ema', 'Z', 'B+', 78000, 'A', 7, 'Sveta Nedelja', 'Novaki 5', 81000, 80880, 0, "
    "0, 0, '', '', NULL, ''), "
    "(8, 'Šimić', 'Tin', '', 'B-', 71005, 'A', 8, 'Čučerje', 'Čučerska 9', 81000, 80880, 1, 0, "
    "0, '', '', NULL, ''), "
    "(9, 'Perić', 'Đuro', 'M', '0-', 69006, 'P', 9, 'Šestine', 'Šestinski trg 1', 81000, "
    "80880, 25, 11, 1, 'Pliva', 'Zagreb', 23456789013, '098 765 432')",
};

// Polls until whether a window with this caption exists equals `open`, so one helper waits both
// for a window to appear (true) and to go away (false). It gives false after 20 s, which every
// caller turns into an exit code of 1.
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
    ui.waitIdle(testsupport::patience);
    const auto login = ui.findWindow("Ulaz u program")->id;
    // The user name and the password are both typed as "a" before "Ulaz" is pressed. The login
    // window's id is taken only after the idle wait above, so its controls can be found.
    ui.type(login, ui.findControl(login, "?LOZ:KORIME"), "a");
    ui.type(login, ui.findControl(login, "?LOZ:LOZINKA"), "a");
    ui.press(login, ui.findPressable(login, "Ulaz"));
    // A login counts only if the login window closes and the frame opens. Thanks to `||`
    // short-circuiting, the frame is looked for only once the login window is gone.
    if (!waitForWindow(ui, "Ulaz u program", false) || !waitForWindow(ui, "VUZ Solvara", true)) {
        std::cerr << "the login did not lead to the frame\n";
        return 1;
    }
    ui.waitIdle(testsupport::patience);
    // The example rows go in on a separate runtime thread once the frame exists. The statements
    // run in vector order, so the settlements can name municipalities 1 to 4 inserted just before
    // them.
    rt::startThread(
        [] {
            QXSELECT.open();
            for (const auto& statement : exampleRows) {
                QXSELECT.sql(cp(statement));
            }
        },
        25000);
    ui.waitIdle(testsupport::patience);
    // `findWindow(...)->id` is dereferenced without a check, which relies on the frame having been
    // seen open above.
    const auto frame = ui.findWindow("VUZ Solvara")->id;
    std::string caption;
    if (which == "settlements") {
        ui.press(frame, ui.findPressable(frame, "Mjesta"));
        ui.waitIdle(testsupport::patience);
        // "Mjesta" opens a pop-up rather than a window, and "Naselja" is picked from it. Only then
        // does the settlement list appear under its caption.
        ui.choosePopup(cp("Naselja"));
        caption = "Pregled datoteke: Naselja";
        if (!waitForWindow(ui, caption, true)) {
            std::cerr << "the settlement list did not open\n";
            return 1;
        }
        ui.waitIdle(testsupport::patience);
        const auto list = ui.findWindow(caption)->id;
        // Selects row 3 of the settlement list, so the picture shows a highlighted row.
        ui.selectRow(list, ui.findControl(list, "list"), 3);
    } else if (which == "site-form") {
        ui.press(frame, ui.findPressable(frame, cp("Davališta")));
        if (!waitForWindow(ui, "Mjesta davanja", true)) {
            std::cerr << "the donation-site list did not open\n";
            return 1;
        }
        ui.waitIdle(testsupport::patience);
        const auto list = ui.findWindow("Mjesta davanja")->id;
        ui.selectRow(list, ui.findControl(list, "list"), 2);
        ui.waitIdle(testsupport::patience);
        // "&Promjena" acts on the site selected just before it. The idle wait between the
        // selection and the press lets the list take the selection first.
        ui.press(list, ui.findPressable(list, "&Promjena"));
        if (!waitForWindow(ui, "Promjena", true)) {
            std::cerr << "the donation-site form did not open\n";
            return 1;
        }
    } else if (which == "donors" || which == "donor-form" || which == "new-donor") {
        ui.press(frame, ui.findPressable(frame, "Davatelji"));
        caption = "Pregled datoteke: Davatelji";
        if (!waitForWindow(ui, caption, true)) {
            std::cerr << "the donor register did not open\n";
            return 1;
        }
        ui.waitIdle(testsupport::patience);
        const auto list = ui.findWindow(caption)->id;
        // The same row is selected for all three donor cases. "donors" stops here with the
        // register shown, while the other two go on to a form.
        ui.selectRow(list, ui.findControl(list, "list"), 2);
        if (which == "donor-form") {
            ui.waitIdle(testsupport::patience);
            ui.press(list, ui.findPressable(list, "&Promjena"));
            if (!waitForWindow(ui, "Promjena", true)) {
                std::cerr << "the donor form did not open\n";
                return 1;
            }
        } else if (which == "new-donor") {
            ui.waitIdle(testsupport::patience);
            // "&Unos" opens an empty form for a new donor, and it stays unsaved while the picture
            // is taken.
            ui.press(list, ui.findPressable(list, "&Unos"));
            if (!waitForWindow(ui, "Unos", true)) {
                std::cerr << "the form of a new donor did not open\n";
                return 1;
            }
        }
    } else {
        // An unknown name exits with 2, like a usage error, and unlike the 1 of a window that did
        // not open. By this point the program has already logged in and the rows are inserted.
        std::cerr << "unknown window " << which << "\n";
        return 2;
    }
    ui.waitIdle(testsupport::patience);
    std::this_thread::sleep_for(1s); // let the window system paint
    // READY is written only after the idle wait and the pause for painting. Whoever takes the
    // picture can therefore capture it as soon as the file appears.
    std::ofstream(ready) << "ready\n";
    // 600 steps of 100 ms make the one-minute limit. The result is still 0 when DONE never
    // appears.
    for (int i = 0; i < 600 && !std::filesystem::exists(done); ++i) {
        std::this_thread::sleep_for(100ms);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Exactly three arguments are needed; any other count prints the usage and exits with 2 before
    // Qt starts.
    if (argc != 4) {
        std::cerr << "usage: register_screenshot READY DONE "
                     "settlements|site-form|donors|donor-form|new-donor\n";
        return 2;
    }
    const std::string ready = argv[1];
    const std::string done = argv[2];
    const std::string which = argv[3];
    // Qt is given a count of 1, so it sees only the program's name and never the READY, DONE and
    // window arguments.
    int qtArgc = 1;
    // The value `show` returns becomes the exit code of the process.
    return rt::qt::runWithUserDriver(
        qtArgc, argv, [&](rt::ui::UserDriver& ui) { return show(ui, ready, done, which); });
}
