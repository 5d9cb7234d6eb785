// cards_screenshot READY DONE cards|awards: runs vomar in this process on the Qt backend of
// the current display, logs in with the default user, adds a few donors with their donations
// and award rows, opens the donor cards ("cards") or the awards register ("awards") from the
// toolbar with the second donor selected, creates the file READY once every window waits for
// its user, then waits (at most a minute) for the file DONE and ends.
//
//   VOMAR_SCREENSHOT_TOOL=build/tests/donations/cards_screenshot
//       scripts/frame-screenshot docs/screenshots/donor-cards.png cards
//   VOMAR_SCREENSHOT_TOOL=build/tests/donations/cards_screenshot
//       scripts/frame-screenshot docs/screenshots/awards-register.png awards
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
    "INSERT INTO davatelji (id, prezime, ime, spol, datumr, krvnagrupa, mjesto, adresa, oib, "
    "id_organizacije, nazivorganizacije, brojdarivanjado, brojdavanja) VALUES "
    "(1, 'Babić', 'Marko', 'M', 69068, 'B+', 'Čakovec', 'Zrinsko-Frankopanska 3', 12345678903, "
    "5, 'Čakovečki mlinovi', 10, 2), "
    "(2, 'Horvat', 'Ivan', 'M', 69035, 'A+', 'Zagreb', 'Ilica 5', 69435151530, 5, "
    "'Čakovečki mlinovi', 12, 3), "
    "(3, 'Šimić', 'Đurđica', 'Z', 70012, 'AB+', 'Čakovec', 'Ivana Gorana Kovačića 14', NULL, 0, "
    "'', 0, 7)",
    "INSERT INTO evidencija (id, id_davatelja, prezime, ime, mjesto, adresa, datum, id_akcije, "
    "id_davalista, nazivdavalista, adresadavalista, pristupodbijen, brdavanja, opis) VALUES "
    "(1, 2, 'Horvat', 'Ivan', 'Zagreb', 'Ilica 5', 81210, 3, 2, 'Dom zdravlja Čakovec', "
    "'Žrtava fašizma 2', 'NE', 14, 'Proljetna akcija'), "
    "(2, 2, 'Horvat', 'Ivan', 'Zagreb', 'Ilica 5', 81527, 4, 2, 'Dom zdravlja Čakovec', "
    "'Žrtava fašizma 2', 'NE', 15, 'Zimska akcija')",
    "INSERT INTO evidencijapriznanja (id, id_davatelja, prezime, ime, kategorija, "
    "primiopriznanje, datumprimitka, napomena) VALUES "
    "(1, 2, 'Horvat', 'Ivan', 1, 'DA', 77800, 'Uručeno na skupštini'), "
    "(2, 2, 'Horvat', 'Ivan', 2, 'DA', 79300, ''), "
    "(3, 2, 'Horvat', 'Ivan', 3, 'NE', 0, ''), "
    "(4, 2, 'Horvat', 'Ivan', 4, 'XX', 0, '')",
};

int showTheWindow(rt::ui::UserDriver& ui, const std::string& ready, const std::string& done,
                  bool cards) {
    if (!screenshot::logIn(ui)) {
        return 1;
    }
    std::vector<std::string> statements;
    for (const char* statement : fixture) {
        statements.push_back(rt::utf8ToCp1250(statement));
    }
    screenshot::addRows(ui, statements);
    const auto frame = ui.findWindow("VUZ Solvara")->id;
    const char* caption = cards ? "Kartice" : "Evidencija priznanja";
    if (cards) {
        // The cards of the login were filled before the rows were there: closed first.
        ui.waitIdle(testsupport::patience);
        if (const auto first = ui.findWindow("Kartice")) {
            ui.close(first->id);
            ui.waitIdle(testsupport::patience);
        }
    }
    ui.press(frame, ui.findPressable(frame, cards ? "Kartice" : "Priz."));
    if (!screenshot::waitForWindow(ui, caption, true)) {
        std::cerr << caption << " did not open\n";
        return 1;
    }
    ui.waitIdle(testsupport::patience);
    const auto window = ui.findWindow(caption)->id;
    ui.selectRow(window, ui.findControl(window, cards ? "list" : "?QDAVATELJI"), 2);
    ui.waitIdle(testsupport::patience);
    screenshot::readyForThePicture(ui, ready, done);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: cards_screenshot READY DONE cards|awards\n";
        return 2;
    }
    const std::string ready = argv[1];
    const std::string done = argv[2];
    const bool cards = std::string(argv[3]) == "cards";
    int qtArgc = 1;
    return rt::qt::runWithUserDriver(qtArgc, argv, [&](rt::ui::UserDriver& ui) {
        return showTheWindow(ui, ready, done, cards);
    });
}
