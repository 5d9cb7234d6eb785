// drive_screenshot READY DONE [form]: runs vomar in this process on the Qt backend of the
// current display, logs in with the default user, adds a drive with a few donations, opens the list
// of drives from the toolbar and the processing window of the drive (with "form": also the donation
// form of one of its rows), creates the file READY once every window waits for its user, then
// waits (at most a minute) for the file DONE and ends.
//
//   VOMAR_SCREENSHOT_TOOL=build/tests/donations/drive_screenshot
//       scripts/frame-screenshot docs/screenshots/drive-donations.png
//   VOMAR_SCREENSHOT_TOOL=build/tests/donations/drive_screenshot
//       scripts/frame-screenshot docs/screenshots/donation-form.png form
#include "runtime/core/cp1250.h"
#include "runtime/qt/qt_host.h"
#include "tests/support/patience.h"
#include "tests/support/screenshot_session.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* fixture[] = {
    "INSERT INTO davalista (id, naziv) VALUES (3, 'Dom zdravlja Čakovec')",
    "INSERT INTO naselja (sifranaselja, nazivnaselja, ptt) VALUES (7, 'Čakovec', '40000'), "
    "(8, 'Varaždin', '42000')",
    "INSERT INTO akcije (id, opis, datum, dodatuma, id_davalista, opis_davalista) VALUES "
    "(1, 'Proljetna akcija u Čakovcu', 81527, 81528, 3, 'Dom zdravlja Čakovec')",
    "INSERT INTO davatelji (id, prezime, ime, spol, datumr, krvnagrupa, mjesto, adresa, "
    "id_prebivalista, brojdarivanjado, brojdavanja) VALUES "
    "(1, 'Horvat', 'Ana', 'Z', 65503, 'A+', 'Varaždin', 'Ulica kralja Tomislava 2', 8, 3, 2), "
    "(2, 'Kovač', 'Ivan', 'M', 69068, '0-', 'Čakovec', 'Trg republike 1', 7, 0, 0), "
    "(3, 'Babić', 'Marko', 'M', 69068, 'B+', 'Čakovec', 'Zrinsko-Frankopanska 3', 7, 10, 4), "
    "(4, 'Šimić', 'Đurđica', 'Z', 70012, 'AB+', 'Čakovec', 'Ivana Gorana Kovačića 14', 7, 0, "
    "7)",
    "INSERT INTO evidencija (id, id_davatelja, prezime, ime, mjesto, adresa, datum, datumr, "
    "id_akcije, id_davalista, nazivdavalista, pristupodbijen, razlog, spol, krvnagrupa, "
    "siframjesta, brdavanja) VALUES "
    "(1, 1, 'Horvat', 'Ana', 'Varaždin', 'Ulica kralja Tomislava 2', 81527, 65503, 1, 3, "
    "'Dom zdravlja Čakovec', 'NE', '', 'Z', 'A+', 8, 6), "
    "(2, 2, 'Kovač', 'Ivan', 'Čakovec', 'Trg republike 1', 81527, 69068, 1, 3, "
    "'Dom zdravlja Čakovec', 'DA', 'Nizak hemoglobin', 'M', '0-', 7, 1), "
    "(3, 3, 'Babić', 'Marko', 'Čakovec', 'Zrinsko-Frankopanska 3', 81528, 69068, 1, 3, "
    "'Dom zdravlja Čakovec', 'NE', '', 'M', 'B+', 7, 15), "
    "(4, 4, 'Šimić', 'Đurđica', 'Čakovec', 'Ivana Gorana Kovačića 14', 81528, 70012, 1, 3, "
    "'Dom zdravlja Čakovec', 'NE', '', 'Z', 'AB+', 7, 8)",
};

int showTheDrive(rt::ui::UserDriver& ui, const std::string& ready, const std::string& done,
                 bool form) {
    if (!screenshot::logIn(ui)) {
        return 1;
    }
    std::vector<std::string> statements;
    for (const char* statement : fixture) {
        statements.push_back(rt::utf8ToCp1250(statement));
    }
    screenshot::addRows(ui, statements);
    const auto frame = ui.findWindow("VUZ Solvara")->id;
    ui.press(frame, ui.findPressable(frame, "Akcije"));
    if (!screenshot::waitForWindow(ui, "Pregled datoteke: Akcije", true)) {
        std::cerr << "the list of drives did not open\n";
        return 1;
    }
    ui.waitIdle(testsupport::patience);
    const auto drives = ui.findWindow("Pregled datoteke: Akcije")->id;
    ui.press(drives, ui.findPressable(drives, "Pregled i obrada akcije"));
    if (!screenshot::waitForWindow(ui, "Evidencija davanja", true)) {
        std::cerr << "the processing window did not open\n";
        return 1;
    }
    ui.waitIdle(testsupport::patience);
    const auto processing = ui.findWindow("Evidencija davanja")->id;
    ui.selectRow(processing, ui.findControl(processing, "list"), 2);
    ui.waitIdle(testsupport::patience);
    if (form) {
        ui.press(processing, ui.findPressable(processing, "Promjena"));
        if (!screenshot::waitForWindow(ui, "Promjena", true)) {
            std::cerr << "the donation form did not open\n";
            return 1;
        }
        ui.waitIdle(testsupport::patience);
    }
    screenshot::readyForThePicture(ui, ready, done);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: drive_screenshot READY DONE [form]\n";
        return 2;
    }
    const std::string ready = argv[1];
    const std::string done = argv[2];
    const bool form = argc == 4 && std::string(argv[3]) == "form";
    int qtArgc = 1;
    return rt::qt::runWithUserDriver(
        qtArgc, argv, [&](rt::ui::UserDriver& ui) { return showTheDrive(ui, ready, done, form); });
}
