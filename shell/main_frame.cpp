#include "shell/main_frame.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/fixed_text.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/report/printer.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/popup_menu.h"
#include "runtime/ui/program_close.h"
#include "runtime/ui/standard_dialogs.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/enter_by_tab.h"
#include "services/desktop/initializing_window.h"
#include "services/desktop/kept_printer.h"
#include "services/desktop/outside_programs.h"
#include "services/desktop/window_catalog.h"
#include "services/desktop/word_pad.h"
#include "services/messages/writable_folder.h"
#include "shell/archiving.h"
#include "shell/gates.h"
#include "shell/login.h"
#include "shell/server_settings.h"

#include <filesystem>
#include <functional>
#include <map>

namespace {

using namespace rt::ui;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

std::string currentFolder() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

// "Export Import podataka": the developer tool, beside us or on the path, in our folder.
void startDeveloperTool() {
    if (const auto program = shell::findProgramBesideUs("tabgrif")) {
        shell::startProgram({{*program}, currentFolder(), {}, {}, {}});
    }
}

// "&Odabir printer": the printer dialog sets the program's printer.
void choosePrinter() {
    services::choosePrinter("Odabir printera");
}

// "Mjesta": settlements, municipalities or counties, on the frame's thread.
void placesMenu() {
    switch (popup(cp("Naselja|Općine|Županije"))) {
    case 1:
        shell::callWindow("NASELJA");
        break;
    case 2:
        shell::callWindow("OPCINE");
        break;
    case 3:
        shell::callWindow("ZUPANIJE");
        break;
    default:
        break;
    }
}

void reportMenu() {
    GLO_METODAISPIS = "";
    shell::startWindow("ISPISI", 25000);
}

void editParameters() {
    shell::startWordPad(currentFolder() + "/setup_vm.inc");
}

void editReportMenuFile() {
    rt::String<222> path; // LOC:PUT
    path = currentFolder() + "/meni.inc";
    shell::startWordPad(path.clipped());
}

std::function<void()> newThread(const char* name, std::size_t stack = 25000) {
    return [name, stack] { shell::startWindow(name, stack); };
}

void runFrame() {
    Window w(cp("VUZ Solvara ver. d_23.06.22 v_15:52"), {0, 0, 720, 420}, WindowKind::Frame);
    w.setFont({"Verdana", 8, {}, 0});
    w.setWallpaper("VUZ.jpg");
    w.setIcon("VUZ.ico");
    w.setResizable(true);

    std::map<int, std::function<void()>> actions;
    const auto on = [&](Control& control, std::function<void()> action) {
        actions[control.id()] = std::move(action);
        return std::ref(control);
    };

    auto& data = w.menu("&Pregled i obrada podataka");
    on(w.item("Export Import podataka", data.id()), startDeveloperTool);
    on(w.item(cp("Sređivanje podataka"), data.id()), newThread("KOREKCIJE", 50000));
    on(w.item("Kontrola ulaza", data.id()), [] { rt::startThread(LOZINKEULAZ, 25000); });
    on(w.item("Dodatne korekcije", data.id()), KONTROLAULAZAUKOREKCIJE);
    auto& settings = w.menu("Dodatne postavke");
    on(w.item("Koordinate ispisa dopisnice", settings.id()), newThread("KORDINATEISPISADOPISNICE"));
    on(w.item(cp("Učenje povezivanja spola"), settings.id()), newThread("UCENJESPOLA"));
    auto& codes = w.menu(cp("Šifrarnici"));
    on(w.item("Praznici i blagdani", codes.id()), newThread("PRAZNICI_PREGLED"));
    // The windows of the toolbar, also by keys (Alt+D, then the item's letter): the daily
    // round needs no mouse.
    auto& daily = w.menu("&Dnevni rad");
    on(w.item("&Davatelji", daily.id()), newThread("DAVATELJI"));
    on(w.item("&Akcije", daily.id()), newThread("AKCIJE"));
    on(w.item("&Evidencija davanja", daily.id()), newThread("EVI_DAVANJA"));
    on(w.item("&Kartice", daily.id()), newThread("KARTICE", 50000));
    on(w.item("&Priznanja", daily.id()), newThread("EVI_PRIZNANJA"));
    on(w.item("&Uvoz", daily.id()), newThread("INPORTCSV"));
    on(w.item("&Ispis", daily.id()), reportMenu);
    on(w.item("&Mjesta", daily.id()), placesMenu);
    on(w.item(cp("Davališ&ta"), daily.id()), newThread("MJESTA_DAVANJA"));
    on(w.item("&Organizacije", daily.id()), newThread("ORGANIZACIJE"));
    on(w.item("Kate&gorije priznanja", daily.id()), newThread("KATPRIZNAJA"));
    // The toolbar's two icon buttons: the word pad on the parameters and on the report menu.
    on(w.item("Pa&rametri (setup_vm.inc)", daily.id()), editParameters);
    on(w.item(cp("Podešava&nja rada (meni.inc)"), daily.id()), editReportMenuFile);
    on(w.item("&Odabir printer"), choosePrinter).get().setStatusText("Odabir printera");
    on(w.item("Arhiviranje"), [] { rt::startThread(MYSQLPODESAVANJA, 25000); });

    on(w.toolButton("", "?EditParameters"), editParameters).get().setIcon("PARAMETRI.png");
    w.line(toolBarParent);
    w.toolString("")
        .setEquate("?GLO:OPISKORISNIKA")
        .use(bind(GLO_OPISKORISNIKA, "GLO:OPISKORISNIKA"));
    w.toolString("")
        .setEquate("?GLO:KORISNIKLOZINKA")
        .use(bind(GLO_KORISNIKLOZINKA, "GLO:KORISNIKLOZINKA"));
    on(w.toolButton(cp("Davališta")), newThread("MJESTA_DAVANJA"));
    on(w.toolButton("Mjesta"), placesMenu);
    on(w.toolButton("Uvoz"), newThread("INPORTCSV"));
    on(w.toolButton("Ispis"), reportMenu);
    on(w.toolButton("Kateg."), newThread("KATPRIZNAJA"));
    on(w.toolButton("Kartice"), newThread("KARTICE", 50000));
    on(w.toolButton("Evid."), newThread("EVI_DAVANJA"));
    on(w.toolButton("Org."), newThread("ORGANIZACIJE"));
    on(w.toolButton("Priz."), newThread("EVI_PRIZNANJA"));
    on(w.toolButton("Akcije"), newThread("AKCIJE"));
    on(w.toolButton("Davatelji"), newThread("DAVATELJI"));
    on(w.toolButton("", "?PodesavanjaRada"), editReportMenuFile)
        .get()
        .setTip("Podesavanja rada")
        .setIcon("IZBORNIK.png");

    ENTERBYTABCLASS keys;
    w.open();
    if (!ULAZ()) {
        return;
    }
    keys.INIT(0);
    while (auto event = w.nextEvent()) {
        if (keys.TAKEEVENT()) {
            continue;
        }
        switch (event->kind) {
        case EventKind::Rejected:
            beep(sound::error);
            w.select(event->control);
            w.display(event->control);
            break;
        case EventKind::OpenWindow:
        case EventKind::GainFocus:
        case EventKind::Sized:
            w.display();
            break;
        case EventKind::CloseWindow:
            // Every other window closes first, as its own close box would; one that stays
            // open (its user kept typed changes) keeps the program running.
            if (!rt::ui::closeOtherThreadsWindows()) {
                w.cycle();
            }
            break;
        case EventKind::Accepted:
            if (const auto action = actions.find(event->control); action != actions.end()) {
                action->second();
            }
            break;
        default:
            break;
        }
    }
}

} // namespace

