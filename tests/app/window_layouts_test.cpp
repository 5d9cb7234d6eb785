// Every window of the program vomar opened on the Qt backend, as a person sees it on a screen
// of 1280x1024 at the program's fonts: the windows of the catalogue (started by name, forms
// for a new row, lists also as pick lists), the forms of the engines' catalogue, the windows
// that other windows open (the data view, its layout editor, the donor choice), the data view
// under every shipped list layout with a row of typical values, the print preview at its
// opening size and its small windows, and every message box they raise. In none may a
// caption, a prompt, a tab, a column header or a typical value of a column be cut by its box,
// nor a control lie outside its window or its group, nor a group or any two controls be drawn
// one over the other, nor a text or a button touch its neighbour on its line, nor a window
// that cannot be widened cut its title (runtime/qt/layout_check/layout_faults.h). Message boxes
// show their whole title under long program names; the report menu shows a long drive description
// whole.

#include "donations/donor_search.h"
#include "pattern/config_catalog.h"
#include "pattern/form.h"
#include "pattern/requests.h"
#include "reports/lists/list_layouts.h"
#include "reports/report_menu.h"
#include "reports/view/data_view.h"
#include "reports/view/default_layouts.h"
#include "reports/view/layout_editor.h"
#include "reports/view/report_rows.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/layout_check/accelerator_clashes.h"
#include "runtime/qt/layout_check/crowding_faults.h"
#include "runtime/qt/layout_check/layout_faults.h"
#include "runtime/qt/layout_check/title_faults.h"
#include "runtime/qt/person_input.h"
#include "runtime/qt/request_view.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/window_catalog.h"
#include "services/history/history_schema.h"
#include "services/history/row_history.h"
#include "services/layouts/table_use.h"
#include "services/preview/report_preview.h"
#include "shell/main_frame.h"
#include "tests/app/frame_menu_letters.h"
#include "tests/app/qt_window_fixture.h"
#include "tests/support/report_pages.h"
#include "tests/support/typical_rows.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <fstream>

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

// What is wrong in a message box as a person sees it: its title cut by its bar, a text or a
// button's caption cut, two of its parts drawn one over the other.
std::vector<std::string> boxFaults(rt::ui::RequestId id) {
    return testsupport::widgets().onGui([id](rt::qt::GuiHost& host) {
        std::vector<std::string> found;
        const rt::qt::RequestView* request = host.request(id);
        const QWidget* box = request != nullptr ? request->widget() : nullptr;
        if (box == nullptr) {
            return found;
        }
        for (auto part : {rt::qt::titleFaults(*box), rt::qt::dialogFaults(*box)}) {
            for (auto& fault : part) {
                found.push_back("the box \"" + box->windowTitle().toStdString() + "\": " + fault);
            }
        }
        return found;
    });
}

