#include "registers/change_history.h"

#include "pattern/browse.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/data/view.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/history/history_changes.h"
#include "services/history/history_schema.h"
#include "services/history/row_history.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace registers {

using namespace pattern;

namespace {

using rt::data::Value;
using rt::ui::EventKind;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// The window's own controls and the day it shows the row at.
struct HistoryWindowState {
    std::int32_t day = rt::today();
    int dayEntry = 0;
    int showState = 0;
};

std::string historyTable() {
    return std::string(services::historyDatabase) + ".povijest";
}

// "2024-03-05": the first moment of the day after `day`, as the server compares moments.
std::string momentAfter(std::int32_t day) {
    const rt::CalendarDate next = rt::calendarDateOf(day + 1);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", next.year, next.month, next.day);
    return text;
}

std::string dayText(std::int32_t day) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d.", rt::day(day), rt::month(day),
                  rt::year(day));
    return text;
}

// The action and the row's image of the history row that the query finds, through QXSELECT;
// nothing when it finds none. A query the server refused leaves the thread's error set.
std::optional<std::pair<std::string, std::optional<std::string>>>
historyImage(const std::string& query, const std::vector<Value>& parameters) {
    if (!QXSELECT.sql(query, parameters)) {
        return std::nullopt;
    }
    std::vector<std::optional<std::string_view>> cells;
    if (!QXSELECT.nextCells(cells)) {
        return std::nullopt;
    }
    std::pair<std::string, std::optional<std::string>> found{std::string(cells.at(0).value_or("")),
                                                             std::nullopt};
    if (cells.at(1)) {
        found.second = std::string(*cells.at(1));
    }
    return found;
}

// The lines "polje: vrijednost" of a row's image.
std::string imageLines(const std::string& image) {
    const std::string query =
        "SELECT k.polje, IF(JSON_TYPE(JSON_EXTRACT(s.slika, CONCAT('$.', k.polje))) = 'NULL', "
        "'', JSON_UNQUOTE(JSON_EXTRACT(s.slika, CONCAT('$.', k.polje)))) FROM (SELECT ? AS "
        "slika) s, JSON_TABLE(JSON_KEYS(s.slika), '$[*]' COLUMNS (polje VARCHAR(64) PATH '$')) k";
    if (!QXSELECT.sql(query, {Value(image)})) {
        return {};
    }
    std::string lines;
    std::vector<std::optional<std::string_view>> cells;
    while (QXSELECT.nextCells(cells)) {
        lines += "|" + std::string(cells.at(0).value_or("")) + ": " +
                 std::string(cells.at(1).value_or(""));
    }
    return lines;
}

} // namespace

std::string rowAsItStood(std::string_view table, std::int32_t key, std::int32_t day) {
    const std::string where =
        " FROM " + historyTable() + " WHERE baza = ? AND tablica = ? AND kljuc = ? AND vrijeme ";
    const std::vector<Value> parameters{Value(std::string(rt::trim(K_BAZA.view()))),
                                        Value(std::string(table)), Value(std::int64_t{key}),
                                        Value(momentAfter(day))};
    const std::string title = cp("Stanje na dan ") + dayText(day);
    // The last change up to the day's end gives the row as it was left; else the first
    // change after it gives the row as it was before.
    auto found = historyImage("SELECT radnja, poslije" + where +
                                  "< ? ORDER BY vrijeme DESC, id DESC LIMIT 1",
                              parameters);
    if (!found && rt::errorCode() == 33) {
        found = historyImage("SELECT radnja, prije" + where + ">= ? ORDER BY vrijeme, id LIMIT 1",
                             parameters);
    }
    if (!found) {
        if (rt::errorCode() != 33) {
            return cp("Povijest se ne može pročitati: ") + rt::fileError();
        }
        return title + cp("|Povijest nema promjena tog retka: stanje je kao danas.");
    }
    if (!found->second) {
        return title + (found->first == "D" ? cp("|Redak je tada bio obrisan.")
                                            : cp("|Redak tada još nije bio upisan."));
    }
    return title + imageLines(*found->second);
}

BrowseConfig changeHistoryList() {
    auto state = std::make_shared<HistoryWindowState>();
    return {
        .caption = cp("Povijest promjena: ") + services::historyRowAsked().what,
        .listStatus = cp("Povijest promjena"),
        .table = &PROMJENE,
        .create = 0,
        .otherTables = {{&QXSELECT, 1}},
        .tableText = "povijest promjena",
        .columns = {{.header = "Vrijeme", .field = "POV:VRIJEME", .picture = "@s19", .width = 84},
                    {.header = "Korisnik", .field = "POV:KORISNIK", .picture = "@s20", .width = 60},
                    {.header = "Stanica", .field = "POV:STANICA", .picture = "@s20", .width = 72},
                    {.header = "Polje", .field = "POV:POLJE", .picture = "@s20", .width = 66},
                    {.header = "Prije", .field = "POV:PRIJE", .picture = "@s60", .width = 100},
                    {.header = "Poslije", .field = "POV:POSLIJE", .picture = "@s60", .width = 100},
                    {.header = "Razlog", .field = "POV:RAZLOG", .picture = "@s50", .width = 150}},
        .orders = {{.tab = "Promjene",
                    .key = POV_KVRIJEME.index,
                    .filter = "pov:Baza = Loc:Baza AND pov:Tablica = Loc:Tablica AND pov:Kljuc = "
                              "Loc:Kljuc"}},
        .viewButton = false,
        .readOnly = true,
        .selectItem = false,
        // One order, without a tab: the day and its button stand under the list.
        .tabs = false,
        .windowRect = {0, 0, 640, 156},
        .listRect = {4, 20, 632, 110},
        .addControls =
            [state](Browse& b, rt::ui::Window& w) {
                const rt::ui::Rect list = b.list().rect();
                const int y = list.y + list.height + 4;
                w.prompt("Dan:").at(list.x, y + 2, 20, 10);
                state->dayEntry = w.entry("@d6.", "?LOC:DAN")
                                      .use(rt::ui::bind(state->day, "LOC:DAN"))
                                      .at(list.x + 22, y, 56, 12)
                                      .id();
                state->showState =
                    w.button("&Stanje na dan", "?StanjeNaDan").at(list.x + 82, y, 60, 14).id();
            },
        .bindView =
            [](Browse&, rt::data::View& view) {
                view.bind("Loc:Baza", [] { return Value(std::string(rt::trim(K_BAZA.view()))); });
                view.bind("Loc:Tablica", [] { return Value(services::historyRowAsked().table); });
                view.bind("Loc:Kljuc",
                          [] { return Value(std::int64_t{services::historyRowAsked().key}); });
            },
        .takeEvent =
            [state](Browse&, const rt::ui::Event& e) {
                if (e.kind != EventKind::Accepted || e.control != state->showState) {
                    return false;
                }
                const services::HistoryRow& row = services::historyRowAsked();
                rt::ui::message(rowAsItStood(row.table, row.key, state->day),
                                cp("Povijest promjena"));
                return true;
            },
    };
}

} // namespace registers

void POVIJESTPROMJENA() {
    pattern::Browse(registers::changeHistoryList()).run();
}