namespace shell {

void prepareStartUp() {
    // Every job keeps its files in the working folder: one that cannot be written is named
    // before anything is written there.
    services::endUnlessFolderWritable(std::filesystem::current_path());
    GLO_MJESTORADA = currentFolder();
    GLO_SETUP = GLO_MJESTORADA.clipped() + "/setup_vm.inc";
    // The report menu's file and the lists' column layouts, installed on the first start in
    // a folder that has none.
    runIfRegistered("INSTALIRAJMENI");
    loadNamedParameters();
    // One after the other, so that the messages of missing names come in this order.
    const std::string name = QSET("KORNAZIV").clipped();
    const std::string address = QSET("KORADRESA").clipped();
    const std::string place = QSET("KORMJESTO").clipped();
    GLO_OPISKORISNIKA = name + " | " + address + " | " + place;
    if (!readServerSettings().empty()) {
        PODESISERVER(); // which says that the file cannot be read, and why
    } else if (!serverSettingsComplete()) {
        message("Podesite podatke o serveru!");
        PODESISERVER();
    }
    buildConnectionString();
    OTVORITABELE();
    services::restoreKeptPrinter();
}

} // namespace shell

void MAIN() {
    shell::prepareStartUp();
    services::showInitializingDatabase();
    runFrame();
}
