/*
 * Builds the configuration of the donor register and the row colouring that goes with it. One
 * DonorRegisterState is shared, through a shared_ptr, by every lambda stored in the config, so it
 * lives as long as the browse does. orders() gives each tab a key and a filter whose SQL uses the
 * names Loc:Prezime, Loc:Id, Loc:Grupa and loc:datumR, and bindView binds those names to the typed
 * locator texts and the chosen date. addControls creates the extra controls and records their IDs
 * in the state, and takeEvent dispatches accepted events by those IDs. styleRow paints every row
 * with the colour from donorRowColour.
 */
#include "registers/donor_register.h"

#include "pattern/browse.h"
#include "pattern/pick_list.h"
#include "registers/donor_form.h"
#include "registers/donor_merge.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/croatian_case.h"
#include "runtime/core/text.h"
#include "runtime/data/field_access.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/contrast.h"
#include "runtime/ui/event.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/text_helpers.h"
#include "services/messages/standard_warning.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace registers {

using namespace pattern;

namespace {

using rt::data::Value;
using rt::ui::Align;
using rt::ui::Color;
using rt::ui::EventKind;

// The sort orders that the tabs select.
constexpr int bySurname = 6;
// These are the numbers by which the engine and locatorValue know the orders. Surname is the first
// tab but carries number 6.
constexpr int byNumber = 1;
constexpr int byBirthDate = 2;
constexpr int byBloodGroup = 3;
constexpr int byOrganisation = 4;
constexpr int bySettlement = 5;

// The "Nedostaje:" and "Prikaz:" buttons: the SQL condition each puts in force.
struct FilterButton {
    const char* text;
    std::int32_t colour; // text colour of the button; -1: none
    // The condition is stored as the window's filter exactly as written here. An empty condition
    // removes the filter.
    const char* condition;
};

// Each press replaces the whole filter, so only one condition is in force at a time: a
// "Nedostaje:" button drops any status filter, and the reverse. Most colours equal the row colour
// that donorRowColour gives for the same missing datum, so the buttons read as a legend of the row
// colours.
const FilterButton missingButtons[] = {
    {"Spol", 0x008080, "Spol=\"\""},
    {"Organizacija", 0xFF8000, "id_organizacije=0"},
    {"Prebivalište", 0x0080FF, "id_prebivalista=0"},
    {"Zabrana darivanja", 0xC0C0C0, "ZabranaDarivanjaDo=0"},
    {"Broj darivanja", 0x404080, "(BrojDarivanjaDo + Brojdavanja)=0"},
    {"Krvna grupa", 0x8080FF, "krvnagrupa=\"\""},
    {"Status", 0x80FF80, "aktivan=\"\""},
    {"Datum rođenja", 0x80FFFF, "datumr=0"},
};

// "Ostali" keeps the default text colour. "Svi" has an empty condition and shows every donor.
const FilterButton statusButtons[] = {
    {"Aktivni", 0xFF0000, "aktivan=\"A\""},
    {"Pasivni", 0x0000FF, "aktivan=\"P\""},
    {"Umrli", 0x000000, "aktivan=\"U\""},
    {"Ostali", -1, "aktivan=\"O\""},
    {"Svi", 0x008000, ""},
};

// What the window keeps beyond the engine's state, for the length of one call.
struct DonorRegisterState {
    // Holds the condition of the last filter button pressed. Every order's sqlFilterOf returns it
    // clipped.
    std::string filter;                       // L:FILTER
    std::int32_t birthDate = 0;               // LOC:DATUMR
    // Set by countDonors when the browse initialises, and shown through LOC:BROJ.
    std::int32_t count = 0;                   // LOC:BROJ
    // The first and second fields hold the text shown under the choose buttons; choose sets them,
    // and a stored merge clears them.
    rt::String<150> first;                    // LOC:PRVI
    rt::String<150> second;                   // LOC:DRUGI
    // The chosen donors' IDs. A value of 0 means not chosen, and mergePressed refuses to merge
    // then.
    std::int32_t firstId = 0;                 // LOC:IDPRVI
    std::int32_t secondId = 0;                // LOC:IDDRUGI
    // The OIB fields hold the OIB digits from oibDigits, compared only to ask before merging
    // donors whose OIBs differ.
    std::string firstOib;                     // LOC:OIBPRVI
    std::string secondOib;                    // LOC:OIBDRUGI
    // Maps each filter button's control ID to its condition, so that takeEvent finds the condition
    // with a single lookup.
    std::map<int, std::string> filterButtons; // control -> condition
    // Control IDs recorded by addControls. Until set they are 0, which takeEvent never matches
    // because it ignores events with control 0.
    int birthDateEntry = 0;
    int organisationButton = 0;
    int settlementButton = 0;
    int chooseFirst = 0;
    int chooseSecond = 0;
    int mergeButton = 0;
};

// A text of only spaces counts as blank, since it is clipped before the test.
bool blank(std::string_view text) {
    return rt::clip(text).empty();
}

// The OIB as its 11 digits (leading zeros kept); "00000000000" for none.
std::string oibDigits(const rt::Decimal& oib) {
    // Pads on the left to 11 digits; for example, units 12345678 give "00012345678". Longer
    // numbers are left as they are. A donor without an OIB gives "00000000000", so two such donors
    // compare equal.
    std::string digits = rt::numberText(oib.units());
    if (digits.size() < 11) {
        digits.insert(0, 11 - digits.size(), '0');
    }
    return digits;
}

// ---- the columns and the tabs ----------------------------------------------------------------

std::vector<BrowseColumn> columns() {
    // Only the header passes through the CP1250 conversion; the field names, pictures and sort
    // fields are plain ASCII.
    const auto column = [](const char* header, const char* field, const char* picture, int width,
                           Align align, const char* sortField) {
        return BrowseColumn{.header = rt::utf8ToCp1250(header),
                            .field = field,
                            .picture = picture,
                            .width = width,
                            .align = align,
                            .sortField = sortField};
    };
    std::vector<BrowseColumn> c = {
        column("ID", "DA:ID", "@n_10", 36, Align::Right, "da:id"),
        column("Grupa", "DA:KRVNAGRUPA", "@s3", 24, Align::Left, "da:krvnagrupa"),
        column("Prezime", "DA:PREZIME", "@s50", 70, Align::Left, "da:prezime"),
        column("Ime", "DA:IME", "@s50", 56, Align::Left, "da:ime"),
        column("Spol", "DA:SPOL", "@s1", 18, Align::Center, "da:spol"),
        column("Datum r.", "DA:DATUMR", "@d06.b", 52, Align::Left, "da:datumr"),
        column("Stari prog", "DA:BROJDARIVANJADO", "@n4", 36, Align::Right, "da:BrojDarivanjaDo"),
        column("Novi prog", "DA:BROJDAVANJA", "@n4", 36, Align::Right, "da:Brojdavanja"),
        column("Adresa", "DA:ADRESA", "@s100", 100, Align::Left, "da:adresa"),
        column("Mjesto", "DA:MJESTO", "@s100", 70, Align::Left, "da:mjesto"),
        column("Zadnje darivanje", "DA:DATZADDARIVANJA", "@d06.b", 52, Align::Left,
               "da:DatZadDarivanja"),
        column("Zabrana darivanja", "DA:ZABRANADARIVANJADO", "@d06.b", 52, Align::Left,
               "da:ZabranaDarivanjaDo"),
        column("OIB", "DA:OIB", "@n011b", 52, Align::Left, "da:oib"),
        column("Mobitel", "DA:MOBITEL", "@s50", 50, Align::Left, "da:mobitel"),
        column("Telefon", "DA:TELEFON", "@s50", 50, Align::Left, "da:telefon"),
        column("Email", "DA:EMAIL", "@s255", 70, Align::Left, "da:email"),
        column("Aktivan", "DA:AKTIVAN", "@s1", 30, Align::Center, "da:aktivan"),
        column("ID org.", "DA:ID_ORGANIZACIJE", "@n5", 30, Align::Right, "da:id_organizacije"),
        column("Naziv Organizacije", "DA:NAZIVORGANIZACIJE", "@s100", 90, Align::Left,
               "da:nazivorganizacije"),
        column("Mjesto Organizacije", "DA:MJESTOORGANIZACIJE", "@s100", 80, Align::Left,
               "da:mjestoorganizacije"),
        column("mb", "DA:MB", "@n013b", 56, Align::Left, "da:mb"),
        column("Napomena", "DA:NAPOMENA", "@s255", 120, Align::Left, "da:napomena"),
    };
    // The first four columns (ID, blood group, surname, first name) are marked frozen.
    for (std::size_t i = 0; i < 4; ++i) {
        c[i].frozen = true;
    }
    return c;
}

// Clears the fields of a key in the record buffer, so that a locate starts at its first row.
void clearKey(std::size_t key) {
    // Clears each component field of the key in the raw record bytes, using the table's
    // declaration.
    const auto& decl = DAVATELJI.declaration();
    for (const auto& component : decl.keys.at(key).components) {
        rt::data::clearField(decl.fields[component.field], DAVATELJI.recordBytes());
    }
}

std::vector<BrowseOrder> orders(const std::shared_ptr<DonorRegisterState>& state) {
    // Every order gets the same filter function, so a filter button's condition stays in force
    // when the tab changes.
    const auto sqlFilter = [state](const Browse&) { return std::string(rt::clip(state->filter)); };
    std::vector<BrowseOrder> o(6);

    o[0].tab = "&1) Prezime";
    o[0].number = bySurname;
    o[0].key = DA_KONTROLA.index;
    o[0].locator = LocatorKind::Filter;
    o[0].locatorField = "DA:PREZIME";
    o[0].locatorEntry = LocatorEntry{"Prezime:", "@s50"};
    // An empty locator adds no filter. Otherwise the row must contain the typed text anywhere in
    // its upper-cased surname; bindView upper-cases the typed text too, so "ko" matches
    // "HORVATKOVIĆ".
    o[0].filterOf = [](const Browse& b) {
        return b.locatorValue(bySurname).empty()
                   ? std::string()
                   : std::string("INSTRING(Loc:Prezime,UPPER(da:prezime))");
    };

    o[1].tab = "&2) Id";
    o[1].number = byNumber;
    o[1].key = DA_PRIMARY.index;
    o[1].locator = LocatorKind::Filter;
    o[1].locatorField = "DA:ID";
    o[1].locatorEntry = LocatorEntry{"ID:", "@s30"};
    // Matches IDs whose text contains the typed text: "12" admits 12, 112 and 1203.
    o[1].filterOf = [](const Browse& b) {
        return b.locatorValue(byNumber).empty() ? std::string()
                                                : std::string("INSTRING(Loc:Id,da:id)");
    };

    o[2].tab = rt::utf8ToCp1250("&3)Datum rođenja");
    o[2].number = byBirthDate;
    o[2].key = DA_KDATUMR.index;
    o[2].locator = LocatorKind::Step;
    o[2].locatorField = "DA:DATUMR";
    // The range limits the list to one date of birth, the one typed in the tab's entry and kept in
    // state->birthDate.
    o[2].range = BrowseRange{"DA:DATUMR", "da:datumr = loc:datumR",
                             [state] { return Value(std::int64_t{state->birthDate}); }};

    o[3].tab = "&4)Krvna grupa";
    o[3].number = byBloodGroup;
    o[3].key = DA_KKRVNAGRUPA.index;
    o[3].locator = LocatorKind::Filter;
    o[3].locatorField = "DA:KRVNAGRUPA";
    o[3].locatorEntry = LocatorEntry{"Krvna Grupa:", "@s3", 60};
    // Compares the first N characters, where N is the length of the typed text. Typed "a" gives
    // SUB(UPPER(da:krvnagrupa),1,1) = UPPER(Loc:Grupa) and admits both A and AB groups. Only the
    // length is written into the SQL text; the typed text goes in as a bound value.
    o[3].filterOf = [](const Browse& b) {
        const std::string& typed = b.locatorValue(byBloodGroup);
        return typed.empty() ? std::string()
                             : "SUB(UPPER(da:krvnagrupa),1," + std::to_string(typed.size()) +
                                   ") = UPPER(Loc:Grupa)";
    };

    o[4].tab = "&5) Organizacija";
    o[4].number = byOrganisation;
    o[4].key = DA_KORGANIZACIJA.index;
    o[4].locator = LocatorKind::Step;
    o[4].locatorField = "DA:ID_ORGANIZACIJE";
    // The organisation comes from the ORGANIZACIJE record buffer, which the "Organizacija"
    // button's pick list fills. The settlement in the next order works the same way through
    // NASELJA.
    o[4].range = BrowseRange{"DA:ID_ORGANIZACIJE", "da:id_organizacije = org:id",
                             [] { return Value(std::int64_t{ORGANIZACIJE->ID}); }};

    o[5].tab = "&6) Mjesto";
    o[5].number = bySettlement;
    o[5].key = DA_KMJESTO.index;
    o[5].locator = LocatorKind::Step;
    o[5].locatorField = "DA:ID_PREBIVALISTA";
    o[5].range = BrowseRange{"DA:ID_PREBIVALISTA", "da:id_prebivalista = nas:SifraNaselja",
                             [] { return Value(std::int64_t{NASELJA->SIFRANASELJA}); }};

    for (auto& order : o) {
        order.sqlFilterOf = sqlFilter;
        // Entering an order clears its key in the buffer: the list shows its first rows.
        if (order.locator == LocatorKind::Filter) {
            // Only the three orders with a text locator (surname, ID, blood group) clear their key
            // on entry.
            order.entered = [key = order.key](Browse&) { clearKey(key); };
        }
    }
    return o;
}

// ---- the window's own controls ---------------------------------------------------------------

std::vector<int> tabsOf(const rt::ui::Window& w) {
    // Collects the tab controls in the order controlIds gives them. addControls takes positions 2,
    // 4 and 5 of the result as the third, fifth and sixth tabs, so that order must follow the
    // order of orders().
    std::vector<int> tabs;
    for (const int id : w.controlIds()) {
        if (w.control(id).state().kind == rt::ui::ControlKind::Tab) {
            tabs.push_back(id);
        }
    }
    return tabs;
}

void addControls(Browse& b, rt::ui::Window& w, DonorRegisterState& s) {
    const rt::ui::Rect list = b.list().rect();
    // The tab controls are placed 14 units below the top of the sheet.
    const int top = w.control(b.sheet()).rect().y + 14;
    const std::vector<int> tabs = tabsOf(w);

    w.prompt("Broj davatelja:").at(list.x + 50, 5, 56, 10);
    // The read-only count sits above the list, bound to s.count.
    w.string("").use(rt::ui::bind(s.count, "LOC:BROJ")).at(list.x + 106, 5, 50, 10);

    // Tab 3: the date of birth whose donors are shown.
    w.prompt(rt::utf8ToCp1250("Datum rođenja"), tabs.at(2)).at(list.x + 4, top + 2, 64, 10);
    s.birthDateEntry = w.entry("@d06.b", "?LOC:DATUMR", tabs.at(2))
                           .use(rt::ui::bind(s.birthDate, "LOC:DATUMR"))
                           .at(list.x + 72, top, 50, 12)
                           .id();
    // Tabs 5 and 6: the organisation and the settlement whose donors are shown.
    s.organisationButton =
        w.button("Organizacija ", "?Organizacija", tabs.at(4)).at(list.x + 4, top, 60, 14).id();
    w.string("", tabs.at(4))
        .use(rt::ui::bind(ORGANIZACIJE->NAZIV, "ORG:NAZIV"))
        .at(list.x + 70, top + 2, 200, 10);
    s.settlementButton = w.button("Mjesto", "?Mjesto", tabs.at(5)).at(list.x + 4, top, 60, 14).id();
    w.string("", tabs.at(5))
        .use(rt::ui::bind(NASELJA->NAZIVNASELJA, "NAS:NAZIVNASELJA"))
        .at(list.x + 70, top + 2, 200, 10);

    // Beside the list: the SQL filters, then the merge.
    const int x = list.x + list.width + 6;
    // y runs down from the top of the list: 11 for a group label, 14 per button and 4 between
    // groups.
    int y = list.y;
    const auto group = [&](const char* label, const auto& buttons) {
        w.prompt(label).at(x, y, 90, 10);
        y += 11;
        for (const FilterButton& f : buttons) {
            auto& button = w.button(rt::utf8ToCp1250(f.text)).at(x, y, 90, 13);
            // A colour of -1 keeps the default look of the button.
            if (f.colour >= 0) {
                // A light colour (light yellow, light green) is the button's face under black
                // text: the legend keeps its colour, and its text reads.
                if (rt::ui::readsBetterAsFace(Color{f.colour})) {
                    button.setBackground(Color{f.colour}).setFontColor(rt::ui::colors::black);
                } else {
                    button.setFontColor(Color{f.colour});
                }
            }
            s.filterButtons[button.id()] = f.condition;
            y += 14;
        }
        y += 4;
    };
    group("Nedostaje:", missingButtons);
    group("Prikaz:", statusButtons);
    // The merge is declared hidden and nothing shows it: an irreversible merge is not offered
    // a few clicks away.
    s.chooseFirst = w.button("1. Odaberi glavnog", "?OdaberiPrvog").at(x, y, 90, 13).hide().id();
    w.string("").use(rt::ui::bind(s.first, "LOC:PRVI")).at(x, y + 14, 90, 10).hide();
    y += 26;
    s.chooseSecond = w.button(rt::utf8ToCp1250("2. Odaberi spajajućeg"), "?OdaberiDrugog")
                         .at(x, y, 90, 13)
                         .hide()
                         .id();
    w.string("").use(rt::ui::bind(s.second, "LOC:DRUGI")).at(x, y + 14, 90, 10).hide();
    y += 26;
    s.mergeButton = w.button("3. Spoji", "?Spoji").at(x, y, 90, 13).hide().id();
}

// ---- the merge -------------------------------------------------------------------------------

void choose(Browse& b, std::int32_t& id, rt::String<150>& shown, std::string& oib) {
    // getRecord loads the highlighted row into DAVATELJI. The shown text is the ID, surname and
    // first name separated by spaces, and display() refreshes the bound strings.
    b.getRecord();
    id = DAVATELJI->ID;
    shown =
        rt::numberText(id) + " " + CL(DAVATELJI->PREZIME.view()) + " " + CL(DAVATELJI->IME.view());
    oib = oibDigits(DAVATELJI->OIB);
    b.window().display();
}

void mergePressed(Browse& b, DonorRegisterState& s) {
    b.getRecord();
    // The same message covers a donor left unchosen as well as the same donor chosen twice.
    if (s.firstId == 0 || s.secondId == 0 || s.firstId == s.secondId) {
        rt::ui::message("Odabrali ste istog davatelja!|Molim, provjerite odabir",
                        rt::utf8ToCp1250("Greška"), rt::ui::Icon::Exclamation);
        return;
    }
    // The message returns 1 for the first button, "--DA--". Any other answer leaves everything as
    // it was.
    if (rt::ui::message(rt::utf8ToCp1250("Želite li spojiti davatelje? "), "Upit",
                        rt::ui::Icon::Question, "--DA-- | --NE--") != 1) {
        return;
    }
    // The OIB question is asked only when the two OIBs differ, and refusing it stops the merge.
    if (s.firstOib != s.secondOib &&
        rt::ui::message(rt::utf8ToCp1250("OIB odabranih davatelja nije isti! Želite li svejedno "
                                         "nastaviti spajanje?"),
                        "Upozorenje", rt::ui::Icon::Exclamation, "--DA-- | --NE--") != 1) {
        return;
    }
    bool merged = false;
    {
        const rt::ui::WaitCursor wait;
        // The list's view is closed before the merge. reset, getRecord and forceRefresh rebuild
        // the list afterwards, whether or not the merge was stored.
        b.view().close();
        merged = SPOJIDAVATELJE(s.firstId, s.secondId);
    }
    if (merged) {
        // A merge done is not done again by a second press.
        s.firstId = s.secondId = 0;
        s.first = "";
        s.second = "";
        s.firstOib.clear();
        s.secondOib.clear();
    }
    b.reset();
    b.getRecord();
    b.forceRefresh();
}

// ---- events ------------------------------------------------------------------------------------

bool takeEvent(Browse& b, const rt::ui::Event& e, DonorRegisterState& s) {
    // Only accepted events of a control are taken. Returning false hands the event back to the
    // engine.
    if (e.kind != EventKind::Accepted || e.control == 0) {
        return false;
    }
    if (const auto f = s.filterButtons.find(e.control); f != s.filterButtons.end()) {
        b.getRecord();
        // Whatever the button, its condition replaces the current filter, and the refresh applies
        // it.
        s.filter = f->second;
        b.forceRefresh();
        return true;
    }
    // Accepting a new date of birth refreshes the list so that the range uses it.
    if (e.control == s.birthDateEntry) {
        b.forceRefresh();
        return true;
    }
    if (e.control == s.organisationButton || e.control == s.settlementButton) {
        b.getRecord();
        // The pick list leaves the chosen row in the ORGANIZACIJE or NASELJA buffer, and the
        // refresh then applies the range of the fifth or sixth tab to it.
        pickFrom(e.control == s.organisationButton ? "ORGANIZACIJE" : "NASELJA");
        b.forceRefresh();
        return true;
    }
    if (e.control == s.chooseFirst) {
        choose(b, s.firstId, s.first, s.firstOib);
        return true;
    }
    if (e.control == s.chooseSecond) {
        choose(b, s.secondId, s.second, s.secondOib);
        return true;
    }
    if (e.control == s.mergeButton) {
        mergePressed(b, s);
        return true;
    }
    return false;
}

// "Broj davatelja:": the donors that the list admits now.
void countDonors(Browse& b, DonorRegisterState& s) {
    const rt::ui::WaitCursor wait;
    // count() gives the number of rows the view admits under the current filters. When it gives
    // none, the standard warning is shown and the window is told to close.
    if (const auto n = b.view().count()) {
        s.count = static_cast<std::int32_t>(*n);
    } else {
        STANDARDWARNING(35, "davatelji");
        b.window().post(EventKind::CloseWindow);
    }
}

} // namespace

