// Every window of the program vomar opened on the Qt backend, as a person sees it on a screen
// of 1280x1024 at the program's fonts: the windows of the catalogue (started by name, forms
// for a new row), the forms of the engines' catalogue, and the windows that other windows
// open (the data view, its layout editor, the donor choice). In none may a caption, a prompt,
// a tab or a column header be cut by its box, nor a control lie outside its window or its
// group, nor a group be drawn over the next row (runtime/qt/layout_faults.h).

#include "donations/donor_search.h"
#include "pattern/config_catalog.h"
#include "pattern/form.h"
#include "pattern/requests.h"
#include "reports/view/data_view.h"
#include "reports/view/layout_editor.h"
#include "reports/view/report_rows.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/layout_faults.h"
#include "runtime/qt/window_view.h"
#include "services/window_catalog.h"
#include "tests/app/qt_window_fixture.h"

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

bool isCatalogedForm(const std::string& name) {
    const auto& forms = pattern::catalogedForms();
    return std::any_of(forms.begin(), forms.end(),
                       [&](const pattern::CatalogedForm& f) { return f.window == name; });
}

TEST_F(WindowLayouts, EveryWindowShowsItsTextsWholeAndItsControlsInPlace) {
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
    for (const auto& list : pattern::catalogedLists()) {
        if (!shell::findWindow(list.window)) {
            continue;
        }
        look(list.window + "-odabir", [name = list.window] {
            rt::GLOBALREQUEST = pattern::selectRecord;
            shell::findWindow(name)();
        });
    }
    look("PRIKAZPODATAKA", [] {
        reports::fillReportRows({{"1", "  Horvat Ana", "  Zagreb"}});
        PRIKAZPODATAKA("Ispis po akciji", 0, 1);
    });
    look("PODESIPRIKAZ", [] { PODESIPRIKAZ(); });
    look(
        "ODABIRDAVATELJA", [] { ODABIRDAVATELJA("a"); }, false);
    EXPECT_GT(windowsSeen, 40);
    std::string all;
    for (const auto& fault : faults) {
        all += fault + "\n";
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

} // namespace

} // namespace app_qt
