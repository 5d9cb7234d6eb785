// postcard_screenshot READY DONE [preview|labels|label-dialog|set]: runs vomar in this process on
// the Qt backend of the current display, logs in with the default user, fills the postcard queue
// and a coordinate set, opens the queue from the report menu's postcard tab (with "preview": prints
// the second side of the postcards into the preview; with "labels": instead fills the label
// buffer and a sheet, opens the buffer from the report menu and prints its labels from the
// second row into the preview; with "label-dialog": stops at the print dialog with its sheet
// chosen; with "set": the form of coordinate set 1 from the frame's
// menu, with its Report template), creates the file READY once every window waits for its user,
// then waits (at most a minute) for the file DONE and ends.
//
//   VOMAR_SCREENSHOT_TOOL=build/tests/correspondence/postcard_screenshot
//       scripts/frame-screenshot docs/screenshots/postcard-queue.png
//   VOMAR_SCREENSHOT_TOOL=build/tests/correspondence/postcard_screenshot
//       scripts/frame-screenshot docs/screenshots/postcard-preview.png preview
//   VOMAR_SCREENSHOT_TOOL=build/tests/correspondence/postcard_screenshot
//       scripts/frame-screenshot docs/screenshots/label-preview.png labels
//   VOMAR_SCREENSHOT_TOOL=build/tests/correspondence/postcard_screenshot
//       scripts/frame-screenshot docs/screenshots/postcard-coordinates.png set
#include "correspondence/label_sheet.h"
#include "runtime/core/cp1250.h"
#include "runtime/qt/qt_host.h"
#include "services/datamodel/datamodel_files.h"
#include "services/layouts/table_use.h"
#include "tests/support/patience.h"
#include "tests/support/screenshot_session.h"

#include <atomic>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* queue =
    "INSERT INTO dopisnice (prezimeime, adresa, mjesto, mjestoodrzavanja, datum1, vrijeme1, "
    "datum2, vrijeme2, datum3, vrijeme3, idorganizacije, nazivorganizacije, napomena) VALUES "
    "('Čavlović Ćiril', 'Žitna 5', '40000 Čakovec', 'Dom zdravlja Čakovec', "
    "'06. srpanj 2026. ponedjeljak', '08:00 - 12:00', '08. srpanj 2026. srijeda', "
    "'08:00 - 12:00', '', '', 1, 'INA', 'Ponesite osobnu iskaznicu'), "
    "('Šimić Đurđa', 'Ulica Đure Šporera 12', '51000 Rijeka', 'Dom zdravlja Čakovec', "
    "'06. srpanj 2026. ponedjeljak', '08:00 - 12:00', '08. srpanj 2026. srijeda', "
    "'08:00 - 12:00', '', '', 0, '', 'Ponesite osobnu iskaznicu'), "
    "('Žužić Šime', 'Čakovečka 3', '40000 Čakovec', 'Dom zdravlja Čakovec', "
    "'06. srpanj 2026. ponedjeljak', '08:00 - 12:00', '08. srpanj 2026. srijeda', "
    "'08:00 - 12:00', '', '', 2, 'HEP', 'Ponesite osobnu iskaznicu')";

