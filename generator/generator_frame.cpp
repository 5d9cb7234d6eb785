/*
 * The main window of the tool and the program's entry. GeneratorFrame builds the menu and toolbar,
 * storing each control's action in a map under its id, loads the settings, starts a schema browser
 * and then dispatches each accepted control to its action until the window closes.
 * startSchemaBrowser runs SchemaBrowser on a new thread, at start-up and from the "Pocetak" item.
 * ProgramBody checks the working folder, switches off the layout upgrade, sets how office
 * automation errors are shown and then runs the frame.
 */
#include "generator/generator_frame.h"

#include "generator/settings.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/thread.h"
#include "runtime/report/printer.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/standard_dialogs.h"
#include "runtime/ui/window.h"
#include "services/desktop/word_pad.h"
#include "services/layouts/layout_upgrade.h"
#include "services/messages/writable_folder.h"
#include "services/office/window_ole_host.h"

#include <filesystem>
#include <functional>
#include <map>

namespace generator {

namespace {

using namespace rt::ui;

// The texts are written in UTF-8 here and shown in Windows-1250.
std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

void choosePrinter() {
    std::string printer = rt::report::currentPrinter().name;
    // The dialog edits the name in place; the printer changes only when it is accepted.
    if (printerDialog("Odabir printera", printer)) {
        rt::report::setCurrentPrinter(rt::report::printerNamed(printer));
    }
}

// "Upute": the work flow of the tool in short.
void showGuide() {
    message(cp("Redoslijed rada:|"
               "1. Kreiranje spoja: struktura baze u radnidir/<projekt>.sql|"
               "2. Pregled MYsql: pregled te datoteke|"
               "3. Punim polja: tablice i polja u katalog|"
               "4. Pogledaj datoteku: inc datoteka odabrane tablice|"
               "5. Formiraj inc: PopisDatoteka.inc i DeclarDat.inc|"
               "Export u XLS: označena polja odabrane tablice u tablični kalkulator|"
               "Alat treba samo prava čitanja na bazi."),
            "Upute", Icon::Information);
}

void editSettings() {
    shell::startWordPad(SetupFile.clipped());
}

void GeneratorFrame() {
    Window w("Application  QX tabgrif Verzija 1.1", {0, 0, 640, 420}, WindowKind::Frame);
    w.setResizable(true);
    std::map<int, std::function<void()>> actions;
    // Registers the action under the control's id and returns the control, so setStatusText can be
    // chained.
    const auto on = [&](Control& control, std::function<void()> action) -> Control& {
        actions[control.id()] = std::move(action);
        return control;
    };
    auto& file = w.menu("&Datoteka");
    on(w.item("Pocetak", file.id(), "?ITEM3"), startSchemaBrowser);
    on(w.item("&Odabir printer", file.id(), "?PRINTSETUP"), choosePrinter)
        .setStatusText("Odabir printera");
    w.separator(file.id());
    // Closing is posted as an event; the loop below ends when nextEvent yields nothing.
    on(w.item("Kraj", file.id(), "?EXIT"), [&w] {
        w.post(EventKind::CloseWindow);
    }).setStatusText("Kraj rada");
    on(w.toolButton("Upute", "?BUTTON1"), showGuide);
    on(w.toolButton(cp("Podešavanja"), "?BUTTON1:2"), editSettings);

    w.open();
    // Settings are loaded after the window opens and before the first browser starts.
    LoadSetup();
    startSchemaBrowser();
    while (auto event = w.nextEvent()) {
        switch (event->kind) {
        case EventKind::OpenWindow:
        case EventKind::GainFocus:
        case EventKind::Sized:
            w.display();
            break;
        case EventKind::Accepted:
            // A control id without an action is ignored.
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

void startSchemaBrowser() {
    // Each call starts another thread running SchemaBrowser, so the menu item can open more than
    // one browser.
    rt::startThread(SchemaBrowser, 25000);
}

void ProgramBody() {
    // The tool keeps its settings, dumps and sources in the working folder.
    services::endUnlessFolderWritable(std::filesystem::current_path());
    // The tool opens its local files without the donor register's layout upgrade.
    LOCUS_DOUPGRADEFILE = 0;
    vomar::office::showAutomationErrorsInMessageBoxes();
    // This desktop has no setting for showing window contents while dragging, so there is
    // nothing to switch off for the run.
    GeneratorFrame();
}

} // namespace generator
