#include "reports/report_menu.h"

#include "reports/lists/list_layouts.h"
#include "reports/lists/postcard_preparation.h"
#include "reports/lists/report_codes.h"
#include "reports/menu_tree.h"
#include "reports/report_help.h"
#include "reports/view/data_view.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/report/printer.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/standard_dialogs.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/data_view_call.h"
#include "services/desktop/enter_by_tab.h"
#include "services/desktop/kept_printer.h"
#include "services/desktop/postcard_queue.h"
#include "services/desktop/window_catalog.h"
#include "services/layouts/table_use.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

namespace reports {

namespace {

using rt::ui::Control;
using rt::ui::EventKind;
using rt::ui::Window;

constexpr int tabCount = 15;
constexpr int pickRequest = 4;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

std::string cut32(std::string text) {
    text = std::string(rt::clip(text));
    return text.size() > 32 ? text.substr(0, 32) : text;
}

// A number field that names a row of a register, with its lookup button and the name shown
// beside it.
struct Lookup {
    Lookup(std::int32_t* v, shell::WindowName w, std::function<bool(std::int32_t)> r,
           std::function<std::int32_t()> p, std::function<std::string()> n,
           std::function<void(ReportCriteria&)> a = {})
        : value(v), window(w), read(std::move(r)), picked(std::move(p)), name(std::move(n)),
          after(std::move(a)) {}

    std::int32_t* value = nullptr;
    shell::WindowName window;               // the register's pick list in the catalogue
    std::function<bool(std::int32_t)> read; // reads the row by its key; true when found
    std::function<std::int32_t()> picked;   // the number of the row the pick list left
    std::function<std::string()> name;      // the text beside the field
    std::function<void(ReportCriteria&)> after;
    std::string* mirror = nullptr; // where the lists read the text beside the field
    int entry = 0;
    int button = 0;
    std::string shown;
    std::int32_t shownFor = 0; // the number that `shown` belongs to
    // The number the field held when it was last left with a number that stood (at first the
    // opening's default, such as the bound "Do šifre:" 99999): leaving the field with it
    // again looks nothing up, as only a number the person typed is looked up.
    std::int32_t settled = 0;
    // The text has a line of its own as wide as the tab and shows whole; beside the field it
    // is cut to 32 characters.
    bool ownLine = false;
};

// The tables the menu opens while it is open (the first user on the thread opens them).
struct MenuTables {
    shell::TableUse akcije{AKCIJE};
    shell::TableUse qxreport{QXREPORT};
    shell::TableUse dopisnice{DOPISNICE};
    shell::TableUse davalista{DAVALISTA};
    shell::TableUse davatelji{DAVATELJI};
    shell::TableUse evidencija{EVIDENCIJA};
    shell::TableUse priznanja{EVIDENCIJAPRIZNANJA};
    shell::TableUse kategorije{KATPRIZNANJA};
    shell::TableUse naselja{NASELJA};
    shell::TableUse opcine{OPCINE};
    shell::TableUse organizacije{ORGANIZACIJE};
    shell::TableUse pozivi{POZIV_AKCIJA};
    shell::TableUse praznici{PRAZNICI};
    shell::TableUse zupanije{ZUPANIJE};
    shell::TableUse etikete{ETIKETE, 1, shell::TableUse::OpenOnly{}};
    shell::TableUse koordinate{KORDINATEDOPISNICA, 1, shell::TableUse::OpenOnly{}};
};

// "Odabir printera": the printer of the program's next prints.
void choosePrinter() {
    services::choosePrinter("Odabir printera");
}

class ReportMenu {
public:
    ReportMenu();
    void run();

private:
    void declare();
    void declareTab(int tab, Control& sheet);
    Control& dateField(int parent, const char* prompt, std::int32_t& value, const char* picture,
                       int x, int y);
    Control& numberField(int parent, const char* prompt, std::int32_t& value, const char* picture,
                         int x, int y);
    // The number's entry, its "..." and the name it finds; the name's control.
    Control& lookupField(int parent, const char* prompt, Lookup lookup, const char* picture, int x,
                         int y, const char* equate = "");
    void counts(int parent, int y);
    void settlementRange(int tab, int parent, int y, const char* from, const char* to);
    void organisationRange(int tab, int parent, int y, const char* from, const char* to);
    void sexOption(int parent, int x, int y, bool award);
    void buildTree();
    void showTree();
    void choose(std::size_t row);
    std::optional<std::size_t> selectedTreeRow();
    void selectTreeRow(std::size_t row);
    void fold(std::size_t row, bool open);
    // Keys, the double click and the expanders of the tree: they fold and unfold its nodes.
    bool takeTreeEvent(const rt::ui::Event& event);
    // A double click or a key that folds or unfolds on the tree's selected row.
    void foldByKey(const rt::ui::Event& event, std::size_t row);
    void start();
    void open();
    // The window's events besides those of the tree and the keyboard class.
    void takeEvent(const rt::ui::Event& event);
    void takeAccepted(int control);
    // The buttons of the tabs and under the tree, by their equates.
    void pressButton(std::string_view equate);
    void openDriveInvitations();
    bool takeLookup(int control, bool fromButton);
    // Opens the register's pick list over the field's number; true when a row was picked,
    // whose number the field then holds.
    bool pick(Lookup& lookup);
    void leaveLookupEntry(Lookup& lookup);
    void pressLookupButton(Lookup& lookup);
    // The text beside the field from the row its number names, and what follows from it.
    void showChoice(Lookup& lookup);