// Coordinate set 1: the second side of an A6 card, two postcards on a page.
void writeCoordinateSet() {
    shell::TableUse sets(KORDINATEDOPISNICA, 1, shell::TableUse::OpenOnly{});
    KORDINATEDOPISNICA.clear();
    KORDINATEDOPISNICA->ID = 1;
    KORDINATEDOPISNICA->OPIS = "Dopisnica A6";
    KORDINATEDOPISNICA->REPORT = "AT[5,5,200,140] TYPEFACE[Arial] FONTSIZE[10]";
    KORDINATEDOPISNICA->PREZIMEIME = "AT[110,70,90,8] TYPEFACE[Arial] FONTSIZE[12] FONTSTYLE[700]";
    KORDINATEDOPISNICA->ADRESA = "AT[110,80,90,8] TYPEFACE[Arial] FONTSIZE[11]";
    KORDINATEDOPISNICA->MJESTO = "AT[110,90,90,8] TYPEFACE[Arial] FONTSIZE[11]";
    KORDINATEDOPISNICA->MJESTOODRZAVANJA =
        "AT[10,20,120,8] TYPEFACE[Arial] FONTSIZE[12] FONTSTYLE[700]";
    KORDINATEDOPISNICA->DATUM1 = "AT[10,40,70,6] TYPEFACE[Arial] FONTSIZE[10]";
    KORDINATEDOPISNICA->VRIJEME1 = "AT[85,40,40,6] TYPEFACE[Arial] FONTSIZE[10]";
    KORDINATEDOPISNICA->DATUM2 = "AT[10,48,70,6] TYPEFACE[Arial] FONTSIZE[10]";
    KORDINATEDOPISNICA->VRIJEME2 = "AT[85,48,40,6] TYPEFACE[Arial] FONTSIZE[10]";
    KORDINATEDOPISNICA->DATUM3 = "AT[10,56,70,6] TYPEFACE[Arial] FONTSIZE[10]";
    KORDINATEDOPISNICA->VRIJEME3 = "AT[85,56,40,6] TYPEFACE[Arial] FONTSIZE[10]";
    KORDINATEDOPISNICA->DATUM4 = "AT[10,64,70,6] TYPEFACE[Arial] FONTSIZE[10]";
    KORDINATEDOPISNICA->VRIJEME4 = "AT[85,64,40,6] TYPEFACE[Arial] FONTSIZE[10]";
    KORDINATEDOPISNICA->NAPOMENA = "AT[10,80,120,6] TYPEFACE[Arial] FONTSIZE[10] FONTCOL[255]";
    if (!KORDINATEDOPISNICA.add()) {
        std::cerr << "the coordinate set was not written\n";
    }
}

// The label buffer of eight addresses, sheet 1 of 3 x 8 labels and the organisation's record.
void writeLabels() {
    const char* names[][3] = {{"Čavlović Ćiril", "Žitna 5", "40000 Čakovec"},
                              {"Šimić Đurđa", "Ulica Đure Šporera 12", "51000 Rijeka"},
                              {"Kovač Ana", "Ilica 1", "10000 Zagreb"},
                              {"Žužić Šime", "Čakovečka 3", "40000 Čakovec"}};
    {
        shell::TableUse labels(ETIKETE, 1, shell::TableUse::OpenOnly{});
        for (int i = 0; i < 8; ++i) {
            ETIKETE.clear();
            ETIKETE->S1 = rt::utf8ToCp1250(names[i % 4][0]);
            ETIKETE->S2 = rt::utf8ToCp1250(names[i % 4][1]);
            ETIKETE->S3 = rt::utf8ToCp1250(names[i % 4][2]);
            ETIKETE.add();
        }
    }
    {
        shell::TableUse sheets(ETIKOOR, 1, shell::TableUse::OpenOnly{});
        ETIKOOR.clear();
        correspondence::setNewSheetValues(*ETIKOOR);
        ETIKOOR->SIFRA = rt::Decimal(1);
        ETIKOOR->OPIS = "A4 3x8";
        ETIKOOR.add();
    }
    {
        shell::TableUse organisation(KOR, 1, shell::TableUse::OpenOnly{});
        KOR.clear();
        KOR->NAZIV = "Zavod";
        KOR.add();
    }
}

// Runs `write` on a thread of the program (the local files are the program's) and waits for it.
void writeOnAThread(rt::ui::UserDriver& ui, void (*write)()) {
    std::atomic<bool> written{false};
    rt::startThread(
        [&written, write] {
            write();
            written = true;
        },
        0);
    ui.waitUntil([&] { return written.load(); }, 20s);
}

