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

// One column of a row and its value (none for NULL).
struct ColumnValue {
    std::string column;
    std::optional<std::string> value;
};
using RowValues = std::vector<ColumnValue>;

// An entry of the history: its action and its before image.
struct Entry {
    std::string action;
    std::optional<std::string> before;
};

// The columns of a row's image (a JSON object) in its order, read by the server through
// QXSELECT; false when the server refused.
bool valuesOf(const std::string& image, RowValues& values) {
    values.clear();
    const std::string query =
        "SELECT k.polje, IF(JSON_TYPE(JSON_EXTRACT(s.slika, CONCAT('$.', k.polje))) = 'NULL', "
        "NULL, JSON_UNQUOTE(JSON_EXTRACT(s.slika, CONCAT('$.', k.polje)))) FROM (SELECT ? AS "
        "slika) s, JSON_TABLE(JSON_KEYS(s.slika), '$[*]' COLUMNS (polje VARCHAR(64) PATH '$')) k";
    if (!QXSELECT.sql(query, {Value(image)})) {
        return false;
    }
    std::vector<std::optional<std::string_view>> cells;
    while (QXSELECT.nextCells(cells)) {
        ColumnValue column{std::string(cells.at(0).value_or("")), std::nullopt};
        if (cells.at(1)) {
            column.value = std::string(*cells.at(1));
        }
        values.push_back(std::move(column));
    }
    return rt::errorCode() == 33;
}

// Sets the columns of `row` to their values in `before`: a change undone.
void undo(RowValues& row, const RowValues& before) {
    for (const ColumnValue& value : before) {
        const auto found = std::find_if(
            row.begin(), row.end(), [&](const ColumnValue& c) { return c.column == value.column; });
        if (found != row.end()) {
            found->value = value.value;
        } else {
            row.push_back(value);
        }
    }
}

// The rows of a query of the history through QXSELECT, first cell the action, second an image;
// false when the server refused.
bool entries(const std::string& query, const std::vector<Value>& parameters,
             std::vector<Entry>& found) {
    found.clear();
    if (!QXSELECT.sql(query, parameters)) {
        return false;
    }
    std::vector<std::optional<std::string_view>> cells;
    while (QXSELECT.nextCells(cells)) {
        Entry entry{std::string(cells.at(0).value_or("")), std::nullopt};
        if (cells.at(1)) {
            entry.before = std::string(*cells.at(1));
        }
        found.push_back(std::move(entry));
    }
    return rt::errorCode() == 33;
}

// The day before which the history was purged ("05.03.2014."), when that is after `moment`:
// what the row was before it cannot be told (the purge leaves its moment behind, an entry of
// the history's own table, scripts/history). Empty when it is not; none when the server
// refused.
std::optional<std::string> purgedAfter(const std::string& moment) {
    if (!QXSELECT.sql("SELECT IF(MAX(vrijeme) > ?, DATE_FORMAT(MAX(vrijeme), '%d.%m.%Y.'), '') "
                      "FROM " +
                          historyTable() +
                          " WHERE baza = 'vomar_povijest' AND tablica = 'povijest' AND kljuc = 0",
                      {Value(moment)}) ||
        !QXSELECT.next()) {
        return std::nullopt;
    }
    return std::string(rt::trim(QXSELECT->P1.view()));
}

// The row as it stood at `moment`: the row as it stands now (`now`, none when it is not there)
// with every entry after the moment undone, newest first. None when it was not there then.
std::optional<RowValues> walkedBack(const std::optional<std::string>& now,
                                    const std::vector<Entry>& newer, bool& failed) {
    std::optional<RowValues> row;
    RowValues image;
    if (now) {
        failed = !valuesOf(*now, image);
        row = image;
    }
    for (const Entry& entry : newer) {
        if (entry.action == "I") {
            row.reset(); // added after the moment
            continue;
        }
        if (!entry.before) {
            continue;
        }
        failed = failed || !valuesOf(*entry.before, image);
        if (entry.action == "D" || !row) {
            row = image; // deleted after the moment: its whole row
        } else {
            undo(*row, image);
        }
    }
    return row;
}

std::string valueLines(const RowValues& row) {
    std::string lines;
    for (const ColumnValue& column : row) {
        lines += "|" + column.column + ": " + column.value.value_or("");
    }
    return lines;
}

std::string unreadable() {
    return cp("Povijest se ne može pročitati: ") + rt::fileError();
}

} // namespace

std::string rowAsItStood(std::string_view table, std::int32_t key, std::int32_t day) {
    const std::string database(rt::trim(K_BAZA.view()));
    const std::string where =
        " FROM " + historyTable() + " WHERE baza = ? AND tablica = ? AND kljuc = ? AND vrijeme ";
    const std::string moment = momentAfter(day);
    const std::vector<Value> parameters{Value(database), Value(std::string(table)),
                                        Value(std::int64_t{key}), Value(moment)};
    const std::string title = cp("Stanje na dan ") + dayText(day);
    std::vector<Entry> newer;
    std::vector<Entry> last;
    if (!entries("SELECT radnja, prije" + where + ">= ? ORDER BY vrijeme DESC, id DESC", parameters,
                 newer) ||
        !entries("SELECT radnja, NULL" + where + "< ? ORDER BY vrijeme DESC, id DESC LIMIT 1",
                 parameters, last)) {
        return unreadable();
    }
    if (newer.empty() && last.empty()) {
        return title + cp("|Povijest nema promjena tog retka: stanje je kao danas.");
    }
    std::optional<std::string> now;
    if (!services::currentRowImage(QXSELECT, database, table, key, now)) {
        return unreadable();
    }
    bool failed = false;
    const std::optional<RowValues> row = walkedBack(now, newer, failed);
    if (failed) {
        return unreadable();
    }
    if (!row) {
        return title + (!newer.empty() && newer.back().action == "I"
                            ? cp("|Redak tada još nije bio upisan.")
                            : cp("|Redak je tada bio obrisan."));
    }
    if (last.empty()) {
        // Nothing of the row at or before the day: when what was older than a day after it
        // was purged, a change between the two would not be undone.
        const std::optional<std::string> purged = purgedAfter(moment);
        if (!purged) {
            return unreadable();
        }
        if (!purged->empty()) {
            return title + cp("|Povijest starija od ") + *purged +
                   cp(" je uklonjena: stanje tog dana nije poznato.");
        }
    }
    return title + valueLines(*row);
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
