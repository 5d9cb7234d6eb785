/*
 * Builds and runs the dialog that edits the current layout record in QXISPIS, plus the steps its
 * buttons take. Entries are bound to the record's fields and to R_PDFPRINTER, so the buttons act
 * on the buffer itself. An event goes first to the Enter-by-Tab handler, then to checks for
 * rejected entries and the empty paper field. Only accepted events reach the buttons. "Spremi"
 * moves the window's values into the buffer, fills defaults through prepareLayoutSave and writes
 * the record; the window closes only when the write succeeds.
 */
#include "reports/view/layout_editor.h"

#include "reports/report_help.h"
#include "reports/view/report_rows.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/error.h"
#include "runtime/report/printer.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/standard_dialogs.h"
#include "runtime/ui/window.h"
#include "services/desktop/enter_by_tab.h"
#include "services/desktop/kept_printer.h"
#include "services/layouts/table_use.h"

namespace reports {

void prepareLayoutSave() {
    // Today is read once, so a first save puts the same date in DATUMIZMJENE and DATUMREVIZIJE.
    const std::int32_t today = rt::today();
    if (QXISPIS->DATUMIZMJENE == 0) {
        QXISPIS->DATUMIZMJENE = today;
    }
    QXISPIS->DATUMREVIZIJE = today;
    if (QXISPIS->OMJER.isZero()) {
        QXISPIS->OMJER = rt::Decimal::fromUnits(80, 2);
    }
    if (QXISPIS->COLBROJ == 0) {
        QXISPIS->COLBROJ = 2;
    }
}

namespace {

using rt::ui::bind;
using rt::ui::EventKind;
using rt::ui::Window;

// Literals here are UTF-8, while the dialogs and messages take Windows-1250 text.
std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// The dialog starts from the layout's own font, and the fields are written back only when it
// returns true; a colour of none is stored as 0.
void chooseFont() {
    rt::ui::FontSpec font{QXISPIS->FONTTYPE.clipped(), QXISPIS->FONTSIZE,
                          rt::ui::Color{QXISPIS->FONTCOLOR}, QXISPIS->FONTSTYLE};
    if (rt::ui::fontDialog("Odaberite font ", font)) {
        QXISPIS->FONTTYPE = font.face;
        QXISPIS->FONTSIZE = font.size;
        QXISPIS->FONTCOLOR = font.color.isNone() ? 0 : font.color.value;
        QXISPIS->FONTSTYLE = font.style;
    }
}

// "Odaberi ": the printer of the layout becomes current, the user may choose another, and
// the one current afterwards is the layout's printer.
void choosePrinter() {
    // With no printer named in the layout, the runtime's current printer stays as it is, and the
    // choice starts from it.
    const std::string named = R_PDFPRINTER.clipped();
    if (!named.empty()) {
        rt::report::setCurrentPrinter(rt::report::printerNamed(named));
    }
    services::choosePrinter("Odabir printer ");
    // The printer current after the choice is stored, even when it is the one that was already
    // current.
    const std::string current = rt::report::currentPrinter().name;
    rt::ui::message(cp("Podešen je printer:") + current);
    R_PDFPRINTER = current;
}

// The runtime's error of the failed write, with the server's own text when it gave one.
std::string failedWriteText() {
    // The server's text is appended in parentheses, as "runtime text (server text)".
    std::string text = rt::errorText();
    if (const std::string server = rt::fileError(); !server.empty()) {
        text += " (" + server + ")";
    }
    return text;
}

} // namespace

} // namespace reports