    Lookup settlementLookup(std::int32_t& value);
    Lookup organisationLookup(std::int32_t& value);
    Lookup driveLookup(std::int32_t& value, std::function<void(ReportCriteria&)> after = {});

    ReportCriteria c_;
    std::unique_ptr<MenuTables> tables_;
    Window window_;
    std::vector<TreeRow> tree_;
    std::vector<std::size_t> shownRows_;
    rt::String<255> note_;
    rt::String<20> routine_; // LOC:ROUTINE
    std::int32_t response_ = 2;
    std::deque<Lookup> lookups_; // stable: the window binds to their texts
    int tree_id_ = 0, sheet_ = 0, start_ = 0, bloodGroups_ = 0, printerButton_ = 0, help_ = 0;
    std::vector<int> tabs_;
    std::vector<int> awardSex_;
};

ReportMenu::ReportMenu() : window_(cp("Meni izvještaja"), {0, 0, 480, 300}) {
    if (GLO_ODDATUMA == 0) {
        GLO_ODDATUMA = rt::dayNumberOf(1900, 1, 1);
    }
    if (GLO_DODATUMA == 0) {
        GLO_DODATUMA = rt::today();
    }
}

Control& ReportMenu::dateField(int parent, const char* prompt, std::int32_t& value,
                               const char* picture, int x, int y) {
    window_.prompt(cp(prompt), parent).at(x, y, 80, 10);
    return window_.entry(picture, {}, parent)
        .use(rt::ui::bind(value, cp(prompt)))
        .at(x + 82, y, 50, 10);
}

Control& ReportMenu::numberField(int parent, const char* prompt, std::int32_t& value,
                                 const char* picture, int x, int y) {
    window_.prompt(cp(prompt), parent).at(x, y, 80, 10);
    return window_.entry(picture, {}, parent)
        .use(rt::ui::bind(value, cp(prompt)))
        .at(x + 82, y, 40, 10);
}

Control& ReportMenu::lookupField(int parent, const char* prompt, Lookup lookup, const char* picture,
                                 int x, int y, const char* equate) {
    lookup.entry = numberField(parent, prompt, *lookup.value, picture, x, y).id();
    if (*equate != '\0') {
        window_.control(lookup.entry).setEquate(equate);
    }
    lookup.button = window_.button("...", {}, parent).at(x + 124, y, 12, 10).id();
    lookups_.push_back(std::move(lookup));
    Lookup& kept = lookups_.back();
    return window_.string({}, parent)
        .use(rt::ui::bind(kept.shown, std::string(kept.window.name) + ":NAZIV"))
        .at(x + 142, y, 86, 10); // room after the button
}

void ReportMenu::counts(int parent, int y) {
    numberField(parent, "Od broja davanja:", c_.ODBROJADAV, "@n_5", 4, y);
    numberField(parent, "Do broja davanja:", c_.DOBROJADAV, "@n_5", 4, y + 14);
}

Lookup ReportMenu::settlementLookup(std::int32_t& value) {
    return {&value, shell::WindowName{"NASELJA"},
            [](std::int32_t v) {
                NASELJA.clear();
                NASELJA->SIFRANASELJA = v;
                return NASELJA.get(NAS_PRIMARY);
            },
            [] { return NASELJA->SIFRANASELJA; }, [] { return NASELJA->NAZIVNASELJA.clipped(); }};
}

Lookup ReportMenu::organisationLookup(std::int32_t& value) {
    return {&value, shell::WindowName{"ORGANIZACIJE"},
            [](std::int32_t v) {
                ORGANIZACIJE.clear();
                ORGANIZACIJE->ID = v;
                return ORGANIZACIJE.get(ORG_PRIMARY);
            },
            [] { return ORGANIZACIJE->ID; }, [] { return ORGANIZACIJE->NAZIV.clipped(); }};
}

Lookup ReportMenu::driveLookup(std::int32_t& value, std::function<void(ReportCriteria&)> after) {
    return {&value,
            shell::WindowName{"AKCIJE"},
            [](std::int32_t v) {
                AKCIJE.clear();
                AKCIJE->ID = v;
                return AKCIJE.get(AKC_PRIMARY);
            },
            [] { return AKCIJE->ID; },
            [] { return AKCIJE->OPIS.clipped(); },
            std::move(after)};
}

void ReportMenu::settlementRange(int tab, int parent, int y, const char* from, const char* to) {
    RangeNames& names = c_.NAZIVI[static_cast<std::size_t>(tab)];
    Lookup first = settlementLookup(c_.ODSIFRE);
    first.mirror = &names.ODSIFRE;
    lookupField(parent, from, std::move(first), "@n_5", 4, y);
    Lookup last = settlementLookup(c_.DOSIFRE);
    last.mirror = &names.DOSIFRE;
    lookupField(parent, to, std::move(last), "@n_5", 4, y + 14);
}

void ReportMenu::organisationRange(int tab, int parent, int y, const char* from, const char* to) {
    RangeNames& names = c_.NAZIVI[static_cast<std::size_t>(tab)];
    Lookup first = organisationLookup(c_.ODSIFREORG);
    first.mirror = &names.ODSIFREORG;
    lookupField(parent, from, std::move(first), "@n_6", 4, y);
    Lookup last = organisationLookup(c_.DOSIFREORG);
    last.mirror = &names.DOSIFREORG;
    lookupField(parent, to, std::move(last), "@n_6", 4, y + 14);
}

void ReportMenu::sexOption(int parent, int x, int y, bool award) {
    Control& option = window_.option("Spol", "", parent).use(rt::ui::bind(c_.SPOL, "LOC:SPOL"));
    option.at(x, y, 100, 44);
    window_.radio(cp("M - Muški"), option.id(), "M").at(x + 4, y + 10, 90, 10);
    window_.radio(cp("Z - Ženski"), option.id(), "Z").at(x + 4, y + 20, 90, 10);
    window_.radio("S - Svi", option.id(), "S").at(x + 4, y + 30, 90, 10);
    if (award) {
        awardSex_.push_back(option.id());
    }
}

void ReportMenu::declareTab(int tab, Control& sheet) {
    const int t = window_.tab(std::to_string(tab), sheet.id()).id();
    tabs_.push_back(t);
    switch (tab) {
    case 2:
        dateField(t, "Od Datuma:", GLO_ODDATUMA, "@d6.", 4, 20);
        dateField(t, "Do Datuma:", GLO_DODATUMA, "@d6.", 4, 34);
        counts(t, 52);
        break;
    case 3:
        sexOption(t, 4, 20, false);
        counts(t, 70);
        break;
    case 4:
        settlementRange(tab, t, 20, "Od šifre:", "Do šifre:");
        counts(t, 52);
        break;
    case 5:
        organisationRange(tab, t, 20, "Od šifre:", "Do šifre:");
        counts(t, 52);
        break;
    case 6: {
        Control& status =
            window_.option("Oznaka", "", t).use(rt::ui::bind(c_.OZNAKA, "LOC:OZNAKA"));
        status.at(4, 20, 80, 64);
        const char* states[] = {"A-Aktivni", "P-Pasivni", "O-Ostali", "U-Umrli", "S-Svi"};
        for (int i = 0; i < 5; ++i) {
            window_.radio(states[i], status.id(), std::string(1, states[i][0]))
                .at(8, 30 + i * 10, 70, 10);
        }
        Control& groups = window_.group("Krvna grupa", t).at(90, 20, 100, 64);
        bloodGroups_ = groups.id();
        for (int i = 0; i < 8; ++i) {
            window_.check(c_.KRVNAGRUPA[i], {}, groups.id())
                .use(rt::ui::bind(c_.KRVNAGRUPA[i], "LOC:KRVNAGRUPA_" + std::to_string(i + 1)))
                .setValues(c_.KRVNAGRUPA[i], "")
                .at(94 + (i / 4) * 46, 30 + (i % 4) * 12, 40, 10);
        }
        counts(t, 92);
        break;
    }
    case 7:
        counts(t, 20);
        break;
    case 8:
        lookupField(t, "Davatelj:",
                    {&c_.SIFRADAVATELJA, shell::WindowName{"DAVATELJI"},
                     [](std::int32_t v) {
                         DAVATELJI.clear();
                         DAVATELJI->ID = v;
                         return DAVATELJI.get(DA_PRIMARY);
                     },
                     [] { return DAVATELJI->ID; },
                     [] { return DAVATELJI->PREZIME.clipped() + " " + DAVATELJI->IME.clipped(); }},
                    "@n_7", 4, 20);
        break;
    case 9:
        lookupField(t, "Akcija:", driveLookup(c_.IDAKCIJE), "@n_7", 4, 20);
        break;
    case 10:
        lookupField(t, "Šifra županije:",
                    {&c_.ZUPANIJA, shell::WindowName{"ZUPANIJE"},
                     [](std::int32_t v) {
                         ZUPANIJE.clear();
                         ZUPANIJE->SIFRAZUPANIJE = static_cast<std::uint16_t>(v);
                         return ZUPANIJE.get(ZUP_KSIFRAZUPANIJE);
                     },
                     [] { return static_cast<std::int32_t>(ZUPANIJE->SIFRAZUPANIJE); },
                     [] { return ZUPANIJE->NAZIV.clipped(); }},
                    "@n02", 4, 20);
        break;
    case 11: {
        settlementRange(tab, t, 20, "Od mjesta stanovanja:", "Do mjesta stanovanja:");
        organisationRange(tab, t, 48, "Od organizacije rada:", "Do organizacije rada:");
        sexOption(t, 4, 76, true);
        const auto category = [this](std::int32_t& value, const char* label, bool sex) {
            return Lookup{&value,
                          shell::WindowName{"KATPRIZNAJA"},
                          [](std::int32_t v) {
                              KATPRIZNANJA.clear();
                              KATPRIZNANJA->ID = v;
                              return KATPRIZNANJA.get(KAT_KID);
                          },
                          [] { return KATPRIZNANJA->ID; },
                          [label] { return label + rt::numberText(KATPRIZNANJA->MIN); },
                          [sex](ReportCriteria& c) {
                              if (sex) {
                                  c.SPOL = KATPRIZNANJA->SPOL.clipped();
                              }
                          }};
        };
        Lookup kategorija = category(c_.ODKATEGORIJE, "Za broj davanja: ", true);
        kategorija.mirror = &c_.KATEGORIJA;
        lookupField(t, "Kategorija:", std::move(kategorija), "@n_14", 4, 124);
        lookupField(t, "Do kategorije:", category(c_.DOKATEGORIJE, "Broj davanja: ", false),
                    "@n_14", 4, 138);
        break;
    }
    case 12:
        settlementRange(tab, t, 20, "Od mjesta stanovanja:", "Do mjesta stanovanja:");
        organisationRange(tab, t, 48, "Od organizacije rada:", "Do organizacije rada:");
        window_.progress(0, 100, {}, t)
            .use(rt::ui::bind(c_.PROGRES, "L:PROGRES"))
            .at(4, 80, 220, 10);
        break;
    case 13: {
        settlementRange(tab, t, 20, "Od mjesta stanovanja:", "Do mjesta stanovanja:");
        organisationRange(tab, t, 48, "Od organizacije rada:", "Do organizacije rada:");
        // The drive's description on two lines of their own as wide as the tab (descriptions
        // name the site and the day, and are long); each check box on a line of its own.
        Lookup drive = driveLookup(
            c_.AKCIJA, [](ReportCriteria& c) { c.ODDATUMA = c.AKCIJA != 0 ? AKCIJE->DATUM : 0; });
        drive.ownLine = true;
        lookupField(t, "Akcija:", std::move(drive), "@n_7", 4, 76, "?LOC:AKCIJA:13")
            .at(4, 88, 228, 18);
        dateField(t, "Datum akcije:", c_.ODDATUMA, "@d6.", 4, 110);
        window_.check("Samo s neispravnim br. mob.", {}, t)
            .use(rt::ui::bind(c_.SAMOBEZTELEFONA, "LOC:SAMOBEZTELEFONA"))
            .setValues("1", "0")
            .at(4, 124, 160, 10);
        window_.check("Samo s ispravnim br. mob.", {}, t)
            .use(rt::ui::bind(c_.SAMOSTELEFONOM, "LOC:SAMOSTELEFONOM"))
            .setValues("1", "0")
            .at(4, 136, 160, 10);
        // The two buttons of one caption tell by their icons (an SMS, a contact) and tips
        // what each opens, each beside the button that makes what it opens.
        // Declared in the order they stand, line by line, so that Tab and Shift+Tab go from
        // each "Otvori postojeće" to the button beside it.
        window_.button(cp("Otvori postojeće"), "?OtvoriNaljepnice", t)
            .setTip(cp("Otvori postojeće naljepnice"))
            .setIcon("KONTAKT.png")
            .at(4, 150, 70, 14);
        window_.button("Kreiranje novih naljepnica", "?NoveNaljepnice", t).at(78, 150, 100, 14);
        window_.button(cp("Otvori postojeće"), "?OtvoriSMS", t)
            .setTip(cp("Otvori postojeće SMS pozive akcije"))
            .setIcon("SMS.png")
            .at(4, 166, 70, 14);
        window_.button(cp("Priprema slanja SMS-ova"), "?PripremaSMS", t).at(78, 166, 100, 14);
        window_.progress(0, 100, {}, t)
            .use(rt::ui::bind(c_.PROGRES, "L:PROGRES"))
            .at(4, 184, 220, 10);
        break;
    }
    case 14: {
        // The postcards name the drive's site: the text beside the drive is its site, on a
        // line of its own as wide as the tab, two lines high (site names are long).
        Lookup drive = driveLookup(c_.AKCIJA);
        drive.name = [] { return AKCIJE->OPIS_DAVALISTA.clipped(); };
        drive.ownLine = true;
        lookupField(t, "Akcija:", std::move(drive), "@n_7", 4, 20, "?LOC:AKCIJA:14")
            .at(4, 32, 228, 18);
        lookupField(t, "Vrsta koordinata:",
                    {&c_.KORDINATEDOPISNICE, shell::WindowName{"KORDINATEISPISADOPISNICE"},
                     [](std::int32_t v) {
                         KORDINATEDOPISNICA.clear();
                         KORDINATEDOPISNICA->ID = v;
                         return KORDINATEDOPISNICA.get(KDO_KID);
                     },
                     [] { return KORDINATEDOPISNICA->ID; },
                     [] { return KORDINATEDOPISNICA->OPIS.clipped(); }},
                    "@n3", 4, 54);
        window_.progress(0, 100, {}, t)
            .use(rt::ui::bind(c_.PROGRES, "L:PROGRES"))
            .at(4, 72, 220, 10);
        window_.button(cp("Otvori postojeće dopisnice"), "?OtvoriDopisnice", t).at(4, 88, 110, 14);
        break;
    }
    case 15:
        dateField(t, "Od datuma:", GLO_ODDATUMA, "@d06.", 4, 20);
        dateField(t, "Do datuma:", GLO_DODATUMA, "@d06.", 4, 34);
        break;
    default:
        break;
    }
}

void ReportMenu::declare() {
    Window& w = window_;
    w.setSystemMenu(true);
    w.string(cp("Opis izvještaja")).at(4, 4, 100, 10);
    auto& tree = w.list("?List1").at(4, 16, 230, 232);
    rt::ui::ListColumn column;
    column.header = "";
    column.width = 239;
    column.tree = true;
    tree.addColumn(column).setHeader(false);
    tree.setFrom(rt::ui::ListSource{
        [this] { return shownRows_.size(); },
        [this](std::size_t row) { return treeRow(tree_, shownRows_.at(row - 1)); }});
    // Right and "+" unfold a node, Left and "-" fold it (Left on a row of a node goes up to
    // it); Up and Down only move; a click on a node's expander unfolds or folds it.
    tree.alert(rt::ui::key::right).alert(rt::ui::key::left).alertCharacters();
    tree_id_ = tree.id();
    w.string({}).use(rt::ui::bind(note_, "QTR1:NAPOMENA")).at(4, 250, 230, 20);
    help_ = w.button("F12", "?Help").at(4, 276, 30, 14).id();
    printerButton_ = w.button("Odabir printera", "?OdabirPrintera").at(38, 276, 70, 14).id();
    w.string("Uvjeti ispisa").at(240, 4, 100, 10);
    Control& sheet = w.sheet("?Sheet1").at(240, 16, 236, 250);
    sheet_ = sheet.id();
    const rt::ui::Rect area = sheet.rect();
    for (int tab = 1; tab <= tabCount; ++tab) {
        const std::size_t before = w.controlIds().size();
        declareTab(tab, sheet);
        // The controls of a tab are declared from the tab's corner: placed within the sheet.
        const auto ids = w.controlIds();
        for (std::size_t i = before + 1; i < ids.size(); ++i) {
            Control& control = w.control(ids[i]);
            const rt::ui::Rect r = control.rect();
            control.setRect({r.x + area.x, r.y + area.y, r.width, r.height});
        }
    }
    start_ = w.button("Start ispis", "?Start").at(240, 272, 120, 18).id();
}

void ReportMenu::buildTree() {
    auto rows = readMenuTree(GLO_METODAISPIS.view());
    if (!rows) {
        rt::ui::message(rt::errorText(), "", rt::ui::Icon::None);
        tree_.clear();
    } else {
        tree_ = std::move(*rows);
    }
}

void ReportMenu::showTree() {
    shownRows_ = visibleTreeRows(tree_);
    window_.control(tree_id_).refreshRows();
}

void ReportMenu::choose(std::size_t row) {
    const TreeRow& entry = tree_[row];
    routine_ = entry.LNAME.view().substr(0, 20);
    note_ = entry.NAPOMENA.view();
    const std::string code = routine_.clipped();
    for (const int option : awardSex_) {
        window_.control(option).enable(code != "PRIZNANJA_PRED" && code != "PRIZNAJA_DOL");
    }
    for (const int tab : tabs_) {
        window_.control(tab).hide();
    }
    window_.control(start_).setText("Start ispisa");
    const int number = tabNumber(entry.TAB.view());
    window_.control(tabs_[static_cast<std::size_t>(number - 1)]).unhide();
    window_.control(sheet_).setChoice(number);
    if (number == 14) {
        window_.control(start_).setText("Pripremi nove dopisnice");
    }
    window_.control(bloodGroups_).enable(code == "DAV_KRVNA_GRUPA");
    window_.display();
}

std::optional<std::size_t> ReportMenu::selectedTreeRow() {
    const int row = window_.control(tree_id_).selected();
    if (row < 1 || static_cast<std::size_t>(row) > shownRows_.size()) {
        return std::nullopt;
    }
    return shownRows_[static_cast<std::size_t>(row - 1)];
}

void ReportMenu::selectTreeRow(std::size_t row) {
    const auto at = std::find(shownRows_.begin(), shownRows_.end(), row);
    if (at != shownRows_.end()) {
        window_.control(tree_id_).setSelected(static_cast<int>(at - shownRows_.begin()) + 1);
    }
}

void ReportMenu::fold(std::size_t row, bool open) {
    if (foldNode(tree_, row, open)) {
        showTree();
        selectTreeRow(row); // the rows above it stay as they were: it keeps its place
        window_.display();
    }
}

bool ReportMenu::takeTreeEvent(const rt::ui::Event& event) {
    if (event.control != tree_id_) {
        return false;
    }
    if (event.kind == EventKind::Expanded || event.kind == EventKind::Contracted) {
        if (event.row >= 1 && static_cast<std::size_t>(event.row) <= shownRows_.size()) {
            fold(shownRows_[static_cast<std::size_t>(event.row - 1)],
                 event.kind == EventKind::Expanded);
        }
        return true;
    }
    if (event.kind != EventKind::AlertKey && event.kind != EventKind::Accepted) {
        return false;
    }
    const bool folding = event.kind == EventKind::Accepted || event.key == rt::ui::key::right ||
                         event.key == rt::ui::key::left || event.character != 0;
    if (!folding) {
        return false; // Enter and the other keys of the window's keyboard class
    }
    if (const auto row = selectedTreeRow()) {
        foldByKey(event, *row);
    }
    return true; // other typed characters mean nothing in the tree
}

void ReportMenu::foldByKey(const rt::ui::Event& event, std::size_t row) {
    if (event.kind == EventKind::Accepted) { // a double click
        fold(row, !isUnfolded(tree_, row));
    } else if (event.key == rt::ui::key::right || event.character == '+') {
        fold(row, true);
    } else if (event.character == '-') {
        fold(row, false);
    } else if (event.key == rt::ui::key::left) {
        // On an unfolded node it folds it; elsewhere it goes to the node above.
        if (isUnfolded(tree_, row)) {
            fold(row, false);
        } else if (const auto parent = parentRow(tree_, row)) {
            selectTreeRow(*parent);
            choose(*parent);
        }
    }
}

bool ReportMenu::pick(Lookup& lookup) {
    rt::GLOBALREQUEST = pickRequest;
    rt::GLOBALRESPONSE = 0;
    shell::callWindow(lookup.window);
    const bool picked = rt::GLOBALRESPONSE == 1;
    if (picked) {
        *lookup.value = lookup.picked();
    }
    return picked;
}

// The field was left with a number other than the one it stood at: a number that names no row
// opens the pick list; the field stays where no row was picked.
void ReportMenu::leaveLookupEntry(Lookup& lookup) {
    bool stands = true;
    if (*lookup.value != 0 && !lookup.read(*lookup.value)) {
        stands = pick(lookup);
        if (!stands) {
            window_.select(lookup.entry);
        }
    }
    if (stands) {
        lookup.settled = *lookup.value;
    }
}

// "...": the pick list over the field's number, answered to the menu's caller too.
void ReportMenu::pressLookupButton(Lookup& lookup) {
    lookup.read(*lookup.value);
    const bool picked = pick(lookup);
    response_ = picked ? 1 : 2;
    if (picked) {
        lookup.settled = *lookup.value;
    } else {
        // A pick list left without a choice gives the focus back to the field, also when its
        // "..." opened it.
        window_.select(lookup.entry);
    }
}

bool ReportMenu::takeLookup(int control, bool fromButton) {
    const auto found = std::find_if(lookups_.begin(), lookups_.end(), [&](const Lookup& lookup) {
        return control == (fromButton ? lookup.button : lookup.entry);
    });
    if (found == lookups_.end()) {
        return false;
    }
    Lookup& lookup = *found;
    if (fromButton) {
        pressLookupButton(lookup);
    } else if (*lookup.value == lookup.settled) {
        return true;
    } else {
        leaveLookupEntry(lookup);
    }
    showChoice(lookup);
    // The tabs that share the variable (the drive of tabs 13 and 14) show the new choice
    // too, with what follows from it (the drive's day); an unchanged one stays as it is.
    for (Lookup& other : lookups_) {
        if (&other != &lookup && other.value == lookup.value && other.shownFor != *other.value) {
            showChoice(other);
        }
    }
    window_.display();
    return true;
}

void ReportMenu::showChoice(Lookup& lookup) {
    if (*lookup.value != 0) {
        lookup.read(*lookup.value);
    }
    lookup.shown = *lookup.value == 0 ? std::string()
                   : lookup.ownLine   ? std::string(rt::clip(lookup.name()))
                                      : cut32(lookup.name());
    lookup.shownFor = *lookup.value;
    if (lookup.mirror != nullptr) {
        *lookup.mirror = lookup.shown;
    }
    if (lookup.after) {
        lookup.after(c_);
    }
}

void ReportMenu::start() {
    window_.update();
    runReportCode(routine_.view(), c_);
    window_.display();
}

void ReportMenu::open() {
    tables_ = std::make_unique<MenuTables>();
    c_.REDISPLAY = [this] { window_.display(); };
    declare();
    for (std::size_t i = 1; i < tabs_.size(); ++i) {
        window_.control(tabs_[i]).hide();
    }
    window_.control(bloodGroups_).disable();
    window_.open();
    // Coordinate set 1 is read so that its name shows.
    for (Lookup& lookup : lookups_) {
        if (lookup.value == &c_.KORDINATEDOPISNICE && lookup.read(*lookup.value)) {
            lookup.shown = cut32(lookup.name());
            lookup.shownFor = *lookup.value;
        }
    }
    for (Lookup& lookup : lookups_) {
        lookup.settled = *lookup.value;
    }
    buildTree();
    showTree();
    // The first row is highlighted, so that the keys that fold and unfold act from the start.
    if (!shownRows_.empty()) {
        selectTreeRow(shownRows_.front());
    }
}

void ReportMenu::takeEvent(const rt::ui::Event& event) {
    if (event.kind == EventKind::Rejected) {
        rt::ui::beep();
        window_.select(event.control);
        window_.display(event.control);
    } else if (event.kind == EventKind::NewSelection && event.control == tree_id_) {
        if (const auto row = selectedTreeRow()) {
            choose(*row);
        }
    } else if (event.kind == EventKind::Accepted) {
        takeAccepted(event.control);
    }
}

void ReportMenu::takeAccepted(int control) {
    if (control == start_) {
        start();
    } else if (!takeLookup(control, false) && !takeLookup(control, true)) {
        pressButton(window_.control(control).equate());
    }
}

void ReportMenu::openDriveInvitations() {
    if (c_.AKCIJA == 0 || c_.ODDATUMA == 0) {
        rt::ui::message("Odaberite akciju!!!");
        return;
    }
    GLO_IDAKCIJE = c_.AKCIJA;
    shell::callWindow("POZIVNAAKCIJESMSPREGLED");
}

void ReportMenu::pressButton(std::string_view equate) {
    using Action = void (*)(ReportMenu&);
    static constexpr std::pair<std::string_view, Action> buttons[] = {
        {"?OtvoriSMS", [](ReportMenu& menu) { menu.openDriveInvitations(); }},
        {"?OtvoriNaljepnice", [](ReportMenu&) { shell::callWindow("DATOTEKAETIKETA"); }},
        {"?OtvoriDopisnice",
         [](ReportMenu& menu) { shell::openPostcardQueue(menu.c_.KORDINATEDOPISNICE); }},
        {"?NoveNaljepnice",
         [](ReportMenu& menu) {
             fillDriveLabels(menu.c_);
             menu.window_.display();
         }},
        {"?PripremaSMS",
         [](ReportMenu& menu) {
             fillDriveInvitations(menu.c_);
             menu.window_.display();
         }},
        {"?OdabirPrintera", [](ReportMenu&) { choosePrinter(); }},
        {"?Help", [](ReportMenu&) { showReportHelp(); }},
    };
    const auto button = std::find_if(std::begin(buttons), std::end(buttons),
                                     [equate](const auto& b) { return b.first == equate; });
    if (button != std::end(buttons)) {
        button->second(*this);
    }
}

void ReportMenu::run() {
    open();
    ENTERBYTABCLASS keys;
    keys.INIT(1);
    while (auto event = window_.nextEvent()) {
        if (!takeTreeEvent(*event) && !keys.TAKEEVENT()) {
            takeEvent(*event);
        }
    }
    rt::GLOBALRESPONSE = response_;
}

} // namespace

} // namespace reports