// The raw record is copied into a typed DavateljiRecord, so the caller must pass at least
// sizeof(DavateljiRecord) bytes. Only the first missing datum in the chain counts: a donor with a
// blank blood group and settlement 0 gets 0x8080FF, because blood group is tested first.
std::int32_t donorRowColour(const std::byte* record) {
    DavateljiRecord da;
    std::memcpy(static_cast<void*>(&da), record, sizeof da);
    const std::int32_t colour = da.DATUMR == 0                             ? 0x80FFFF
                                : blank(da.KRVNAGRUPA.view())              ? 0x8080FF
                                : blank(da.AKTIVAN.view())                 ? 0x80FF80
                                : da.ID_PREBIVALISTA == 0                  ? 0x0080FF
                                : da.ZABRANADARIVANJADO == 0               ? 0x808080
                                : da.BROJDARIVANJADO + da.BROJDAVANJA == 0 ? 0x404080
                                : blank(da.SPOL.view())                    ? 0x008080
                                                                           : 0;
    return colour;
}

BrowseConfig donorRegister() {
    auto state = std::make_shared<DonorRegisterState>();
    BrowseConfig c;
    c.caption = "Pregled datoteke: Davatelji";
    c.listStatus = "Pregled datoteke davatelji";
    c.table = &DAVATELJI;
    c.otherTables = {{&QXSELECT, 1},
                     {&EVIDENCIJA, 1},
                     {&EVIDENCIJAPRIZNANJA, 1},
                     {&NASELJA, 0},
                     {&ORGANIZACIJE, 1}};
    c.columns = columns();
    // The group heads the seventh and eighth columns, "Stari prog" and "Novi prog".
    c.columnGroups = {{.header = "Broj darivanja", .firstColumn = 7, .columnCount = 2}};
    c.orders = orders(state);
    c.headerSort = true;
    c.printSection = "Davatelji";
    c.form = UNOSDAVATELJI;
    c.windowRect = {0, 0, 640, 330};
    c.listRect = {4, 20, 520, 190};
    // The typed texts reach the server as values of the statement, never as its text.
    c.bindView = [state](Browse& b, rt::data::View& v) {
        // Only the surname is upper-cased here. The ID is matched as typed, and the blood group is
        // upper-cased in the SQL.
        v.bind("Loc:Prezime", [&b] { return Value(rt::upper(b.locatorValue(bySurname))); });
        v.bind("Loc:Id", [&b] { return Value(b.locatorValue(byNumber)); });
        v.bind("Loc:Grupa", [&b] { return Value(b.locatorValue(byBloodGroup)); });
        v.bind("loc:datumR", state->birthDate);
        v.bindRecord(ORGANIZACIJE).bindRecord(NASELJA);
    };
    c.addControls = [state](Browse& b, rt::ui::Window& w) { addControls(b, w, *state); };
    c.takeEvent = [state](Browse& b, const rt::ui::Event& e) { return takeEvent(b, e, *state); };
    c.initialize = [state](Browse& b) { countDonors(b, *state); };
    // Every cell, selected or not, keeps the row's colour as its text colour, over a light grey
    // background when selected.
    c.styleRow = [](const Browse&, const std::byte* record, rt::ui::ListRow& row) {
        const Color colour{donorRowColour(record)};
        for (auto& cell : row.cells) {
            cell.foreground = colour;
            cell.selectedForeground = colour;
            cell.selectedBackground = Color{0xF7F7F7};
        }
    };
    return c;
}

} // namespace registers

// Runs the donor register.
void DAVATELJI_BROWSE() {
    pattern::Browse(registers::donorRegister()).run();
}
