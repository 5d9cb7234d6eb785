/*
 * Browses blood donors in key order with a surname locator and, beside the list, two linked lists
 * of the highlighted donor's donation rows and award rows, under a one-line summary of the donor.
 * One CardsWindow, shared by the browse's callbacks, keeps the control numbers and the
 * forced-refill flag. A newly selected row runs showDonor, which writes the summary and makes both
 * lists follow the donor. Events go first to the two linked lists; after one of them writes a row,
 * the donor is read again so the summary shows his new count. Focus and resize events mark the
 * next refresh as forced, and the buttons open the donor's history and the report menu.
 */
#include "donations/donor_cards.h"

#include "donations/donor_rows.h"
#include "pattern/browse.h"
#include "pattern/report_menu.h"
#include "pattern/requests.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/event.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/window_catalog.h"
#include "services/history/row_history.h"

#include <memory>

namespace donations {

namespace {

using pattern::Browse;
using rt::ui::Align;
using rt::ui::Event;
using rt::ui::EventKind;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

std::string clipped(std::string_view text) {
    return std::string(rt::clip(text));
}

// The category's donation count of an award row, read per row.
std::string categoryMinimum(std::int32_t category) {
    // The buffer is cleared and keyed by the category before the read, so an award whose category
    // has no row shows an empty cell rather than another category's minimum.
    KATPRIZNANJA.clear();
    KATPRIZNANJA->ID = category;
    return KATPRIZNANJA.get(KAT_KID) ? std::to_string(KATPRIZNANJA->MIN) : std::string();
}

// The donor's donations, oldest date first and by number within a day; the entry form is
// UNOSEVIDAVANJA2.
DonorRowsConfig donationRows() {
    return DonorRowsConfig{
        .table = &EVIDENCIJA,
        .tableText = "evidencija",
        .statement = "select * from evidencija where id_davatelja=? order by datum,id",
        .numberField = "EVI:ID",
        .primaryKey = EVI_PRIMARY.index,
        .donorField = "EVI:ID_DAVATELJA",
        .columns = {{"id", "EVI:ID", "@n_7", 30, Align::Right},
                    {"Id Akcije", "EVI:ID_AKCIJE", "@n_7", 30, Align::Right},
                    {"Datum", "EVI:DATUM", "@d6.b", 44, Align::Right},
                    {cp("Davalište"), "EVI:ID_DAVALISTA", "@n_7", 30, Align::Right},
                    {cp("Naziv davališta"), "EVI:NAZIVDAVALISTA", "@s100", 80},
                    {"Br. davanja", "EVI:BRDAVANJA", "@n3", 34, Align::Right},
                    {"Opis akcije", "EVI:OPIS", "@s255", 90},
                    {"Napomena", "EVI:NAPOMENA", "@s255", 70},
                    {"id_davatelja", "EVI:ID_DAVATELJA", "@n07", 40, Align::Right},
                    {"prezime", "EVI:PREZIME", "@s100", 60},
                    {"Ime", "EVI:IME", "@s100", 50},
                    {"Adresa", "EVI:ADRESA", "@s100", 70},
                    {"Mesto", "EVI:MJESTO", "@s100", 60},
                    {cp("Adresa davališta"), "EVI:ADRESADAVALISTA", "@s100", 70}},
        .formName = shell::WindowName{"UNOSEVIDAVANJA2"},
        .listEquate = "?Davanja",
        // The donors' list beside them has "&Unos", "&Izmjena" and "&Brisanje".
        .buttonTexts = {"U&nos", "I&zmjena", "B&risanje"},
        .historyTable = "evidencija",
        .historyWhat = "darivanje",
    };
}

// The "Za br. davanja" column is bound to EV:KATEGORIJA with no picture, because styleRow replaces
// its text on every row with the category's minimum count.
DonorRowsConfig awardRows() {
    return DonorRowsConfig{
        .table = &EVIDENCIJAPRIZNANJA,
        .tableText = "evidencijapriznanja",
        .statement = "select * from evidencijapriznanja where id_davatelja=? order by "
                     "kategorija,id",
        .numberField = "EV:ID",
        .primaryKey = EV_PRIMARY.index,
        .donorField = "EV:ID_DAVATELJA",
        .columns = {{"id", "EV:ID", "@n_7", 30, Align::Right},
                    {"Datum primitka", "EV:DATUMPRIMITKA", "@d6.b", 50, Align::Right},
                    {"Kategorija", "EV:KATEGORIJA", "@n_5", 40, Align::Right},
                    {"Za br. davanja", "EV:KATEGORIJA", "", 44, Align::Right},
                    {"Primio priznanje", "EV:PRIMIOPRIZNANJE", "@s2", 50, Align::Center},
                    {"Napomena", "EV:NAPOMENA", "@s221", 120},
                    {"id_davatelja", "EV:ID_DAVATELJA", "@n07", 0, Align::Right}},
        .formName = shell::WindowName{"UNOSPRIZNANJA"},
        .listEquate = "?Priznanja",
        .buttonTexts = {"Uno&s", "Izm&jena", "Bris&anje"},
        .styleRow =
            [](const std::byte* record, rt::ui::ListRow& row) {
                const auto& ev = *reinterpret_cast<const EvidencijaPriznanjaRecord*>(record);
                // Cell 3 is the fourth column, "Za br. davanja"; at() throws rather than writing
                // past a shorter row.
                row.cells.at(3).text = categoryMinimum(ev.KATEGORIJA); // LOC:BROJDAVANJA
            },
        .historyTable = "evidencijapriznanja",
        .historyWhat = "priznanje",
    };
}

// What one cards window keeps besides its donor list.
struct CardsWindow {
    // The linked lists are built once per window and keep the donor they follow between refreshes.
    DonorRows donations{donationRows()};
    DonorRows awards{awardRows()};
    // Control numbers, filled in by addControls once the window exists.
    int summary = 0;
    int surname = 0;
    int print = 0;
    int thanks = 0;
    int history = 0;
    // Starts true so the first refresh fills both lists.
    bool forced = true; // the next refresh refills the linked lists
};

void showDonor(Browse& browse, CardsWindow& cards) {
    auto& w = browse.window();
    const bool any = browse.pageRows() > 0;
    // With no rows the buffer is cleared, so the summary is blank and both lists follow donor 0.
    if (!any) {
        DAVATELJI.clear();
    }
    w.control(cards.summary).setText(any ? donorCardSummary() : std::string());
    w.control(cards.surname).enable(any);
    // The flag is read and reset, so each focus or resize event forces exactly one refill.
    const bool forced = cards.forced;
    cards.forced = false;
    // The && stops at the first list that fails, and the awards are then not read; either failure
    // closes the window.
    const bool read = cards.donations.follow(any ? DAVATELJI->ID : 0, forced) &&
                      cards.awards.follow(any ? DAVATELJI->ID : 0, forced);
    if (!read) {
        w.post(EventKind::CloseWindow);
    }
}

// After a donation or award row of the donor was written: his summary as the save left his
// counts, read again.
void showDonorAgain(Browse& browse, const CardsWindow& cards) {
    // The form may have read other donors into the buffer: the donor is the one the lists
    // follow.
    const std::int32_t donor = cards.donations.donor();
    // An empty page or a donor number of 0 or below means no donor is followed, so there is no
    // summary to renew.
    if (browse.pageRows() == 0 || donor <= 0) {
        return;
    }
    DAVATELJI.clear();
    DAVATELJI->ID = donor;
    // If the read fails, the summary keeps its old text rather than showing a half-cleared buffer.
    if (DAVATELJI.get(DA_PRIMARY)) {
        browse.window().control(cards.summary).setText(donorCardSummary());
    }
}

// The surname locator: the first donor at or after the surname in the order of the key.
void locateSurname(Browse& browse, const CardsWindow& cards) {
    auto& w = browse.window();
    // The entry is emptied after it is read, so every locate starts from an empty field.
    const std::string text = clipped(w.control(cards.surname).value());
    w.control(cards.surname).setValue("");
    if (text.empty()) {
        return;
    }
    // The header sort is dropped so the locate works in the order of the key, not in a column's
    // order.
    browse.clearHeaderSort();
    DAVATELJI->PREZIME = text;
    // The fields after the surname are set empty or zero, so the locate lands on the first donor
    // with that surname whatever his name, sex, blood group or birth date.
    DAVATELJI->IME = "";
    DAVATELJI->SPOL = "";
    DAVATELJI->KRVNAGRUPA = "";
    DAVATELJI->DATUMR = 0;
    browse.locateOnBuffer();
    // Focus moves to the list, and a new selection is posted so the summary and the linked lists
    // follow the donor that was found.
    w.select(browse.list().id());
    browse.postNewSelection();
}

// "Povijest promjena" of the donor highlighted.
void showDonorHistory(Browse& browse) {
    // On an empty page the buffer holds no donor whose history could be shown.
    if (browse.pageRows() == 0) {
        return;
    }
    services::showRowHistory({.table = "davatelji",
                              .key = DAVATELJI->ID,
                              .what = "davatelj " + std::to_string(DAVATELJI->ID) + " " +
                                      clipped(DAVATELJI->PREZIME.view()) + " " +
                                      clipped(DAVATELJI->IME.view())});
}

} // namespace

std::string donorCardSummary() {
    const auto& d = DAVATELJI.record();
    std::string line = clipped(d.PREZIME.view()) + " " + clipped(d.IME.view()) + " | " +
                       std::string(rt::trim(rt::format(d.DATUMR, "@d06."))) + " | " +
                       std::string(d.KRVNAGRUPA.view()) + " | " + std::string(d.SPOL.view()) +
                       " | " + clipped(d.ADRESA.view()) + " | " + clipped(d.MJESTO.view()) +
                       " | Davanja: " + std::to_string(d.BROJDARIVANJADO + d.BROJDAVANJA);
    // Cut to 100 characters; the text is single-byte CP1250, so the cut falls on a character
    // boundary.
    return line.substr(0, 100);
}

pattern::BrowseConfig donorCards() {
    using pattern::BrowseColumn;
    using pattern::BrowseOrder;
    // Shared by the lambdas below, so that every callback sees the same control numbers, flag and
    // lists.
    const auto cards = std::make_shared<CardsWindow>();
    const auto column = [](std::string header, const char* field, const char* picture, int width,
                           Align align, const char* sortField) {
        return BrowseColumn{.header = std::move(header),
                            .field = field,
                            .picture = picture,
                            .width = width,
                            .align = align,
                            .sortField = sortField};
    };
    return pattern::BrowseConfig{
        .caption = "Kartice",
        .listStatus = "Davatelji",
        .table = &DAVATELJI,
        .otherTables = {{&EVIDENCIJA, 1}, {&EVIDENCIJAPRIZNANJA, 1}, {&KATPRIZNANJA, 1}},
        .tableText = "davatelji",
        .columns = {column("id", "DA:ID", "@n_7", 30, Align::Right, "da:id"),
                    column("Prezime", "DA:PREZIME", "@s50", 70, Align::Left, "da:prezime"),
                    column("Ime", "DA:IME", "@s50", 54, Align::Left, "da:ime"),
                    column("Datum r.", "DA:DATUMR", "@d6.b", 44, Align::Right, "da:datumr"),
                    column("Krv.", "DA:KRVNAGRUPA", "@s3", 22, Align::Left, "da:krvnagrupa"),
                    column("Spol", "DA:SPOL", "@s1", 20, Align::Center, "da:spol"),
                    column("oib", "DA:OIB", "@n011b", 52, Align::Left, "da:oib")},
        .orders = {BrowseOrder{
            .tab = "Davatelji",
            .key = DA_KONTROLA.index,
            .locator = pattern::LocatorKind::Entry,
            .locatorField = "DA:PREZIME",
            .locatorEntry =
                pattern::LocatorEntry{.prompt = "Prezime:", .picture = "@s50", .width = 140}}},
        .headerSort = true,
        .form = [] { shell::callWindow("UNOSDAVATELJI"); },
        .viewButton = false,
        .changeText = "&Izmjena",
        .selectItem = false,
        .windowRect = {0, 0, 640, 300},
        .listRect = {4, 20, 300, 220},
        .addControls =
            [cards](Browse& browse, rt::ui::Window& w) {
                // The summary is a string control with the equate ?LOC:DAV, placed above the
                // donors' list.
                cards->summary = w.string("").at(4, 4, 420, 10).setEquate("?LOC:DAV").id();
                cards->history =
                    w.button(std::string(services::historyButtonText), "?PovijestDavatelja")
                        .at(440, 2, 76, 14)
                        .id();
                // The history key is registered as an alert on the list, so pressing it arrives as
                // an AlertKey event on that list.
                browse.list().alert(services::historyKey);
                cards->print = w.button("Ispisi").at(520, 2, 50, 14).id();
                cards->thanks = w.button("Ispis zahvalnice").at(574, 2, 62, 14).id();
                // The surname entry is the locator entry that the browse creates from the order's
                // locatorEntry.
                cards->surname = w.idOf("?DA:PREZIME");
                w.prompt(cp("P r e g l e d    d a v a n j a ")).at(310, 20, 200, 10);
                cards->donations.addControls(w, {310, 32, 326, 110});
                w.prompt(cp("P r e g l e d    p r i z n a n j a ")).at(310, 164, 200, 10);
                cards->awards.addControls(w, {310, 176, 326, 80});
            },
        .takeEvent =
            [cards](Browse& browse, const Event& e) {
                // Returning true tells the browse the event has been handled; returning false lets
                // the browse handle it as well.
                bool failed = false;
                if (cards->donations.take(browse.window(), e, failed) ||
                    cards->awards.take(browse.window(), e, failed)) {
                    if (failed) {
                        browse.window().post(EventKind::CloseWindow);
                    } else if (cards->donations.wroteRow() || cards->awards.wroteRow()) {
                        showDonorAgain(browse, *cards);
                    }
                    return true;
                }
                if (e.kind == EventKind::GainFocus || e.kind == EventKind::Sized) {
                    cards->forced = true;
                    // Returns false so that the browse still sees the focus or size change itself.
                    return false;
                }
                if (e.kind == EventKind::Accepted && e.control == cards->surname) {
                    locateSurname(browse, *cards);
                    return true;
                }
                if ((e.kind == EventKind::Accepted && e.control == cards->history) ||
                    (e.kind == EventKind::AlertKey && e.control == browse.list().id() &&
                     e.key == services::historyKey)) {
                    showDonorHistory(browse);
                    return true;
                }
                if (e.kind == EventKind::Accepted && e.control == cards->print) {
                    pattern::callReportMenu();
                    return true;
                }
                return e.kind == EventKind::Accepted && e.control == cards->thanks;
            },
        .initialize =
            [cards](Browse& browse) {
                // Only on an empty page is showDonor called here, which blanks the summary and
                // sets both lists to donor 0.
                if (browse.pageRows() == 0) {
                    showDonor(browse, *cards);
                }
            },
        .rowSelected = [cards](Browse& browse) { showDonor(browse, *cards); },
    };
}

} // namespace donations

void KARTICE() {
    // Runs the donor cards browse built by donorCards until its window closes.
    pattern::Browse(donations::donorCards()).run();
}