int showTheLabels(rt::ui::UserDriver& ui, const std::string& ready, const std::string& done,
                  bool dialogOnly) {
    writeOnAThread(ui, writeLabels);
    const auto menu = screenshot::openReportMenu(ui, {"Akcije", "Naljepnice i SMS pozivi"});
    if (!menu) {
        return 1;
    }
    ui.press(*menu, ui.findControl(*menu, "?OtvoriNaljepnice"));
    if (!screenshot::waitForWindow(ui, "Naljepnice")) {
        std::cerr << "the label buffer did not open\n";
        return 1;
    }
    ui.waitIdle(testsupport::patience);
    const auto buffer = ui.findWindow("Naljepnice")->id;
    ui.press(buffer, ui.findControl(buffer, "?IspisNaljepnica"));
    ui.waitIdle(testsupport::patience);
    const auto dialog = ui.findWindow("Naljepnice")->id;
    if (dialogOnly) {
        screenshot::readyForThePicture(ui, ready, done);
        return 0;
    }
    ui.type(dialog, ui.findControl(dialog, "?L:POCETNIRED"), "1");
    ui.press(dialog, ui.findControl(dialog, "?Ispis"));
    if (!screenshot::waitForWindow(ui, "Pregled ispisa")) {
        std::cerr << "the preview did not open\n";
        return 1;
    }
    screenshot::readyForThePicture(ui, ready, done);
    return 0;
}

int showTheSet(rt::ui::UserDriver& ui, const std::string& ready, const std::string& done) {
    writeOnAThread(ui, writeCoordinateSet);
    const auto frame = ui.findWindow("VUZ Solvara")->id;
    ui.press(frame, ui.findPressable(frame, "Koordinate ispisa dopisnice"));
    if (!screenshot::waitForWindow(ui, "Pregled koordinata ispisa dopisinica")) {
        std::cerr << "the coordinate sets did not open\n";
        return 1;
    }
    ui.waitIdle(testsupport::patience);
    const auto list = ui.findWindow("Pregled koordinata ispisa dopisinica")->id;
    ui.press(list, ui.findPressable(list, "&Promjena"));
    if (!screenshot::waitForWindow(ui, "Promjena")) {
        std::cerr << "the form did not open\n";
        return 1;
    }
    ui.waitIdle(testsupport::patience);
    const auto form = ui.findWindow("Promjena")->id;
    ui.press(form, ui.findControl(form, "?BUTTON3"));
    ui.waitIdle(testsupport::patience);
    screenshot::readyForThePicture(ui, ready, done);
    return 0;
}

int showThePostcards(rt::ui::UserDriver& ui, const std::string& ready, const std::string& done,
                     const std::string& mode) {
    if (!screenshot::logIn(ui)) {
        return 1;
    }
    if (mode == "labels" || mode == "label-dialog") {
        return showTheLabels(ui, ready, done, mode == "label-dialog");
    }
    if (mode == "set") {
        return showTheSet(ui, ready, done);
    }
    screenshot::addRows(ui, {rt::utf8ToCp1250(queue)});
    writeOnAThread(ui, writeCoordinateSet);
    const auto menu = screenshot::openReportMenu(ui, {"Akcije", "Dopisnice za akciju"});
    if (!menu) {
        return 1;
    }
    ui.press(*menu, ui.findControl(*menu, "?OtvoriDopisnice"));
    if (!screenshot::waitForWindow(ui, "Pregled i obrada dopisnica")) {
        std::cerr << "the postcard queue did not open\n";
        return 1;
    }
    ui.waitIdle(testsupport::patience);
    const auto list = ui.findWindow("Pregled i obrada dopisnica")->id;
    ui.selectRow(list, ui.findControl(list, "list"), 2);
    ui.waitIdle(testsupport::patience);
    ui.type(list, ui.findControl(list, "?LOC:DATUM_AZURIRANJE"),
            rt::utf8ToCp1250("09. srpanj 2026. četvrtak"));
    ui.type(list, ui.findControl(list, "?LOC:VRIJEME_AZURIRANJE"), "08:00 - 12:00");
    ui.waitIdle(testsupport::patience);
    if (mode == "preview") {
        ui.press(list, ui.findControl(list, "?BUTTON5:2"));
        if (!screenshot::waitForWindow(ui, "Pregled ispisa")) {
            std::cerr << "the preview did not open\n";
            return 1;
        }
    }
    screenshot::readyForThePicture(ui, ready, done);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: postcard_screenshot READY DONE [preview|labels|label-dialog|set]\n";
        return 2;
    }
    const std::string ready = argv[1];
    const std::string done = argv[2];
    const std::string mode = argc == 4 ? argv[3] : "";
    int qtArgc = 1;
    return rt::qt::runWithUserDriver(qtArgc, argv, [&](rt::ui::UserDriver& ui) {
        return showThePostcards(ui, ready, done, mode);
    });
}
