/*
 * Shows the postcard queue DOPISNICE in a list that offers four print variants, a range of numbers
 * to print, a button that opens the coordinate sets, and four buttons that write one day and time
 * pair into every row. Clicking a day or time cell copies that row's pair into the update fields.
 * takeQueueEvent records the clicked column when the list reports a new selection, and
 * copyClickedDay, as rowSelected, reads the buffer once the engine has loaded the row. A
 * QueueState shared by the list's three lambdas carries the control ids, the update texts and the
 * coordinate set given to DOPISNICEPREGLED. The update itself is one SQL statement with bound
 * values.
 */
#include "correspondence/postcard_queue.h"

#include "correspondence/postcard_report.h"
#include "correspondence/window_text.h"
#include "pattern/browse.h"
#include "pattern/form.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/data/bound_statement.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/event.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/window_catalog.h"
#include "services/layouts/table_use.h"

#include <array>
#include <memory>
#include <vector>

namespace correspondence {

using namespace pattern;
using rt::data::BoundStatement;
using rt::data::Value;
using rt::ui::EventKind;

namespace {

// Stack size passed to startWindow when the coordinate-set list is opened.
constexpr std::size_t coordinatesStack = 25000;
// Columns count from 1: five columns come before the days, and then DATUM n and VRIJEME n
// alternate. queueColumns must keep that order.
constexpr int firstDayColumn = 6; // "Datum 1"; "Vrijeme 4" is column 13

// Day text n and time text n of the row in the buffer.
std::pair<std::string_view, std::string_view> dayOfRow(const DopisniceRecord& row, int n) {
    // Any n other than 1 to 3 gives pair 4. Callers pass 1 to 4.
    switch (n) {
    case 1:
        return {row.DATUM1.view(), row.VRIJEME1.view()};
    case 2:
        return {row.DATUM2.view(), row.VRIJEME2.view()};
    case 3:
        return {row.DATUM3.view(), row.VRIJEME3.view()};
    default:
        return {row.DATUM4.view(), row.VRIJEME4.view()};
    }
}

// The window's own controls and the update texts.
struct QueueState {
    std::int32_t coordinateSet = 0;
    std::string day;  // LOC:DATUM_AZURIRANJE
    std::string time; // LOC:VRIJEME_AZURIRANJE
    // Column of the last click on the list. It is set before the row is loaded and cleared once
    // copyClickedDay has used it.
    int clickedColumn = 0;
    // Each print button's id together with the postcard side and page orientation it prints.
    struct PrintButton {
        int id = 0;
        PostcardVariant variant;
    };
    std::array<PrintButton, 4> prints{};
    // Entry i holds the id of the button that updates pair i + 1.
    std::array<int, 4> updates{};
    int coordinates = 0;
};

void updatePressed(Browse& browse, QueueState& state, int n) {
    const std::string digit = std::to_string(n);
    // Moves the typed day and time into the state before they are written.
    browse.window().update();
    const int answer =
        rt::ui::message(cp("Želite li ažurirati datum ") + digit + " i vrijeme " + digit + "?",
                        cp("AŽuriranje"), rt::ui::Icon::Question, "DA|NE");
    // 1 is the first button, "DA"; with any other answer no row is changed and the user is told
    // so.
    if (answer != 1) {
        rt::ui::message(cp("Podaci nisu ažurirani!"));
        return;
    }
    std::string shown;
    // On failure, shown holds the statement as built, and that text is what the user sees.
    if (!updateDayInAllRows(n, state.day, state.time, shown)) {
        rt::ui::message(shown);
        return;
    }
    rt::ui::message(cp("Podaci ažurirani!"));
    // The refresh makes every row show the new pair.
    browse.forceRefresh();
}

void addQueueControls(Browse&, rt::ui::Window& w, QueueState& state) {
    w.group("Vodoravni ispis").at(4, 2, 118, 34);
    // The horizontal group holds the address side and then the second side; the vertical group
    // repeats the pair.
    state.prints[0] = {w.button("Prva strana", "?BUTTON5").at(8, 16, 54, 14).id(),
                       {PostcardSide::Address, PostcardPage::Horizontal}};
    state.prints[1] = {w.button("Druga strana", "?BUTTON5:2").at(64, 16, 54, 14).id(),
                       {PostcardSide::Second, PostcardPage::Horizontal}};
    w.group("Okomiti ispis").at(126, 2, 118, 34);
    state.prints[2] = {w.button("Prva strana", "?BUTTON5:4").at(130, 16, 54, 14).id(),
                       {PostcardSide::Address, PostcardPage::Vertical}};
    state.prints[3] = {w.button("Druga strana", "?BUTTON5:3").at(186, 16, 54, 14).id(),
                       {PostcardSide::Second, PostcardPage::Vertical}};
    w.prompt("Od broja:").at(252, 6, 40, 10);
    // Bound straight to GLO_ODDOPISNICE and GLO_DODOPISNICE, not to the state. DOPISNICEPREGLED
    // sets them to 1 and 99999 before the window opens.
    w.entry("@n_5", "?GLO:ODDOPISNICE")
        .use(rt::ui::bind(GLO_ODDOPISNICE, "GLO:ODDOPISNICE"))
        .at(294, 5, 44, 12);
    w.prompt("Do broja:").at(252, 21, 40, 10);
    w.entry("@n_10", "?GLO:DODOPISNICE")
        .use(rt::ui::bind(GLO_DODOPISNICE, "GLO:DODOPISNICE"))
        .at(294, 20, 44, 12);
    state.coordinates = w.button("Podesi koordinate", "?BUTTON7").at(350, 12, 74, 14).id();
    w.group(cp("Ažuriranje podataka - ažuriraju se podaci za sve u odabranom stupcu"))
        .at(4, 40, 552, 52);
    w.prompt("Datum:").at(10, 54, 30, 10);
    w.entry("@s100", "?LOC:DATUM_AZURIRANJE")
        .use(rt::ui::bind(state.day, "LOC:DATUM_AZURIRANJE"))
        .at(42, 53, 220, 12);
    w.prompt("Vrijeme:").at(272, 54, 34, 10);
    w.entry("@s150", "?LOC:VRIJEME_AZURIRANJE")
        .use(rt::ui::bind(state.time, "LOC:VRIJEME_AZURIRANJE"))
        .at(308, 53, 240, 12);
    const char* equates[] = {"?BUTTON8", "?BUTTON8:2", "?BUTTON8:4", "?BUTTON8:3"};
    for (int n = 1; n <= 4; ++n) {
        state.updates[static_cast<std::size_t>(n - 1)] =
            w.button(cp("Ažuriraj ") + std::to_string(n), equates[n - 1])
                .at(42 + (n - 1) * 64, 72, 60, 14)
                .id();
    }
}

bool takeQueueEvent(Browse& browse, const rt::ui::Event& e, QueueState& state) {
    if (e.kind == EventKind::NewSelection && e.control == browse.list().id()) {
        // The column under the mouse must be read before the engine changes rows, because
        // rowSelected needs it afterwards.
        state.clickedColumn = browse.list().mouseDownColumn();
        return false; // the engine selects the row, then rowSelected copies the cell
    }
    if (e.kind != EventKind::Accepted) {
        return false;
    }
    for (const auto& print : state.prints) {
        if (e.control == print.id) {
            // The update moves the typed range into the globals before the print reads them.
            browse.window().update();
            printPostcards(print.variant, state.coordinateSet);
            browse.forceRefresh();
            return true;
        }
    }
    for (std::size_t i = 0; i < state.updates.size(); ++i) {
        if (e.control == state.updates[i]) {
            updatePressed(browse, state, static_cast<int>(i) + 1);
            return true;
        }
    }
    if (e.control == state.coordinates) {
        // Opens the coordinate-set list by its window name.
        shell::startWindow("KORDINATEISPISADOPISNICE", coordinatesStack);
        return true;
    }
    return false;
}

// A click on a day or time cell copies that row's day and time n into the update fields.
void copyClickedDay(Browse& browse, QueueState& state) {
    const int column = state.clickedColumn;
    // Reading and clearing at once means the column is used for one selection only.
    state.clickedColumn = 0;
    // Only columns 6 to 13 are days and times; a click on a name, an address or the organisation
    // copies nothing.
    if (column < firstDayColumn || column > firstDayColumn + 7) {
        return;
    }
    // Both cells of a pair map to the same n: Datum 2 in column 8 and Vrijeme 2 in column 9 give
    // (8-6)/2+1 = 2 and (9-6)/2+1 = 2.
    const auto [day, time] = dayOfRow(*DOPISNICE, (column - firstDayColumn) / 2 + 1);
    state.day = std::string(rt::trim(day));
    state.time = std::string(rt::trim(time));
    // Shows the copied texts in the update entries.
    browse.window().display();
}

std::vector<BrowseColumn> queueColumns() {
    std::vector<BrowseColumn> columns = {
        {.header = "R.br.", .field = "DOP:IDP", .picture = "@n_5", .width = 28, .align = right},
        {.header = "Prezime Ime", .field = "DOP:PREZIMEIME", .picture = "@s101", .width = 100},
        {.header = "Adresa", .field = "DOP:ADRESA", .picture = "@s150", .width = 100},
        {.header = "Mjesto", .field = "DOP:MJESTO", .picture = "@s150", .width = 80},
        {.header = cp("Mjesto održavanja"),
         .field = "DOP:MJESTOODRZAVANJA",
         .picture = "@s255",
         .width = 90},
    };
    // Builds columns 6 to 13 as Datum n, Vrijeme n for n = 1 to 4, the layout that firstDayColumn
    // and copyClickedDay count on.
    for (int n = 1; n <= 4; ++n) {
        const std::string digit = std::to_string(n);
        columns.push_back({.header = "Datum " + digit,
                           .field = "DOP:DATUM" + digit,
                           .picture = "@s100",
                           .width = 116});
        columns.push_back({.header = "Vrijeme " + digit,
                           .field = "DOP:VRIJEME" + digit,
                           .picture = "@s150",
                           .width = 60});
    }
    columns.push_back(
        {.header = "Napomena", .field = "DOP:NAPOMENA", .picture = "@s255", .width = 90});
    columns.push_back({.header = "ID organizacije",
                       .field = "DOP:IDORGANIZACIJE",
                       .picture = "@n_10",
                       .width = 50,
                       .align = right});
    columns.push_back({.header = "Naziv organizacije",
                       .field = "DOP:NAZIVORGANIZACIJE",
                       .picture = "@s254",
                       .width = 120});
    return columns;
}

std::vector<FormField> rowFields() {
    std::vector<FormField> fields = {
        {.prompt = "Redni broj:", .field = "DOP:IDP", .picture = "@n_10", .width = 50},
        {.prompt = "Prezime i ime:", .field = "DOP:PREZIMEIME", .picture = "@s101", .width = 240},
        {.prompt = "Adresa:", .field = "DOP:ADRESA", .picture = "@s150", .width = 240},
        {.prompt = "Mjesto:", .field = "DOP:MJESTO", .picture = "@s150", .width = 240},
        {.prompt = cp("Mjesto održavanja:"),
         .field = "DOP:MJESTOODRZAVANJA",
         .picture = "@s255",
         .kind = FormFieldKind::Text,
         .width = 240},
    };
    for (int n = 1; n <= 4; ++n) {
        const std::string digit = std::to_string(n);
        fields.push_back({.prompt = "Datum " + digit + ":",
                          .field = "DOP:DATUM" + digit,
                          .picture = "@s100",
                          .width = 240});
        fields.push_back({.prompt = "Vrijeme " + digit + ":",
                          .field = "DOP:VRIJEME" + digit,
                          .picture = "@s150",
                          .width = 240});
    }
    fields.push_back(
        {.prompt = "Napomena:", .field = "DOP:NAPOMENA", .picture = "@s255", .width = 240});
    fields.push_back({.prompt = "ID organizacije:",
                      .field = "DOP:IDORGANIZACIJE",
                      .picture = "@n_10",
                      .width = 50});
    fields.push_back({.prompt = "Naziv organizacije:",
                      .field = "DOP:NAZIVORGANIZACIJE",
                      .picture = "@s254",
                      .width = 240});
    return fields;
}

} // namespace

bool updateDayInAllRows(int n, std::string_view day, std::string_view time, std::string& shown) {
    const std::string digit = std::to_string(n);
    BoundStatement s;
    // The column names are built from n. With n = 2 the text reads "update dopisnice set datum2=",
    // the day, ", vrijeme2=", the time. There is no where clause, so every row gets the pair.
    const std::string setDay = "update dopisnice set datum" + digit + "=";
    const std::string setTime = ", vrijeme" + digit + "=";
    // Day and time are trimmed and go in as bound values, not as part of the statement text.
    s << std::string_view(setDay) << Value(std::string(rt::trim(day))) << std::string_view(setTime)
      << Value(std::string(rt::trim(time)));
    // Filled before the statement runs, so the caller can show it if the run fails.
    shown = s.shown();
    // Runs the text with its parameters through DOPISNICE; the result is whether it succeeded.
    return DOPISNICE.sql(s.text(), s.parameters());
}

BrowseConfig postcardQueueList(std::int32_t coordinateSet) {
    auto state = std::make_shared<QueueState>();
    // Kept for the print buttons, which pass it to printPostcards.
    state->coordinateSet = coordinateSet;
    return {
        .caption = "Pregled i obrada dopisnica",
        .listStatus = "Dopisnice",
        .table = &DOPISNICE,
        .tableText = "Dopisnice",
        .columns = queueColumns(),
        .orders = {{.tab = "Broj", .key = DOP_KIDP.index, .locator = LocatorKind::Step},
                   {.tab = "Prezime i ime",
                    .number = 2,
                    .key = DOP_KPREZIMEIME.index,
                    .locator = LocatorKind::Entry,
                    .locatorEntry = LocatorEntry{.prompt = "Prezime i ime:",
                                                 .picture = "@s100",
                                                 .promptWidth = 56,
                                                 .width = 200}}},
        .headerSort = true,
        .form = DOPISNICEUNOS,
        .viewButton = false,
        .windowRect = {0, 0, 560, 300},
        .listRect = {4, 96, 552, 140},
        .addControls = [state](Browse& browse,
                               rt::ui::Window& w) { addQueueControls(browse, w, *state); },
        .takeEvent = [state](Browse& browse,
                             const rt::ui::Event& e) { return takeQueueEvent(browse, e, *state); },
        .rowSelected = [state](Browse& browse) { copyClickedDay(browse, *state); },
    };
}

// The row form numbers rows in DOP:IDP and declares key DOP_KIDP unique under its label.
FormConfig postcardQueueForm() {
    return {
        .name = "DOPISNICEUNOS",
        .caption = "Unos/promjena dopisnice",
        .table = &DOPISNICE,
        .tableText = "Dopisnice",
        .fields = rowFields(),
        .numberField = "DOP:IDP",
        .uniqueKeys = {{DOP_KIDP.index, "DOP:KIdp"}},
        .reservation = Reservation::OnSave,
        .windowRect = {0, 0, 340, 360},
    };
}

} // namespace correspondence

void DOPISNICEPREGLED(std::int32_t coordinateSet) {
    // Every opening starts with the whole queue as the print range.
    GLO_ODDOPISNICE = 1;
    GLO_DODOPISNICE = 99999;
    pattern::Browse(correspondence::postcardQueueList(coordinateSet)).run();
}

void DOPISNICEUNOS() {
    pattern::Form(correspondence::postcardQueueForm()).run();
}
