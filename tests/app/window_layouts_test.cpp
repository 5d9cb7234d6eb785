// Every window of the program vomar opened on the Qt backend, as a person sees it on a screen
// of 1280x1024 at the program's fonts: the windows of the catalogue (started by name, forms
// for a new row), the forms of the engines' catalogue, and the windows that other windows
// open (the data view, its layout editor, the donor choice), and the data view under every
// shipped list layout with a row of typical values. In none may a caption, a prompt, a tab,
// a column header, a typical value of a column be cut by its box, nor a control lie outside
// its window or its group, nor a group be drawn over the next row
// (runtime/qt/layout_faults.h).

#include "donations/donor_search.h"
#include "pattern/config_catalog.h"
#include "pattern/form.h"
#include "pattern/requests.h"
#include "reports/lists/list_layouts.h"
#include "reports/view/data_view.h"
#include "reports/view/default_layouts.h"
#include "reports/view/layout_editor.h"
#include "reports/view/report_rows.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/layout_faults.h"
#include "runtime/qt/window_view.h"
#include "services/table_use.h"
#include "services/window_catalog.h"
#include "tests/app/qt_window_fixture.h"
#include "tests/support/typical_rows.h"

#include <QPixmap>
#include <QWidget>
#include <cstdlib>

namespace app_qt {

namespace {

// The catalogue's procedures that open no window of their own: the login's seeds.
const std::set<std::string> withoutWindow = {"DODAJKATEGORIJEPRIZNANJA", "DODAJPRAZNIKE",
                                             "DODAJZUPANIJE", "INSTALIRAJMENI"};

// Where the pictures of the windows go when VOMAR_WINDOW_PICTURES names a folder (to look
// at them); none otherwise.
std::string pictureFolder() {
    const char* folder = std::getenv("VOMAR_WINDOW_PICTURES");
    return folder != nullptr ? folder : "";
}

class WindowLayouts : public QtWindowTest {
protected:
    // Starts the procedure, looks at every window it opened, closes them (answering "Ne"),
    // and adds what is wrong, under `name`, to the faults.
    void look(const std::string& name, std::function<void()> procedure, bool needsWindow = true) {
        SCOPED_TRACE(name);
        const auto before = openWindows();
        const auto opened = start(std::move(procedure));
        if (needsWindow) {
            EXPECT_FALSE(opened.empty()) << name << " opened no window";
        }
        for (const WindowId id : opened) {
            const std::string picture =
                pictureFolder().empty()
                    ? std::string()
                    : pictureFolder() + "/" + name + "-" + std::to_string(id) + ".png";
            const auto seen = widgets().onGui([id, picture](rt::qt::GuiHost& host) {
                const rt::qt::WindowView* view = host.window(id);
                std::vector<std::string> found;
                if (view != nullptr) {
                    if (!picture.empty()) {
                        view->root()->grab().save(QString::fromStdString(picture));
                    }
                    found = rt::qt::layoutFaults(*view);
                    for (auto& fault : found) {
                        fault = "\"" + view->root()->windowTitle().toStdString() + "\": " + fault;
                    }
                }
                return found;
            });
            for (const auto& fault : seen) {
                faults.push_back(name + " " + fault);
            }
            ++windowsSeen;
        }
        closeAllBut(before);
    }

