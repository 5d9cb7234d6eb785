/*
 * Lists blood drives (AKCIJE) and edits one drive. On opening, the list posts itself a user event
 * that locates today's drive. Enter or "Pregled i obrada akcije" passes GLO_IDAKCIJE, kept current
 * by rowSelected, to UNOSIOBRADAAKCIJA. Two buttons record a first and a second drive in a shared
 * MergeChoice, and "Spoji" hands them to mergeDrives. Before saving, the form checks that the last
 * day is not before the first and resolves the site number against DAVALISTA, opening the
 * MJESTA_DAVANJA pick list when no site has that number. Once a site has been found or picked,
 * entering the site description field copies the site's name into it.
 */
#include "donations/blood_drives.h"

#include "donations/drive_defaults.h"
#include "donations/drive_merge.h"
#include "donations/drive_processing.h"
#include "pattern/browse.h"
#include "pattern/field_binding.h"
#include "pattern/form.h"
#include "pattern/pick_list.h"
#include "pattern/record_image.h"
#include "pattern/requests.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/entry_refusal.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/messages/connection_lost.h"

#include <limits>
#include <memory>

namespace donations {

namespace {

using pattern::Browse;
using pattern::Form;
using pattern::pickFrom;
using rt::ui::Event;
using rt::ui::EventKind;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// The merge choice of one list window: the drive that receives the donations and the one
// whose donations move away.
struct MergeChoice {
    // An id of 0 means that drive has not been chosen yet; merge refuses to run until both ids are
    // set and differ.
    std::int32_t firstId = 0;
    // These are shown through the LOC:PRVI and LOC:DRUGI bindings, and they name the drives in the
    // confirmation question.
    rt::String<99> first;
    std::int32_t secondId = 0;
    rt::String<99> second;
    // These are control ids set in addControls and matched in takeEvent.
    int chooseFirst = 0;
    int chooseSecond = 0;
    int merge = 0;
    int process = 0;
    int guide = 0;
};

void merge(Browse& browse, MergeChoice& choice) {
    // A missing or repeated choice is reported with the report of an empty outcome, and nothing is
    // merged.
    if (choice.firstId == 0 || choice.secondId == 0 || choice.firstId == choice.secondId) {
        rt::ui::message(mergeReport(DriveMergeOutcome{}), "Spajanje", rt::ui::Icon::Exclamation);
        return;
    }
    const std::string question = cp("Dali ste sigurni da želite spojiti podatke |") +
                                 std::string(rt::clip(choice.first.view())) + "|" +
                                 std::string(rt::clip(choice.second.view()));
    // Only the second button, "-DA-", goes on. Closing or answering "-NE-" leaves both drives
    // untouched.
    if (rt::ui::message(question, "Spajanje", rt::ui::Icon::Question, " -NE- | -DA-") != 2) {
        return;
    }
    const DriveMergeOutcome outcome = mergeDrives(choice.firstId, choice.secondId);
    // A failure that toldConnectionLost does not take over still reaches the general report below.
    // A warning icon shows unless the merge was done and no donation stayed behind.
    if (outcome.result == DriveMergeOutcome::Result::Failed &&
        services::toldConnectionLost(cp("Spajanje nije izvršeno, ništa nije premješteno."),
                                     outcome.failure)) {
        return; // nothing moved: the list stands as it was
    }
    rt::ui::message(mergeReport(outcome), {},
                    outcome.result == DriveMergeOutcome::Result::Done && outcome.stayed.empty()
                        ? rt::ui::Icon::None
                        : rt::ui::Icon::Exclamation);
    browse.forceRefresh();
}

void guide() {
    rt::ui::message(
        cp("Akciju odaberite u popisu pa pritisnite \"Pregled i obrada akcije\" za unos i "
           "promjenu davanja.|Spajanje: \"Odaberi prvu\" označava akciju koja prima davanja, "
           "\"Odaberi drugu\" akciju čija se davanja premještaju; zatim \"Spoji\".|Davanja "
           "davatelja koji su već na prvoj akciji ostaju na drugoj i navode se u poruci."),
        "Upute", rt::ui::Icon::Information);
}

// The list opens on today's drive (the first of today or later; the last drive when none
// is that late), so that Enter opens it.
constexpr int showTodaysDrive = 0x2201;

void selectTodaysDrive(Browse& browse) {
    // Locating is only done in order 1, the date order. The key parts other than the date are left
    // cleared, so the buffer sorts before every drive dated today, including the descending id at
    // maximum.
    if (browse.sortOrder() != 1) {
        return;
    }
    AKCIJE.clear();
    AKCIJE->DATUM = rt::today();
    AKCIJE->ID = std::numeric_limits<std::int32_t>::max(); // the order's last part falls
    browse.locateOnBuffer();
    browse.postNewSelection();
}

// Enter on a row opens the drive, as "Pregled i obrada akcije" does (a pick list's Enter is
// its "Odabir", and never reaches here).
bool opensDrive(Browse& browse, const MergeChoice& choice, const Event& e) {
    // Enter on the list opens a drive only when the page shows at least one row, so an empty list
    // does nothing.
    return e.kind == EventKind::Accepted &&
           (e.control == choice.process ||
            (e.control == browse.list().id() && browse.pageRows() > 0));
}

} // namespace

pattern::BrowseConfig driveList() {
    using pattern::BrowseColumn;
    using pattern::BrowseOrder;
    using pattern::LocatorKind;
    using rt::ui::Align;
    pattern::BrowseConfig c;
    c.caption = "Pregled datoteke: Akcije";
    c.listStatus = "Pregled datoteke akcije";
    c.table = &AKCIJE;
    c.tableText = "akcije";
    c.otherTables = {{&EVIDENCIJA, 1}, {&QXSELECT, 1}};
    c.columns = {
        {"id", "AKC:ID", "@n_7", 30, Align::Right, {}},
        {"Od/Datum", "AKC:DATUM", "@d6.", 44, Align::Right, {}},
        {"Do datuma", "AKC:DODATUMA", "@d06.", 44, Align::Right, {}},
        {"Opis", "AKC:OPIS", "@s255", 140, Align::Left, {}},
        {cp("ID davališta"), "AKC:ID_DAVALISTA", "@n06", 44, Align::Right, {}},
        {cp("Davalište"), "AKC:OPIS_DAVALISTA", "@s100", 100, Align::Left, {}},
        {"Napomena", "AKC:NAPOMENA", "@s255", 100, Align::Left, {}},
        {"Oznaka", "AKC:OZNAKA", "@s1", 26, Align::Left, {}},
        {"Od dO", "AKC:ODDO", "@s20", 60, Align::Left, {}},
    };
    BrowseOrder byDate;
    byDate.tab = "&1) Datum";
    byDate.number = 1;
    byDate.key = AKC_KODDOOPISIDDAVALISTA.index;
    // The order text mirrors the key's parts, ending with a descending id.
    byDate.orderText =
        "+akc:datum,+akc:DoDatuma,+UPPER(akc:opis_davalista),+akc:id_davalista,-akc:id";
    byDate.locator = LocatorKind::Entry;
    byDate.locatorField = "AKC:DATUM";
    byDate.locatorEntry = pattern::LocatorEntry{"Datum:", "@d06."};
    BrowseOrder bySite;
    bySite.tab = cp("&2) Davalište");
    bySite.number = 2;
    bySite.key = AKC_KDAVALISTE.index;
    bySite.orderText = "+akc:id_davalista,+akc:id";
    bySite.locator = LocatorKind::Step;
    bySite.locatorField = "AKC:ID_DAVALISTA";
    c.orders = {byDate, bySite};
    c.printSection = "Akcije";
    c.form = UNOSAKCIJA;
    c.windowRect = {0, 0, 540, 240};
    c.listRect = {4, 52, 532, 110};
    // Keeps GLO_IDAKCIJE on the current row, because the open action passes that global rather
    // than reading the row itself.
    c.rowSelected = [](Browse&) { GLO_IDAKCIJE = AKCIJE->ID; };

    // Each config gets its own MergeChoice, so the two choices survive between events of the same
    // window.
    const auto choice = std::make_shared<MergeChoice>();
    c.addControls = [choice](Browse& browse, rt::ui::Window& w) {
        choice->process = w.button("Pregled i obrada akcije").at(48, 3, 96, 14).id();
        choice->guide = w.button("Upute").at(148, 3, 40, 14).id();
        choice->chooseFirst = w.button("Odaberi prvu").at(4, 20, 60, 14).id();
        w.string("").at(68, 22, 180, 10).use(rt::ui::bind(choice->first, "LOC:PRVI"));
        choice->chooseSecond = w.button("Odaberi drugu").at(252, 20, 60, 14).id();
        w.string("").at(316, 22, 170, 10).use(rt::ui::bind(choice->second, "LOC:DRUGI"));
        choice->merge = w.button("Spoji").at(490, 20, 46, 14).id();
        // The description line is bound straight to the record bytes of AKC:OPIS, so it shows the
        // drive currently in the AKCIJE buffer.
        const auto& decl = browse.table().declaration();
        w.string("")
            .at(4, 38, 532, 10)
            .use(pattern::fieldBinding(decl.field("AKC:OPIS"), browse.table().recordBytes()));
    };
    c.takeEvent = [choice](Browse& browse, const Event& e) {
        // The locate is posted rather than done here, so it runs once the window is open. When the
        // list was opened to select a record, the locate is skipped. Returning false lets the
        // browse finish opening.
        if (e.kind == EventKind::OpenWindow && browse.localRequest() != pattern::selectRecord) {
            browse.window().postUser(showTodaysDrive);
            return false;
        }
        if (e.kind == EventKind::User && e.code == showTodaysDrive) {
            selectTodaysDrive(browse);
            return true;
        }
        // Control 0 means the event came from no control.
        if (e.kind != EventKind::Accepted || e.control == 0) {
            return false;
        }
        if (opensDrive(browse, *choice, e)) {
            UNOSIOBRADAAKCIJA(GLO_IDAKCIJE);
            browse.forceRefresh();
        } else if (e.control == choice->guide) {
            guide();
        } else if (e.control == choice->chooseFirst || e.control == choice->chooseSecond) {
            // The highlighted row is loaded into AKCIJE before its ID and OPIS are copied into the
            // chosen slot.
            browse.getRecord();
            const bool first = e.control == choice->chooseFirst;
            (first ? choice->firstId : choice->secondId) = AKCIJE->ID;
            (first ? choice->first : choice->second) = AKCIJE->OPIS.view();
        } else if (e.control == choice->merge) {
            merge(browse, *choice);
        } else {
            return false;
        }
        // Redraws the window so that the bound LOC fields and the description line show the new
        // values.
        browse.window().display();
        return true;
    };
    return c;
}

namespace {

// A drive ends on its first day or later (a blank last day is no day); false, with the
// focus on the last day, after telling both days.
bool daysInOrder(Form& form) {
    // Dates are compared as numbers. For example, a first day of 100 with a last day of 99 is
    // refused, while a last day of 0 passes.
    if (AKCIJE->DODATUMA == 0 || AKCIJE->DODATUMA >= AKCIJE->DATUM) {
        return true;
    }
    const auto day = [](std::int32_t date) {
        return std::string(rt::trim(rt::format(date, "@d06.")));
    };
    rt::ui::message(
        cp("U polju \"Do datuma\" zadnji dan akcije ") + day(AKCIJE->DODATUMA) +
            cp(" je prije prvog dana ") + day(AKCIJE->DATUM) +
            cp(" (polje \"Datum/Od\").|Zadnji dan akcije je njen prvi dan ili kasniji."),
        rt::ui::refusalCaption, rt::ui::Icon::Exclamation);
    form.window().select(form.controlOf("AKC:DODATUMA"));
    return false;
}

} // namespace

pattern::FormConfig driveForm() {
    using pattern::FormFieldKind;
    pattern::FormConfig c;
    c.name = "UNOSAKCIJA";
    c.caption = "Unos podataka u datoteku: akcije";
    c.table = &AKCIJE;
    c.tableText = "akcije";
    c.otherTables = {{&DAVALISTA, 1}};
    c.fields = {
        {"ID:", "AKC:ID", "@n_7", FormFieldKind::Entry, {}, true, 40},
        {"Opis:", "AKC:OPIS", "@s255", FormFieldKind::Entry, {}, false, 220},
        {"Datum/Od:", "AKC:DATUM", "@d06.b", FormFieldKind::Entry, {}, false, 50},
        {"Do datuma:", "AKC:DODATUMA", "@d06.b", FormFieldKind::Entry, {}, false, 50},
        {"Vrijeme od do:", "AKC:ODDO", "@s150", FormFieldKind::Entry, {}, false, 180},
        {cp("Id davališta:"), "AKC:ID_DAVALISTA", "@n_7", FormFieldKind::Entry, {}, false, 40},
        {cp("Opis davališta/mjesto:"),
         "AKC:OPIS_DAVALISTA",
         "@s100",
         FormFieldKind::Entry,
         {},
         false,
         220},
        {"Napomena:", "AKC:NAPOMENA", "@s255", FormFieldKind::Entry, {}, false, 220},
    };
    // AKC:ID is the form's number field on AKC_PRIMARY. Both the primary key and the date/site key
    // of the list's date order are checked as unique.
    c.numberField = "AKC:ID";
    c.numberKey = AKC_PRIMARY.index;
    c.uniqueKeys = {{AKC_PRIMARY.index, "akc:PRIMARY"},
                    {AKC_KODDOOPISIDDAVALISTA.index, "akc:KOdDoOpisIddavalista"}};
    c.windowRect = {0, 0, 330, 170};

    struct Controls {
        int storeRange = 0;
        int sitePick = 0;
        // siteKnown lets the description field take DAVALISTA->NAZIV only after a get or a pick
        // has actually loaded a site into DAVALISTA.
        bool siteKnown = false; // a site was found or picked in this form
    };
    const auto controls = std::make_shared<Controls>();
    // A new drive starts with the stored default time range.
    c.primed = [](Form&) { AKCIJE->ODDO = defaultDriveTimeRange(); };
    c.addControls = [controls](Form& form, rt::ui::Window& w) {
        // Both small buttons are placed 4 units right of their fields and 1 unit higher, so they
        // follow the fields' layout.
        const auto range = w.control(form.controlOf("AKC:ODDO")).rect();
        controls->storeRange = w.button("", "?SpremiPostavke")
                                   .setIcon("PARAMETRI.png")
                                   .setTip("Sprema postavke za automatsko popunjavanje")
                                   .at(range.x + range.width + 4, range.y - 1, 16, 14)
                                   .id();
        const auto site = w.control(form.controlOf("AKC:ID_DAVALISTA")).rect();
        controls->sitePick = w.button("...").at(site.x + site.width + 4, site.y - 1, 16, 14).id();
    };
    // The site of the drive: a number that no site has opens the list of sites to pick from;
    // false when the user gave up the pick.
    const auto siteLookup = [controls](Form& form) {
        // Site 0 means no site and is accepted as it is.
        if (AKCIJE->ID_DAVALISTA == 0) {
            return true;
        }
        DAVALISTA.clear();
        DAVALISTA->ID = AKCIJE->ID_DAVALISTA;
        if (DAVALISTA.get(DAV_PRIMARY)) {
            controls->siteKnown = true;
            return true;
        }
        // The pick list opens with DAVALISTA->ID preset to the number that was not found.
        if (pickFrom("MJESTA_DAVANJA")) {
            AKCIJE->ID_DAVALISTA = DAVALISTA->ID;
            controls->siteKnown = true;
            form.window().display();
            return true;
        }
        form.window().select(form.controlOf("AKC:ID_DAVALISTA"));
        return false;
    };
    c.takeEvent = [controls, siteLookup](Form& form, const Event& e) {
        if (e.kind == EventKind::Accepted && e.control == controls->storeRange) {
            // update copies the entries into AKCIJE first, so the range stored is the one on
            // screen. A non-empty problem text means nothing was stored.
            form.window().update();
            if (const std::string problem = storeDefaultDriveTimeRange(AKCIJE->ODDO.view());
                !problem.empty()) {
                rt::ui::message(rt::utf8ToCp1250("Vrijeme akcije nije spremljeno.|") + problem,
                                rt::utf8ToCp1250("Pogreška"), rt::ui::Icon::Exclamation);
            } else {
                rt::ui::message("Spremljeno za ubuduce...");
            }
            return true;
        }
        if (e.kind == EventKind::Accepted && e.control == controls->sitePick) {
            // The typed site number is taken from the screen first, so the pick list starts at it.
            form.window().update();
            DAVALISTA.clear();
            DAVALISTA->ID = AKCIJE->ID_DAVALISTA;
            if (pickFrom("MJESTA_DAVANJA")) {
                AKCIJE->ID_DAVALISTA = DAVALISTA->ID;
                controls->siteKnown = true;
                form.window().display();
            }
            return true;
        }
        if (e.kind == EventKind::Accepted && e.control == form.controlOf("AKC:ID_DAVALISTA")) {
            // Its result is ignored here, because checkBeforeSave runs the lookup again before
            // saving.
            siteLookup(form);
            form.window().display();
            return true;
        }
        // On entering the description field, the site's name replaces whatever was typed there,
        // but only once a site is known.
        if (e.kind == EventKind::Selected && e.control == form.controlOf("AKC:OPIS_DAVALISTA") &&
            controls->siteKnown) {
            AKCIJE->OPIS_DAVALISTA = DAVALISTA->NAZIV.view();
            form.window().display();
        }
        return false;
    };
    // The && stops at the first refusal, so the site lookup, and any pick list it opens, only runs
    // when the days are in order.
    c.checkBeforeSave = [siteLookup](Form& form) { return daysInOrder(form) && siteLookup(form); };
    return c;
}

} // namespace donations

void AKCIJE_BROWSE() {
    pattern::Browse(donations::driveList()).run();
}

void UNOSAKCIJA() {
    pattern::Form(donations::driveForm()).run();
}
