#include "donations/donor_search.h"

#include "pattern/window_tables.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/enter_by_tab.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using rt::data::Value;
using rt::ui::Align;
using rt::ui::EventKind;

// LOC:QCLANOVI: one donor found.
struct Found {
    std::int32_t id = 0;    // LQC:ID_DAVATELJA
    std::string surname;    // LQC:PREZIME
    std::string name;       // LQC:IME
    std::string oib;        // LQC:OIB
    std::string sex;        // LQC:SPOL
    std::int32_t born = 0;  // LQC:DATRODENJA
    std::string place;      // LQC:MJESTO
    std::string address;    // LQC:ADRESA
    std::string bloodGroup; // LQC:KRVNAGRUPA
    std::int32_t orgId = 0; // LQC:ID_ORG
    std::string orgName;    // LQC:NZIV_ORG
};

bool onlyDigits(std::string_view text) {
    return !text.empty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Step 1: the number of exactly one donor (not marked as removed).
bool namesOneDonor(std::string_view typed) {
    if (!onlyDigits(typed)) {
        return false;
    }
    if (!QXSELECT.sql("select count(idp) from davatelji where id=? and xsta=0",
                      {Value(static_cast<std::int64_t>(rt::valInteger(typed)))})) {
        return false;
    }
    long long count = 0;
    while (QXSELECT.next()) {
        count = rt::valInteger(rt::trim(QXSELECT->P1.view()));
    }
    return count == 1;
}

std::string column(const auto& field) {
    return std::string(rt::trim(field.view()));
}

std::int32_t number(const auto& field) {
    return static_cast<std::int32_t>(rt::valInteger(rt::trim(field.view())));
}

// Step 3: the donors whose surname, first name or OIB (as its 11 digits) holds the text.
std::vector<Found> search(std::string_view typed) {
    std::vector<Found> found;
    const Value text{std::string(typed)};
    if (!QXSELECT.sql("select id,prezime,ime,lpad(oib,11,'0'),spol,datumr,mjesto,adresa,"
                      "krvnagrupa,id_organizacije,nazivorganizacije from davatelji "
                      "where locate(?,prezime)>0 or locate(?,ime)>0 "
                      "or locate(?,lpad(oib,11,'0'))>0 order by prezime,ime",
                      {text, text, text})) {
        rt::ui::message(std::string(rt::trim(QXSELECT.sqlText())));
        return found;
    }
    while (QXSELECT.next()) {
        const QxSelectRecord& r = *QXSELECT;
        found.push_back({number(r.P1), column(r.P2), column(r.P3), column(r.P4), column(r.P5),
                         number(r.P6), column(r.P7), column(r.P8), column(r.P9), number(r.P10),
                         column(r.P11)});
    }
    return found;
}

rt::ui::ListRow rowOf(const Found& f) {
    rt::ui::ListRow row;
    row.cell(rt::numberText(f.id))
        .cell(f.surname)
        .cell(f.name)
        .cell(f.oib)
        .cell(f.sex)
        .cell(f.born == 0 ? std::string() : rt::format(f.born, "@d06."))
        .cell(f.place)
        .cell(f.address)
        .cell(f.bloodGroup)
        .cell(rt::numberText(f.orgId))
        .cell(f.orgName);
    return row;
}

// The window of step 4; answers the number chosen, 0 for none.
std::int32_t choose(rt::ui::Window& w, int listId, int selectId, int cancelId,
                    const std::vector<Found>& found) {
    std::int32_t chosen = found.empty() ? 0 : found.front().id; // the entry highlighted
    ENTERBYTABCLASS keys;
    keys.INIT(0);
    while (auto event = w.nextEvent()) {
        if (keys.TAKEEVENT()) {
            continue;
        }
        const rt::ui::Event& e = *event;
        if (e.control == listId &&
            (e.kind == EventKind::NewSelection || e.kind == EventKind::Accepted)) {
            const int row = w.control(listId).selected();
            if (row >= 1 && row <= static_cast<int>(found.size())) {
                chosen = found[static_cast<std::size_t>(row - 1)].id;
            }
        } else if (e.kind == EventKind::Accepted && e.control == selectId) {
            return chosen;
        } else if (e.kind == EventKind::Accepted && e.control == cancelId) {
            return 0;
        }
    }
    return 0;
}

} // namespace

std::int32_t ODABIRDAVATELJA(std::string_view XTRAZI) {
    const std::string typed(rt::trim(XTRAZI));
    const auto uses = pattern::openWindowTables(QXSELECT, 1, {{&DAVATELJI, 1}});
    rt::GLOBALRESPONSE = 2;

    rt::ui::Window w("", {0, 0, 560, 250}, rt::ui::WindowKind::Dialog);
    w.string("O d a b i r   d a v a t e l j a").at(6, 4, 200, 12);
    auto& list = w.list("?List").at(6, 20, 548, 200);
    struct Column {
        const char* header;
        int width;
        Align align;
    };
    for (const Column& c :
         {Column{"ID", 27, Align::Right}, Column{"Prezime", 100, Align::Left},
          Column{"Ime", 50, Align::Left}, Column{"OIB", 57, Align::Center},
          Column{"Spol", 14, Align::Center}, Column{"Rođenje", 46, Align::Right},
          Column{"Mjesto", 95, Align::Left}, Column{"Adresa", 111, Align::Left},
          Column{"Krvna grupa", 43, Align::Center}, Column{"ID organizacije", 40, Align::Right},
          Column{"Naziv organizacije", 400, Align::Left}}) {
        rt::ui::ListColumn column;
        column.header = rt::utf8ToCp1250(c.header);
        column.width = c.width;
        column.align = c.align;
        column.headerAlign = c.align;
        list.addColumn(std::move(column));
    }
    std::vector<Found> found;
    list.setFrom(
        rt::ui::ListSource{[&found] { return found.size(); },
                           [&found](std::size_t row) { return rowOf(found.at(row - 1)); }});
    const int listId = list.id();
    const int selectId =
        w.button("Odabir", "?Odabir")
            .at(440, 228, 54, 14)
            .setStatusText("Odabir se radi dvostrukim klikom ili gumbom \"odabir\"")
            .id();
    const int cancelId = w.button("Odustani", "?Odustani").at(500, 228, 54, 14).id();

    // A number, or a text too short to search for, ends before the window shows.
    if (namesOneDonor(typed)) {
        return static_cast<std::int32_t>(rt::valInteger(typed));
    }
    if (typed.size() < 3) {
        rt::ui::message(
            rt::utf8ToCp1250("Zbog obujma podataka molim upišite barem tri znaka u tražilicu!"));
        return 0;
    }
    w.open();
    found = search(typed);
    w.control(listId).refreshRows();
    if (!found.empty()) {
        w.control(listId).setSelected(1);
    }
    return choose(w, listId, selectId, cancelId, found);
}
