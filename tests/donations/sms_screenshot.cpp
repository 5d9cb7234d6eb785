// sms_screenshot READY DONE [send|form]: runs vomar in this process on the Qt backend of the
// current display, logs in with the default user, adds a drive with SMS invitations in every
// state, opens the drive's SMS window from the report menu (with "send": on its tab "Slanje
// SMS", the settings read from an sms_postavke.ini written first; with "form": the row form of
// one invitation), creates the file READY once every window waits for its user, then waits (at
// most a minute) for the file DONE and ends.
//
//   VOMAR_SCREENSHOT_TOOL=build/tests/donations/sms_screenshot
//       scripts/frame-screenshot docs/screenshots/sms-invitations.png
//   VOMAR_SCREENSHOT_TOOL=build/tests/donations/sms_screenshot
//       scripts/frame-screenshot docs/screenshots/sms-sending.png send
//   VOMAR_SCREENSHOT_TOOL=build/tests/donations/sms_screenshot
//       scripts/frame-screenshot docs/screenshots/sms-invitation-form.png form
#include "runtime/core/cp1250.h"
#include "runtime/qt/qt_host.h"
#include "tests/support/patience.h"
#include "tests/support/screenshot_session.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* fixture[] = {
    "INSERT INTO akcije (id, opis, datum, dodatuma) VALUES "
    "(5, 'Proljetna akcija u Čakovcu', 82365, 82365)",
    "INSERT INTO davatelji (id, prezime, ime, spol, aktivan, mjesto, adresa, mobitel) VALUES "
    "(21, 'Horvat', 'Ana', 'Z', 'A', 'Varaždin', 'Ulica kralja Tomislava 2', '091 111 1111')",
    "INSERT INTO poziv_akcija (rbr, sifra, prezime, ime, mjesto, adresa, id_akcije, "
    "datum_akcije, datum_akcije_do, mobitel, ispravno, poslano, datumslanja, messageid, "
    "tekst_sms) VALUES "
    "(1, 21, 'Horvat', 'Ana', 'Varaždin', 'Ulica kralja Tomislava 2', 5, 82365, 82365, "
    "'385911111111', 'DA', 'DA', 82349, '4e2f-msg-id-00000000', 'Poziv na akciju 1.7.'), "
    "(2, 22, 'Kovač', 'Ivan', 'Čakovec', 'Trg republike 1', 5, 82365, 82365, '385922222222', "
    "'DA', 'NE', 0, '', ''), "
    "(3, 23, 'Babić', 'Marko', 'Čakovec', 'Zrinsko-Frankopanska 3', 5, 82365, 82365, '', 'NE', "
    "'NE', 0, '', ''), "
    "(4, 24, 'Šimić', 'Đurđica', 'Čakovec', 'Ivana Gorana Kovačića 14', 5, 82365, 82365, "
    "'385983334444', 'DA', 'NE', 0, '', ''), "
    "(5, 25, 'Žagar', 'Ćiril', 'Mursko Središće', 'Glavna 9', 5, 82365, 82365, '385957778888', "
    "'DA', 'DA', 82349, '4e2f-msg-id-00000001', 'Poziv na akciju 1.7.'), "
    "(6, 26, 'Novak', 'Iva', 'Prelog', 'Trg 5', 5, 82365, 82365, '', '', 'NE', 0, '', '')",
};

int showTheInvitations(rt::ui::UserDriver& ui, const std::string& ready, const std::string& done,
                       const std::string& mode) {
    std::ofstream("sms_postavke.ini")
        << "[sms]\r\nGSMS:API=primjer-kljuca-0000\r\n"
           "GSMS:Link=https://sms.primjer.hr/sms/2/text/advanced\r\n"
           "GSMS:Posiljatelj=Crveni kriz\r\n"
           "GSMS:Tekst_poruke=Postovani, pozivamo Vas na akciju darivanja krvi 1.7. u "
           "Cakovcu.\r\n";
    if (!screenshot::logIn(ui)) {
        return 1;
    }
    std::vector<std::string> statements;
    for (const char* statement : fixture) {
        statements.push_back(rt::utf8ToCp1250(statement));
    }
    screenshot::addRows(ui, statements);
    const auto opened = screenshot::openReportMenu(ui, {"Akcije", "Naljepnice i SMS pozivi"});
    if (!opened) {
        return 1;
    }
    const auto menu = *opened;
    ui.type(menu, ui.findControl(menu, "?LOC:AKCIJA:13"), "5");
    ui.waitIdle(testsupport::patience);
    ui.press(menu, ui.findControl(menu, "?OtvoriSMS"));
    if (!screenshot::waitForWindow(ui, "Poziv na akcije SMS-om")) {
        std::cerr << "the SMS window did not open\n";
        return 1;
    }
    ui.waitIdle(testsupport::patience);
    const auto sms = ui.findWindow("Poziv na akcije SMS-om")->id;
    if (mode == "send") {
        ui.chooseTab(sms, "Slanje SMS");
        ui.waitIdle(testsupport::patience);
    } else {
        ui.selectRow(sms, ui.findControl(sms, "list"), 2);
        ui.waitIdle(testsupport::patience);
    }
    if (mode == "form") {
        ui.press(sms, ui.findPressable(sms, "Promjena"));
        if (!screenshot::waitForWindow(ui, "Promjena")) {
            std::cerr << "the row form did not open\n";
            return 1;
        }
    }
    screenshot::readyForThePicture(ui, ready, done);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: sms_screenshot READY DONE [send|form]\n";
        return 2;
    }
    const std::string ready = argv[1];
    const std::string done = argv[2];
    const std::string mode = argc == 4 ? argv[3] : "";
    int qtArgc = 1;
    return rt::qt::runWithUserDriver(qtArgc, argv, [&](rt::ui::UserDriver& ui) {
        return showTheInvitations(ui, ready, done, mode);
    });
}