void PODESIPRIKAZ() {
    using namespace reports;
    shell::TableUse layouts(QXISPIS, 1, shell::TableUse::OpenOnly{});
    // A failed read is reported, but the window still opens on whatever the buffer holds.
    if (!readCurrentLayout()) {
        rt::ui::message(rt::errorText());
    }

    Window w("Podesi prikaz podataka", {0, 0, 470, 300}, rt::ui::WindowKind::Dialog);
    w.setSystemMenu(true);
    w.prompt("Broj  kolona").at(4, 4, 44, 10);
    w.entry("@n3", "?QXI:COLBROJ").use(bind(QXISPIS->COLBROJ, "QXI:COLBROJ")).at(50, 4, 20, 10);
    w.string(cp("Širina")).at(18, 18, 30, 10);
    w.string("Naziv kolone").at(50, 18, 100, 10);
    w.string("Picture").at(152, 18, 60, 10);
    w.string("Pozicija(L/R/C)").at(214, 18, 40, 10);
    w.string("Suma").at(266, 18, 19, 10);
    // There is one row per shown column, 12 units apart from y 30, so the third column sits at 30
    // + 2*12 = 54. Its equates end in k+1, as in "?QXI:COLNAZIV_3".
    for (int k = 0; k < shownColumns; ++k) {
        const std::string n = std::to_string(k + 1);
        const int y = 30 + k * 12;
        w.string(n).at(4, y, 12, 10);
        w.entry("@n_5", "?QXI:COLSIRINA_" + n)
            .use(bind(QXISPIS->COLSIRINA[k], "QXI:COLSIRINA_" + n))
            .at(18, y, 30, 10);
        w.entry("@s35", "?QXI:COLNAZIV_" + n)
            .use(bind(QXISPIS->COLNAZIV[k], "QXI:COLNAZIV_" + n))
            .at(50, y, 100, 10);
        w.entry("@s20", "?QXI:COLPICTURE_" + n)
            .use(bind(QXISPIS->COLPICTURE[k], "QXI:COLPICTURE_" + n))
            .at(152, y, 60, 10);
        w.entry("@s1", "?QXI:COLPOZ_" + n)
            .use(bind(QXISPIS->COLPOZ[k], "QXI:COLPOZ_" + n))
            .at(214, y, 14, 10);
        // A checked box stores "1" in COLSUM and an unchecked one stores " ".
        w.check({}, "?QXI:COLSUM_" + n)
            .use(bind(QXISPIS->COLSUM[k], "QXI:COLSUM_" + n))
            .setValues("1", " ")
            .at(266, y, 12, 10);
    }
    // Each setting gets a prompt and an entry in the right-hand column. `equate + 1` drops the
    // leading "?" for the binding name, so "?QXI:PAPIR" binds as "QXI:PAPIR".
    const auto row = [&](const char* prompt, const char* picture, const char* equate, int y,
                         auto& variable) -> rt::ui::Control& {
        // The column beside the columns' table: room after their titles ("Suma"), and
        // before the entries for the longest prompt.
        w.prompt(cp(prompt)).at(290, y, 98, 10);
        return w.entry(picture, equate).use(bind(variable, equate + 1)).at(390, y, 76, 10);
    };
    // The paper entry's id is kept for the Selected check in the loop.
    const int paper = row("A4/A3", "@s2", "?QXI:PAPIR", 4, QXISPIS->PAPIR).id();
    row("Polje grupe", "@s35", "?QXI:GRUPA", 18, QXISPIS->GRUPA);
    w.string(cp("Grupa se uključuje sa 1 u polju br 20")).at(290, 29, 176, 10);
    row("Nova Stanica grupe (DA/NE)", "@s2", "?QXI:GRUPANOVASTR", 40, QXISPIS->GRUPANOVASTR);
    row("Datum izmjene", "@d6.", "?QXI:DATUMIZMJENE", 54, QXISPIS->DATUMIZMJENE);
    row("Datum revizije:", "@d6.", "?QXI:DATUMREVIZIJE", 68, QXISPIS->DATUMREVIZIJE);
    row("Horizontalni pomak", "@n-6", "?QXI:HORPOMAK", 82, QXISPIS->HORPOMAK);
    row("Omjer List/Ispis", "@n6.2", "?QXI:OMJER", 96, QXISPIS->OMJER);
    w.text("?QXI:QXSTRING").use(bind(QXISPIS->QXSTRING, "QXI:QXSTRING")).at(290, 112, 176, 70);
    const int font = w.button("Font", "?BUTTON1").at(290, 188, 50, 14).id();
    w.button("Podloga", "?BUTTON5").at(344, 188, 50, 14);
    const int help = w.button("Info", "?BUTTON1:4").setTip(cp("Pomoć")).at(398, 188, 30, 14).id();
    w.prompt("Pdf Printer:").at(290, 210, 50, 10);
    w.entry("@s100", "?R:PDFPRINTER").use(bind(R_PDFPRINTER, "R:PDFPRINTER")).at(342, 210, 124, 10);
    const int printer = w.button("Odaberi ", "?BUTTON4").at(342, 224, 60, 14).id();
    const int keep = w.button("Spremi", "?BUTTON4:2").at(406, 224, 60, 14).id();
    const int save = w.button("Spremi", "?BUTTON1:3").at(290, 270, 80, 18).id();

    ENTERBYTABCLASS keys;
    w.open();
    keys.INIT(0);
    while (auto event = w.nextEvent()) {
        // An event the Tab handler takes is used up and goes no further.
        if (keys.TAKEEVENT()) {
            continue;
        }
        // A rejected entry gets a beep and is selected and shown again, so the user corrects it
        // before going on.
        if (event->kind == EventKind::Rejected) {
            rt::ui::beep();
            w.select(event->control);
            w.display(event->control);
            continue;
        }
        // Entering an empty paper field fills in "A4" and shows it straight away.
        if (event->kind == EventKind::Selected && event->control == paper &&
            QXISPIS->PAPIR.clipped().empty()) {
            QXISPIS->PAPIR = "A4";
            w.display(paper);
            continue;
        }
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        const int c = event->control;
        if (c == save) {
            // The window's values must be in the buffer before the defaults are filled and the
            // record is written.
            w.update();
            prepareLayoutSave();
            // When the write fails, the loop continues and the window stays open.
            if (!QXISPIS.put()) {
                // The edits stay in the window for another try.
                rt::ui::message(cp("Podaci nisu upisani: ") + failedWriteText(), cp("Pogreška"),
                                rt::ui::Icon::Exclamation);
                w.display();
                continue;
            }
            rt::ui::message("Upisani podaci");
            // Leaving the loop after a successful write closes the window.
            break;
        }
        if (c == font) {
            chooseFont();
        } else if (c == printer) {
            choosePrinter();
        } else if (c == keep) {
            // The printer name typed into the entry is moved into R_PDFPRINTER first, so that name
            // is the one stored.
            w.update();
            // writePdfPrinter returns an empty text on success and the reason otherwise.
            if (const std::string problem = writePdfPrinter(R_PDFPRINTER.clipped());
                !problem.empty()) {
                rt::ui::message(cp("Printer nije spremljen.|") + problem, cp("Pogreška"),
                                rt::ui::Icon::Exclamation);
            } else {
                rt::ui::message("Spremljeno:" + R_PDFPRINTER.clipped());
            }
        } else if (c == help) {
            showReportHelp();
        }
        // The window is redisplayed after each button, so fields changed in the buffer, such as
        // the font or the printer, show up.
        w.display();
    }
}