void ISPISI() {
    reports::ReportMenu().run();
}

void UPIT() {
    rt::ui::Window w("Upit", {0, 0, 300, 200});
    w.setSystemMenu(true);
    w.text("?GLO:UPIT").use(rt::ui::bind(GLO_UPIT, "GLO:UPIT")).at(4, 4, 292, 192);
    w.open();
    while (w.nextEvent()) {
    }
    rt::GLOBALRESPONSE = 2;
}

namespace reports {

void installMenuFile() {
    std::error_code error;
    const auto path = std::filesystem::current_path(error) / "meni.inc";
    if (!std::filesystem::exists(path, error)) {
        std::ofstream out(path, std::ios::binary);
        out << shippedMenuFile();
    }
    installLayouts(listLayouts());
}

void registerReportWindows() {
    shell::registerWindow("ISPISI", ISPISI);
    shell::registerWindow("UPIT", UPIT);
    shell::registerWindow("INSTALIRAJMENI", installMenuFile);
    shell::registerDataView([](std::string_view key, std::int32_t metoda, shell::ListFill fill) {
        PRIKAZPODATAKA(key, metoda, 0, 0, std::move(fill));
    });
    registerRegisterLists();
    registerDonorLists();
    registerDonationLists();
    registerAwardLists();
    registerControlLists();
    registerDriveFills();
    registerPostcardPreparation();
}

} // namespace reports