class WindowLayouts : public QtWindowTest {
protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        // Every message box that a window raises is looked at before it is answered.
        lookAtBox = [this](rt::ui::RequestId id) {
            for (auto& fault : boxFaults(id)) {
                faults.push_back(std::move(fault));
            }
        };
    }

    // What is wrong in a window as it is shown: its layout faults, each under its title.
    std::vector<std::string> layoutFaultsOf(const std::string& name, WindowId id) {
        const std::string picture = pictureFolder().empty() ? std::string()
                                                            : pictureFolder() + "/" + name + "-" +
                                                                  std::to_string(id) + ".png";
        return widgets().onGui([id, picture](rt::qt::GuiHost& host) {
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
    }

    // The layout faults of the window as it opens and on each of its other tabs, each chosen
    // by the mouse as a person does (a sheet whose tabs show no headers is left as it opens).
    std::vector<std::string> layoutFaultsOnEveryTab(const std::string& name, WindowId id) {
        std::vector<std::string> found = layoutFaultsOf(name, id);
        const std::set<std::string> asOpened(found.begin(), found.end());
        for (const auto& control : ui.controls(id)) {
            if (control.kind != rt::ui::ControlKind::Tab || control.text.empty() ||
                !openWindows().contains(id)) {
                continue;
            }
            try {
                ui.chooseTab(id, control.text);
            } catch (const std::exception&) {
                continue;
            }
            settle();
            const std::string tab = name + "-" + rt::cp1250ToUtf8(control.text);
            for (auto& fault : layoutFaultsOf(tab, id)) {
                if (!asOpened.contains(fault)) {
                    found.push_back("(" + tab + ") " + fault);
                }
            }
        }
        return found;
    }

    // Starts the procedure, looks at every window it opened (`check`: its layout unless set
    // otherwise), closes them (answering "Ne"), and adds what is wrong, under `name`, to the
    // faults.
    void look(const std::string& name, std::function<void()> procedure, bool needsWindow = true) {
        SCOPED_TRACE(name);
        if (pressFrameLetters) {
            pressLettersSharedWithTheFrame(name, procedure);
            return;
        }
        const auto before = openWindows();
        const auto opened = start(std::move(procedure));
        if (needsWindow) {
            EXPECT_FALSE(opened.empty()) << name << " opened no window";
        }
        for (const WindowId id : opened) {
            const auto seen = check ? check(name, id) : layoutFaultsOnEveryTab(name, id);
            for (const auto& fault : seen) {
                faults.push_back(name + " " + fault);
            }
            ++windowsSeen;
        }
        closeAllBut(before);
    }

    // Every window of the catalogue (forms for a new row, lists also as pick lists), the
    // forms of the engines' catalogue, and the windows that other windows open, looked at.
    void lookAtEveryWindow();

    // Under the logged-in frame: for every letter that a window the procedure opens holds
    // among its own controls and the frame's menu bar holds too, the window opened afresh and
    // Alt with the letter pressed in it; what went wrong, under `name` and the window's title
    // with the letter, added to the faults.
    void pressLettersSharedWithTheFrame(const std::string& name,
                                        const std::function<void()>& procedure);
    // Alt with the letter pressed in the window, as a person presses it; what went wrong added
    // to the faults.
    void pressLetter(const std::string& name, WindowId id, char letter);

    // The program started as a person starts it, in the test's folder on the test's database,
    // and logged in by keys; the frame, its menu bar up, with no other window open.
    WindowId logInByKeys();

    // After the walk: the windows were seen, and none had a fault (each listed, under `what`).
    void expectNoFaults(const char* what) {
        EXPECT_GT(windowsSeen, 40);
        std::string all;
        for (const auto& fault : faults) {
            all += fault + "\n";
        }
        EXPECT_TRUE(faults.empty()) << faults.size() << " " << what << ":\n" << all;
    }

    std::function<std::vector<std::string>(const std::string& name, WindowId)> check;
    bool pressFrameLetters = false;       // look() presses the letters shared with the frame's menu
    std::set<std::string> lettersPressed; // "window letter"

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
// full width, as the lists' pictures allow them; the rows' own numbers one below the highest
// their pictures hold, so that a form for a new row shows the next one in its field.
void addTypicalRows(TestDatabase& db) {
    for (const std::string& statement : services::historyStoreStatements()) {
        ASSERT_TRUE(db.execute(statement)) << statement;
    }
    const std::vector<std::string> statements = {
        "INSERT INTO davatelji (id, oib, prezime, ime, datumr, spol, krvnagrupa, adresa, mjesto) "
        "VALUES (9999998, 99999999999, 'Kovačević', 'Ana', " +
            std::to_string(rt::date(12, 28, 1985)) +
            ", 'M', 'AB+', "
            "'Ulica kralja Zvonimira 128', 'Zagreb')",
        "INSERT INTO evidencija (id, id_davatelja, prezime, ime, datum, id_davalista, "
        "nazivdavalista, id_akcije, brdavanja, opis) VALUES (9999998, 9999998, 'Kovačević', "
        "'Ana', " +
            std::to_string(rt::date(12, 28, 2026)) +
            ", 9999999, 'Dom zdravlja Čakovec', 9999999, 150, "
            "'Akcija Gornja Stubica')",
        "INSERT INTO evidencijapriznanja (id, id_davatelja, datumprimitka, kategorija, "
        "primiopriznanje) VALUES (9999998, 9999998, " +
            std::to_string(rt::date(12, 28, 2026)) + ", 99999, 'DA')",
        // A change of the donor's address in the history, at the full width of its columns.
        "INSERT INTO vomar_povijest.povijest (baza, tablica, kljuc, radnja, vrijeme, korisnik, "
        "stanica, racun, razlog, prije, poslije) VALUES ('" +
            db.name() +
            "', 'davatelji', 9999998, 'U', '2026-12-28 23:59:59.999999', 'ana.kovacevic', "
            "'URED-CAKOVEC-02', 'vomar@localhost', 'Sređivanje i spajanje podataka, posao 7.1', "
            "'{\"adresa\": \"Ulica kralja Zvonimira 128\"}', '{\"adresa\": \"Ulica kneza "
            "Branimira 128\"}')",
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

void WindowLayouts::lookAtEveryWindow() {
    // The history's store, which "Povijest promjena" reads (Konv. makes it in an office).
    for (const std::string& statement : services::historyStoreStatements()) {
        ASSERT_TRUE(db->execute(statement)) << statement;
    }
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
    look("POVIJESTPROMJENA of a donor", [] {
        services::showRowHistory({.table = "davatelji",
                                  .key = 9999998,
                                  .what = rt::utf8ToCp1250("davatelj 9999998 Kovačević Ana")});
    });
    look("PODESIPRIKAZ", [] { PODESIPRIKAZ(); });
    // The preview at its opening size, with its row of buttons and spin boxes, and its small
    // windows.
    look("REPORTPREVIEW", [] {
        auto pages = testsupport::reportPages(3, 96);
        REPORTPREVIEW(pages);
    });
    look("PREVIEW_JUMPTOPAGE", [] { PREVIEW_JUMPTOPAGE(1, 3); });
    look("PREVIEW_SELECTDISPLAY", [] {
        std::int32_t across = 2;
        std::int32_t down = 1;
        PREVIEW_SELECTDISPLAY(across, down);
    });
    look("askPrintRange", [] {
        std::int32_t from = 1;
        std::int32_t to = 3;
        services::askPrintRange(from, to);
    });
    look(
        "ODABIRDAVATELJA", [] { ODABIRDAVATELJA("a"); }, false);
    reports::installLayouts(reports::listLayouts());
    for (const reports::ShippedLayout& layout : reports::listLayouts()) {
        look("PRIKAZPODATAKA " + std::string(layout.key), [&layout] {
            fillTypicalRow(layout);
            PRIKAZPODATAKA(layout.key, 0, 1);
        });
    }
}

void WindowLayouts::pressLettersSharedWithTheFrame(const std::string& name,
                                                   const std::function<void()>& procedure) {
    const auto before = openWindows();
    auto opened = start(procedure);
    std::vector<std::pair<std::size_t, char>> presses; // the window's place among those opened
    for (std::size_t k = 0; k < opened.size(); ++k) {
        const auto shared = widgets().onGui([id = opened[k]](rt::qt::GuiHost& host) {
            std::vector<char> letters;
            const std::set<char> frame = frameMenuLetters(host);
            for (const char letter : ownLetters(host, id)) {
                if (frame.contains(letter)) {
                    letters.push_back(letter);
                }
            }
            return letters;
        });
        for (const char letter : shared) {
            presses.emplace_back(k, letter);
        }
        ++windowsSeen;
    }
    // Each letter in the windows as they stand after the letter before, where that only moved
    // the keyboard in them; opened afresh where it pressed a button that opened or closed a
    // window.
    for (std::size_t n = 0; n < presses.size(); ++n) {
        const auto [place, letter] = presses[n];
        settle();
        if (n > 0 && openedSince(before) != opened) {
            closeAllBut(before);
            opened = start(procedure);
        }
        if (opened.size() <= place) {
            faults.push_back(name + ": opened again without its window " + std::to_string(place));
            continue;
        }
        pressLetter(name, opened[place], letter);
    }
    closeAllBut(before);
}

void WindowLayouts::pressLetter(const std::string& name, WindowId id, char letter) {
    const std::string title = rt::cp1250ToUtf8(ui.windowProps(id).caption);
    std::unique_ptr<LetterPress> press;
    widgets().onGui([&press, id, letter](rt::qt::GuiHost& host) {
        press = std::make_unique<LetterPress>(host, id, letter);
    });
    ui.keyToFocus(id, rt::ui::key::alt | letter);
    const std::string fault = widgets().onGui([&press](rt::qt::GuiHost& host) {
        std::string found = press->fault();
        press.reset();
        // A frame's menu that the letter opened is closed as a person closes it.
        if (QWidget* menu = LetterPress::openFrameMenu(host)) {
            rt::qt::person::key(menu, rt::ui::key::esc);
        }
        return found;
    });
    if (!fault.empty()) {
        faults.push_back(name + " \"" + title + "\": " + fault);
    }
    lettersPressed.insert(name + " " + letter);
}

WindowId WindowLayouts::logInByKeys() {
    const auto environment = [](const char* variable) {
        const char* value = std::getenv(variable);
        return std::string(value != nullptr ? value : "");
    };
    // The server's settings as the program keeps them, its owner's only.
    std::ofstream("mysql_server.ini").close();
    std::filesystem::permissions("mysql_server.ini", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_write);
    std::ofstream("mysql_server.ini", std::ios::binary)
        << "[MYSQL]\r\nK:SetODBC=" << environment("VOMAR_ODBC_DSN")
        << "\r\nK:UserName=" << environment("VOMAR_DB_USER")
        << "\r\nK:PassWord=" << environment("VOMAR_DB_PASSWORD") << "\r\nK:Baza=" << db->name()
        << "\r\nK:Host=localhost\r\nK:Port=" << environment("VOMAR_DB_PORT") << "\r\n";
    std::ofstream("setup_vm.inc", std::ios::binary)
        << "KORNAZIV|Drustvo\r\nKORADRESA|Ulica 1\r\nKORMJESTO|Mjesto\r\n";
    start([] { MAIN(); });
    const auto login = ui.findWindow("Ulaz u program");
    if (!login.has_value()) {
        ADD_FAILURE() << "no login window\n" << ui.describe();
        return 0;
    }
    // The user's name, Tab, the password, Enter on to "Ulaz" and Enter on it.
    for (const int key :
         {int{'A'}, rt::ui::key::tab, int{'A'}, rt::ui::key::enter, rt::ui::key::enter}) {
        ui.keyToFocus(login->id, key);
        settle();
    }
    const auto cards = ui.findWindow("Kartice");
    if (ui.findWindow("Ulaz u program").has_value() || !cards.has_value()) {
        ADD_FAILURE() << "not logged in: no donor cards, which open after every login\n"
                      << ui.describe();
        return 0;
    }
    ui.keyToFocus(cards->id, rt::ui::key::esc);
    settle();
    const WindowId frame = widgets().onGui([](rt::qt::GuiHost& host) {
        return host.frame() != nullptr ? host.frame()->id() : WindowId{0};
    });
    EXPECT_EQ(openWindows(), std::set<WindowId>{frame}) << ui.describe();
    return frame;
}

TEST_F(WindowLayouts, EveryWindowShowsItsTextsWholeAndItsControlsInPlace) {
    addTypicalRows(*db);
    lookAtEveryWindow();
    expectNoFaults("faults");
}

// No two controls of a window that a person reaches at once share an accelerator (nor two
// items of one menu): each letter, pressed with Alt, reaches one control.
TEST_F(WindowLayouts, NoTwoControlsOfAWindowShareAnAccelerator) {
    check = [this](const std::string&, WindowId id) {
        std::vector<std::string> found;
        for (const auto& clash : rt::qt::acceleratorClashes(ui.controls(id))) {
            found.push_back("\"" + rt::cp1250ToUtf8(ui.windowProps(id).caption) + "\": \"" +
                            rt::cp1250ToUtf8(clash.first) + "\" and \"" +
                            rt::cp1250ToUtf8(clash.second) + "\" share their letter");
        }
        return found;
    };
    lookAtEveryWindow();
    expectNoFaults("clashes");
}

// Under the logged-in frame, whose menu bar holds "&Pregled i obrada podataka", "&Dnevni rad"
// and "&Odabir printer": in every window a letter that its own controls hold goes to them,
// not to the frame's menu (a button pressed or given the keyboard, a prompt's or a frame's
// control given the keyboard, a tab chosen), pressed with Alt as a person presses it.
TEST_F(WindowLayouts, AWindowsOwnLetterComesBeforeTheFramesMenu) {
    // A row in every list, so that the lists' buttons for a row ("&Pregled", "&Promjena") are
    // usable.
    addTypicalRows(*db);
    for (const char* statement :
         {"INSERT INTO akcije (id, opis, datum, dodatuma, opis_davalista) VALUES (7, 'Akcija "
          "Zabok', 82000, 82000, 'Dom zdravlja Zabok')",
          "INSERT INTO davalista (id, naziv) VALUES (7, 'Dom zdravlja Zabok')",
          "INSERT INTO opcine (sifraopcine, nazivopcine) VALUES (7, 'Zabok')",
          "INSERT INTO naselja (sifranaselja, nazivnaselja, ptt, sifraopcine, nazivopcine) "
          "VALUES (7, 'Zabok', '49210', 7, 'Zabok')",
          "INSERT INTO organizacije (id, naziv) VALUES (7, 'Grad Zabok')"}) {
        ASSERT_TRUE(db->execute(statement)) << statement;
    }
    const WindowId frame = logInByKeys();
    ASSERT_NE(frame, 0u);
    const auto frameLetters =
        widgets().onGui([](rt::qt::GuiHost& host) { return frameMenuLetters(host); });
    EXPECT_EQ(frameLetters, (std::set<char>{'D', 'O', 'P'}));
    pressFrameLetters = true;
    lookAtEveryWindow();
    EXPECT_GT(lettersPressed.size(), 40u);
    // The lists' "&Pregled" against "&Pregled i obrada podataka", in a list inside the frame and
    // in a pick list (a window of its own); a form's "&Odustani" and a pick list's "&Odabir"
    // against "&Odabir printer".
    for (const char* pressed :
         {"DAVATELJI P", "DAVATELJI-odabir P", "UNOSDAVATELJI O", "DAVATELJI-odabir O"}) {
        EXPECT_TRUE(lettersPressed.contains(pressed)) << pressed;
    }
    expectNoFaults("letters taken from the window");
    closeAllBut({});
}

// Every report of the report menu shows its criteria in place: each entry of the menu's tree
// chosen in turn (its sections unfolded by their expanders), a drive chosen where its tab asks
// for one, the tab of its criteria looked at as the window's layout.
TEST_F(WindowLayouts, EveryReportOfTheReportMenuShowsItsCriteriaInPlace) {
    ASSERT_TRUE(db->execute("INSERT INTO akcije (id, opis, datum, dodatuma, opis_davalista) VALUES "
                            "(7, 'Akcija Gornja Stubica', 82000, 82000, 'Gornja Stubica')"));
    std::ofstream("meni.inc", std::ios::binary) << reports::shippedMenuFile();
    const auto before = openWindows();
    const auto opened = start([] { ISPISI(); });
    ASSERT_EQ(opened.size(), 1u) << ui.describe();
    const WindowId menu = opened.front();
    const int list = ui.findControl(menu, "?List1");
    const auto collapsedRow = [&] {
        const auto rows = ui.rowTexts(menu, list);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (rows[row].find_first_not_of(' ') != std::string::npos &&
                rows[row].substr(rows[row].find_first_not_of(' '), 2) == "+ ") {
                return static_cast<int>(row) + 1;
            }
        }
        return 0;
    };
    for (int row = collapsedRow(); row != 0; row = collapsedRow()) {
        ui.clickExpander(menu, list, row);
        settle();
    }
    const auto rows = ui.rowTexts(menu, list);
    EXPECT_GT(rows.size(), 20u);
    // A drive chosen by its number where a tab asks for one: its name shows beside its "...".
    const auto chooseDrive = [&] {
        const auto controls = ui.controls(menu);
        for (std::size_t k = 1; k < controls.size(); ++k) {
            if (controls[k].kind == rt::ui::ControlKind::Entry &&
                controls[k - 1].kind == rt::ui::ControlKind::Prompt &&
                controls[k - 1].text == "Akcija:" && ui.isVisible(menu, controls[k].id)) {
                ui.type(menu, controls[k].id, "7");
                ui.key(menu, controls[k].id, rt::ui::key::tab);
                settle();
            }
        }
    };
    std::set<std::string> seen;
    for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
        ui.selectRow(menu, list, row);
        settle();
        chooseDrive();
        const std::string picture = pictureFolder().empty() ? std::string()
                                                            : pictureFolder() + "/ISPISI-row-" +
                                                                  std::to_string(row) + ".png";
        const auto found = widgets().onGui([menu, picture](rt::qt::GuiHost& host) {
            if (!picture.empty()) {
                host.window(menu)->root()->grab().save(QString::fromStdString(picture));
            }
            return rt::qt::layoutFaults(*host.window(menu));
        });
        for (const auto& fault : found) {
            if (seen.insert(fault).second) {
                faults.push_back(rt::cp1250ToUtf8(rows[static_cast<std::size_t>(row - 1)]) + ": " +
                                 fault);
            }
        }
    }
    closeAllBut(before);
    std::string all;
    for (const auto& fault : faults) {
        all += fault + "\n";
    }
    EXPECT_TRUE(faults.empty()) << all;
}

// A field that shows a typical long value shows it whole: the drive's description beside
// the drive chosen on the report menu's tab of labels and SMS invitations.
TEST_F(WindowLayouts, TheReportMenuShowsALongDriveDescriptionWhole) {
    // As long as descriptions get: the place, the month, the site and who invites.
    const std::string description = "Akcija Gornja Stubica travanj 2026, Dom kulture Matija "
                                    "Gubec, u suradnji s Udrugom umirovljenika";
    ASSERT_TRUE(db->execute(rt::utf8ToCp1250(
        "INSERT INTO akcije (id, opis, datum, dodatuma, opis_davalista) VALUES (7, '" +
        description + "', 82000, 82000, 'Gornja Stubica')")));
    std::ofstream("meni.inc", std::ios::binary) << reports::shippedMenuFile();
    const auto before = openWindows();
    const auto opened = start([] { ISPISI(); });
    ASSERT_EQ(opened.size(), 1u) << ui.describe();
    const WindowId menu = opened.front();
    const int list = ui.findControl(menu, "?List1");
    const int drives = ui.findRow(menu, list, "Akcije");
    ASSERT_NE(drives, 0) << ui.describe();
    ui.clickExpander(menu, list, drives);
    settle();
    const int labels = ui.findRow(menu, list, "Naljepnice i SMS pozivi");
    ASSERT_NE(labels, 0) << ui.describe();
    ui.selectRow(menu, list, labels);
    settle();
    const int drive = ui.findControl(menu, "?LOC:AKCIJA:13");
    ui.type(menu, drive, "7");
    ui.key(menu, drive, rt::ui::key::tab);
    settle();
    const auto seen = widgets().onGui(
        [menu](rt::qt::GuiHost& host) { return rt::qt::layoutFaults(*host.window(menu)); });
    EXPECT_EQ(seen, std::vector<std::string>{});
    std::vector<std::string> shown;
    for (const auto& control : ui.controls(menu)) {
        const std::string text = ui.shownText(menu, control.id);
        if (control.kind == rt::ui::ControlKind::String && ui.isVisible(menu, control.id) &&
            text.find("Gornja Stubica") != std::string::npos) {
            shown.push_back(rt::cp1250ToUtf8(text));
        }
    }
    EXPECT_EQ(shown, std::vector<std::string>{description});
    const std::string picture = pictureFolder();
    if (!picture.empty()) {
        widgets().onGui([menu, picture](rt::qt::GuiHost& host) {
            host.window(menu)->root()->grab().save(
                QString::fromStdString(picture + "/ISPISI-13.png"));
        });
    }
    closeAllBut(before);
}

// A form opened to change a row with typical long values shows each value whole in its
// entry: the drive form with a drive of a long description, site and time.
TEST_F(WindowLayouts, TheDriveFormShowsTypicalLongValuesWhole) {
    ASSERT_TRUE(db->execute(rt::utf8ToCp1250(
        "INSERT INTO akcije (id, opis, datum, dodatuma, oddo, opis_davalista, napomena) VALUES "
        "(7, 'Akcija Gornja Stubica travanj 2026, Dom kulture', 82000, 82000, "
        "'od 8:00 do 12:00 i od 16:00 do 19:00', 'Dom kulture Gornja Stubica, dvorana', "
        "'Ponijeti osobnu iskaznicu i karticu davatelja')")));
    look("UNOSAKCIJA", [] {
        shell::TableUse drives(AKCIJE);
        AKCIJE.clear();
        AKCIJE->ID = 7;
        ASSERT_TRUE(AKCIJE.get(AKC_PRIMARY));
        rt::GLOBALREQUEST = pattern::changeRecord;
        shell::findWindow("UNOSAKCIJA")();
    });
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// Message boxes with a short text under the program's usual name and under long ones: the
// title bar shows the box's caption, or the program's name where it has none, and the
// program's display name after the caption where one is set.
TEST_F(WindowLayouts, EveryMessageBoxShowsItsWholeTitleWhateverTheProgramsName) {
    struct Case {
        const char* program;
        const char* displayName;
        const char* caption;
        const char* text;
        const char* buttons; // "|" list; empty: the standard OK
    };
    const Case cases[] = {
        {"vomar", "", "", "Nema podataka!", ""},
        {"vomar", "", "Upis davatelja", "Upisati davatelje?", "---DA--- |---NE---"},
        {"vomar-podruznica-zagreb-centar", "", "", "Nema podataka!", ""},
        {"vomar-podruznica-zagreb-centar", "", "", "Brisati?", "&Da|&Ne"},
        {"vomar", "Davatelji krvi, podružnica Zagreb-Centar", "Greška", "Nema podataka!", ""},
        {"vomar", "Davatelji krvi, podružnica Zagreb-Centar", "", "Spremljeno.", ""},
    };
    const QString program = QCoreApplication::applicationName();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " / " + c.displayName + " / " + c.caption);
        widgets().onGui([&c](rt::qt::GuiHost&) {
            QCoreApplication::setApplicationName(QString::fromUtf8(c.program));
            QGuiApplication::setApplicationDisplayName(QString::fromUtf8(c.displayName));
        });
        rt::startThread(
            [&c] {
                const std::string text = rt::utf8ToCp1250(c.text);
                const std::string caption = rt::utf8ToCp1250(c.caption);
                if (*c.buttons == '\0') {
                    rt::ui::message(text, caption, rt::ui::Icon::Exclamation);
                } else {
                    rt::ui::message(text, caption, rt::ui::Icon::Question, c.buttons);
                }
            },
            0);
        ASSERT_TRUE(ui.waitUntil([&] { return !ui.requests().empty(); }, testsupport::patience));
        const auto id = ui.requests().back().id;
        EXPECT_EQ(boxFaults(id), std::vector<std::string>{});
        ui.answerMessageDefault(id);
        settle();
    }
    widgets().onGui([&program](rt::qt::GuiHost&) {
        QCoreApplication::setApplicationName(program);
        QGuiApplication::setApplicationDisplayName({});
    });
}

} // namespace

} // namespace app_qt
