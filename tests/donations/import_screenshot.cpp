// import_screenshot READY DONE: runs vomar in this process on the Qt backend of the current
// display, logs in with the default user, adds a site, a settlement, a drive and a donor,
// writes a small CSV list into the working folder, opens the import window from the toolbar,
// reads the list and runs the control pass, creates the file READY once every window waits
// for its user, then waits (at most a minute) for the file DONE and ends.
//
//   VOMAR_SCREENSHOT_TOOL=build/tests/donations/import_screenshot
//       scripts/frame-screenshot docs/screenshots/import-control.png
#include "runtime/core/cp1250.h"
#include "runtime/qt/qt_host.h"
#include "tests/support/patience.h"
#include "tests/support/screenshot_session.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* fixture[] = {
    "INSERT INTO davalista (id, naziv) VALUES (3, 'Dom zdravlja Čakovec')",
    "INSERT INTO naselja (sifranaselja, nazivnaselja, ptt) VALUES (7, 'Čakovec', '40000')",
    "INSERT INTO akcije (id, opis, datum, dodatuma, id_davalista, opis_davalista) VALUES "
    "(1, 'Proljetna akcija', 81517, 81517, 3, 'Dom zdravlja Čakovec')",
    "INSERT INTO davatelji (id, prezime, ime, oib, spol, datumr, krvnagrupa, mjesto, adresa, "
    "id_prebivalista, brojdarivanjado, brojdavanja) VALUES "
    "(1, 'Horvat', 'Ana', 12345678903, 'Z', 65503, 'A+', 'Čakovec', 'Ilica 1', 7, 10, 20)",
    "INSERT INTO ucenjespola (ime, spol) VALUES ('Ivan', 'M'), ('Đurđica', 'Z')",
};

constexpr const char* list =
    "05.03.2024,Dom zdravlja Čakovec,12345678903,\"Horvat, Ana\",Ilica 1,,Čakovec,040111222,,"
    "1/5/1980,30,A+\r\n"
    "05.03.2024,Dom zdravlja Čakovec,,\"Kovač, Ivan\",Trg 2,,Varaždin,,098765432,3.2.1990,10,"
    "O-\r\n"
    "05.03.2024,Dom zdravlja Čakovec,,\"Šimić, Đurđica\",Zrinska 4,,Čakovec,,,14.8.1992,3,"
    "AB+\r\n"
    "05.03.2024,Mobilna jedinica,,\"Babić, Marko\",Vinogradska 3,,Čakovec,,,2.2.1985,1,"
    "B+\r\n";

bool answer(rt::ui::UserDriver& ui, std::string_view text) {
    const std::string wanted = rt::utf8ToCp1250(text);
    if (!ui.waitUntil([&] { return ui.findMessage(wanted).has_value(); }, 20s)) {
        std::cerr << "no message " << text << "\n";
        return false;
    }
    ui.answerMessage("OK", ui.findMessage(wanted)->id);
    ui.waitIdle(testsupport::patience);
    return true;
}

int showTheImport(rt::ui::UserDriver& ui, const std::string& ready, const std::string& done) {
    if (!screenshot::logIn(ui)) {
        return 1;
    }
    std::vector<std::string> statements;
    for (const char* statement : fixture) {
        statements.push_back(rt::utf8ToCp1250(statement));
    }
    screenshot::addRows(ui, statements);
    std::ofstream(std::filesystem::current_path() / "lista.csv", std::ios::binary)
        << rt::utf8ToCp1250(list);
    const auto frame = ui.findWindow("VUZ Solvara")->id;
    ui.press(frame, ui.findPressable(frame, "Uvoz"));
    // The staging file is new in this folder: it is created without a word.
    if (!screenshot::waitForWindow(ui, "Import podataka", true)) {
        std::cerr << "the import window did not open\n";
        return 1;
    }
    ui.waitIdle(testsupport::patience);
    const auto import = ui.findWindow("Import podataka")->id;
    ui.type(import, ui.findControl(import, "?LOC:DAT"),
            (std::filesystem::current_path() / "lista.csv").string());
    ui.waitIdle(testsupport::patience);
    ui.press(import, ui.findPressable(import, rt::utf8ToCp1250("2. Pročitaj CSV datoteku")));
    if (!answer(ui, "Prijepis je završen.")) {
        return 1;
    }
    ui.press(import, ui.findPressable(import, "3. Kontrola"));
    if (!answer(ui, "Kontrola izvr")) {
        return 1;
    }
    ui.selectRow(import, ui.findControl(import, "list"), 2);
    ui.waitIdle(testsupport::patience);
    screenshot::readyForThePicture(ui, ready, done);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: import_screenshot READY DONE\n";
        return 2;
    }
    const std::string ready = argv[1];
    const std::string done = argv[2];
    int qtArgc = 1;
    return rt::qt::runWithUserDriver(
        qtArgc, argv, [&](rt::ui::UserDriver& ui) { return showTheImport(ui, ready, done); });
}