    std::vector<std::string> faults;
    int windowsSeen = 0;
};

// QXPODACI holding one row of typical values for `layout`, its running number included.
void fillTypicalRow(const reports::ShippedLayout& layout) {
    QXPODACI.free();
    const auto cells = testsupport::typicalRow(layout);
    QxpodaciRow& row = QXPODACI.buffer();
    row = QxpodaciRow{};
    for (std::size_t k = 0; k < cells.size() && k < row.POLJE.size(); ++k) {
        row.POLJE[k] = cells[k];
    }
    QXPODACI.add();
}

bool isCatalogedForm(const std::string& name) {
    const auto& forms = pattern::catalogedForms();
    return std::any_of(forms.begin(), forms.end(),
                       [&](const pattern::CatalogedForm& f) { return f.window == name; });
}

// A row of typical values in the tables whose lists show them: a donor with a donation and
// an award (the donor cards and the registers), a postcard of the queue. Numbers at their
// full width, as the lists' pictures allow them.
void addTypicalRows(TestDatabase& db) {
    const std::vector<std::string> statements = {
        "INSERT INTO davatelji (id, oib, prezime, ime, datumr, spol, krvnagrupa, adresa, mjesto) "
        "VALUES (9999999, 99999999999, 'Kovačević', 'Ana', " +
            std::to_string(rt::date(12, 28, 1985)) +
            ", 'M', 'AB+', "
            "'Ulica kralja Zvonimira 128', 'Zagreb')",
        "INSERT INTO evidencija (id, id_davatelja, prezime, ime, datum, id_davalista, "
        "nazivdavalista, id_akcije, brdavanja, opis) VALUES (9999999, 9999999, 'Kovačević', "
        "'Ana', " +
            std::to_string(rt::date(12, 28, 2026)) +
            ", 9999999, 'Dom zdravlja Čakovec', 9999999, 150, "
            "'Akcija Gornja Stubica')",
        "INSERT INTO evidencijapriznanja (id, id_davatelja, datumprimitka, kategorija, "
        "primiopriznanje) VALUES (9999999, 9999999, " +
            std::to_string(rt::date(12, 28, 2026)) + ", 99999, 'DA')",
        "INSERT INTO dopisnice (idp, prezimeime, adresa, mjesto, mjestoodrzavanja, datum1, "
        "vrijeme1, datum2, vrijeme2, idorganizacije, nazivorganizacije) VALUES (99999, "
        "'Kovačević Ana', 'Ulica kralja Zvonimira 128', '10000 Zagreb', 'Dom zdravlja Čakovec', "
        "'28. listopad 2026. ponedjeljak', '08:00 - 12:00', '29. listopad 2026. utorak', "
        "'08:00 - 12:00', 9999999999, 'Grad Zagreb')",
    };
    for (const auto& statement : statements) {
        ASSERT_TRUE(db.execute(rt::utf8ToCp1250(statement))) << statement;
    }
}

TEST_F(WindowLayouts, EveryWindowShowsItsTextsWholeAndItsControlsInPlace) {
    addTypicalRows(*db);
    for (const std::string& name : shell::registeredWindows()) {
        const int request = isCatalogedForm(name) ? pattern::insertRecord : 0;
        look(
            name,
            [name, request] {
                rt::GLOBALREQUEST = request;
                shell::findWindow(name)();
            },
            !withoutWindow.contains(name));
    }
    for (const auto& form : pattern::catalogedForms()) {
        if (shell::findWindow(form.window)) {
            continue; // opened above
        }
        look(form.window, [make = form.make] {
            rt::GLOBALREQUEST = pattern::insertRecord;
            pattern::Form(make()).run();
        });
    }
    look("PRIKAZPODATAKA", [] {
        reports::fillReportRows({{"1", "  Horvat Ana", "  Zagreb"}});
        PRIKAZPODATAKA("Ispis po akciji", 0, 1);
    });
    // A list whose layout holds no format (an office's layout from before formats were kept):
    // the columns as designed, 22 units (five characters and a half) each.
    look("PRIKAZPODATAKA as designed", [] {
        {
            const shell::TableUse use(QXISPIS, 1, shell::TableUse::OpenOnly{});
            QXISPIS.clear();
            QXISPIS->QXPROC = "Lista bez formata";
            QXISPIS->QXLOZINKA = 0;
            QXISPIS->COLBROJ = 3;
            ASSERT_TRUE(QXISPIS.add());
        }
        reports::fillReportRows({{"49210", "AB+", "M"}}); // what five characters hold
        PRIKAZPODATAKA("Lista bez formata", 0, 1);
    });
    look("PODESIPRIKAZ", [] { PODESIPRIKAZ(); });
    look(
        "ODABIRDAVATELJA", [] { ODABIRDAVATELJA("a"); }, false);
    reports::installLayouts(reports::listLayouts());
    for (const reports::ShippedLayout& layout : reports::listLayouts()) {
        look("PRIKAZPODATAKA " + std::string(layout.key), [&layout] {
            fillTypicalRow(layout);
            PRIKAZPODATAKA(layout.key, 0, 1);
        });
    }
    EXPECT_GT(windowsSeen, 40);
    std::string all;
    for (const auto& fault : faults) {
        all += fault + "\n";
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

} // namespace

} // namespace app_qt
