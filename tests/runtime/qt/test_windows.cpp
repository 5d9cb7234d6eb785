/*
 * Builds three windows that the tests drive: a form with many kinds of control bound to FormData,
 * a number list in immediate mode whose rows come from a NumberPage, and a tree list whose visible
 * rows are worked out again from its entries. Each procedure loops on nextEvent, logs every event
 * through logEntry before acting on it, and returns when a closing control is accepted or the
 * events stop. The lists read their rows from local state (the page, or the shown indexes), so
 * that state must be refilled or rebuilt before the list shows rows again.
 */
#include "test_windows.h"

#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/popup_menu.h"
#include "runtime/ui/window.h"

#include <algorithm>

namespace qttest {

using namespace rt::ui;

// Starts with the kind's name and the control id, then appends each optional part only when it is
// set. For example, an event on control 5 at row 2, column 0, with no value and no key, gets "
// @2,0" added.
std::string logEntry(const Event& event) {
    std::string entry = std::string(eventName(event.kind)) + " " + std::to_string(event.control);
    if (event.hasValue) {
        // Trailing blanks are the picture's padding: a widget shows the text without them.
        entry += " =" + rt::cp1250ToUtf8(rt::clip(event.value));
    }
    // A zero row and column together mean no position, so an event at 0,0 logs no "@" part.
    if (event.row != 0 || event.column != 0) {
        entry += " @" + std::to_string(event.row) + "," + std::to_string(event.column);
    }
    if (event.key != 0) {
        entry += " key " + std::to_string(event.key);
    }
    if (event.kind == EventKind::ScrollDrag) {
        entry += " thumb " + std::to_string(event.thumb);
    }
    return entry;
}

void formProcedure(FormData& data, EventLog& log, WindowKind kind) {
    Window w(cp("Obrazac sa svim kontrolama"), {0, 0, 260, 206}, kind);
    auto& file = w.menu("&Datoteka");
    // Kept so that its Accepted ends the loop just as the OK button's does.
    auto& quit = w.item("&Kraj", file.id(), "?KRAJ");
    w.item(cp("&Pomoć")); // an item on the bar itself
    w.toolButton("Alat", "?ALAT").setTip(cp("Alat za sve"));
    w.toolString(cp("Čakovec Đakovo"));
    w.prompt("&Ime:").at(4, 6, 40, 10);
    w.entry("@s20", "?IME").use(bind(data.name, "D:IME")).at(48, 4, 100, 12);
    w.prompt("&Iznos:").at(4, 22, 40, 10);
    w.entry("@n6", "?IZNOS").use(bind(data.amount, "D:IZNOS")).at(48, 20, 50, 12);
    w.check("&Aktivan", "?AKTIVAN")
        .setValues("DA", "NE")
        .use(bind(data.active, "D:AKTIVAN"))
        .at(160, 4, 80, 12);
    // The option's id is what places the two radios under it.
    auto& sex = w.option("Spol", "?SPOL").use(bind(data.sex, "D:SPOL")).at(160, 18, 90, 40);
    w.radio(cp("&Muško"), sex.id(), "M").at(166, 28, 70, 12);
    w.radio(cp("Ž&ensko"), sex.id(), "Z").at(166, 42, 70, 12);
    w.prompt("&Broj:").at(4, 38, 40, 10);
    w.spin("@n3", 1, 10, 1, "?BROJ").use(bind(data.count, "D:BROJ")).at(48, 36, 40, 12);
    w.prompt("&Grupa:").at(4, 54, 40, 10);
    w.dropList("?GRUPA")
        .setFrom("A+|B+|AB+|0+")
        .use(bind(data.group, "D:GRUPA"))
        .at(48, 52, 50, 12);
    w.prompt(cp("&Riječ:")).at(4, 70, 40, 10);
    w.combo("@s10", "?RIJEC")
        .setFrom("jedan|dva")
        .use(bind(data.word, "D:RIJEC"))
        .at(48, 68, 60, 12);
    auto& sheet = w.sheet("?LISTOVI").use(bind(data.page, "D:LIST")).at(4, 86, 250, 54);
    // Each tab takes the sheet's id, and each later control takes a tab's id, which puts the
    // string on the first page and the text on the second.
    auto& first = w.tab("&Prvi", sheet.id());
    auto& second = w.tab("&Drugi", sheet.id());
    w.string(cp("Na prvom listu: Č Ć Ž Š Đ"), first.id()).at(12, 106, 200, 10);
    w.text("?NAPOMENA", second.id()).use(bind(data.note, "D:NAPOMENA")).at(12, 104, 230, 30);
    w.group("Skupina").at(160, 144, 94, 40);
    w.box().at(166, 156, 30, 20);
    w.line().at(200, 166, 48, 2);
    w.image("slika.png").alert(key::mouseLeft2).at(166, 170, 26, 12);
    w.progress(0, 100, "?NAPREDAK").use(bind(data.done, "D:NAPREDAK")).at(4, 144, 150, 8);
    w.list("?POPIS").setFrom(cp("prvi|drugi|treći")).at(4, 156, 150, 34);
    auto& ask = w.button("&Poruka", "?PORUKA").at(160, 188, 44, 14);
    auto& ok = w.button("&U redu", "?OK").setDefault().at(208, 188, 46, 14);
    w.setStatusZones({100, -1});
    w.setStatus(1, "Spreman");
    // Every event is logged, but only Accepted events are acted on. The question button keeps the
    // window open and stores the message's result in data.answer.
    while (auto event = w.nextEvent()) {
        log.add(logEntry(*event));
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        if (event->control == ask.id()) {
            data.answer = message(cp("Želite li spremiti?|Čćžšđ ČĆŽŠĐ"), "Pitanje", Icon::Question,
                                  "---DA---|---NE---");
        } else if (event->control == ok.id() || event->control == quit.id()) {
            break;
        }
    }
}

namespace {

// The numbers 1 to 50 seen through a page of the list's height, in either order.
class NumberPage {
public:
    static constexpr int total = 50;

    // Allows at least one item and clamps top_ so the page never runs past 50. Example: with 10
    // items and top_ 45, top_ becomes 41 and the rows are 41..50, or 10..1 when descending, since
    // place p maps to 51 - p.
    void fill(int items) {
        items_ = std::max(1, items);
        top_ = std::clamp(top_, 1, std::max(1, total - items_ + 1));
        rows_.clear();
        // The place <= total test matters when the page is taller than 50. With 60 items, top_
        // stays 1 and the rows stop at 50.
        for (int place = top_; place < top_ + items_ && place <= total; ++place) {
            rows_.push_back(descending ? total + 1 - place : place);
        }
    }
    // Reports whether top_ really moved after clamping. At either end it returns false, and
    // PageDown and PageUp then move the selection instead.
    bool scroll(int rows) {
        const int before = top_;
        top_ += rows;
        fill(items_);
        return top_ != before;
    }
    void toTop() { top_ = 1; }
    // These set top_ without refilling. The fill after the event switch clamps it, so toBottom
    // with 10 items ends with top_ at 41.
    void toBottom() { top_ = total; }
    // Maps a thumb of 0..100 onto top_. With 10 items, thumb 50 gives 1 + 50*40/100 = 21, and
    // thumb() turns 21 back into (21-1)*100/40 = 50.
    void toThumb(int thumb) { top_ = 1 + thumb * (total - items_) / 100; }
    // The max guards the division when the page holds all 50 numbers.
    int thumb() const { return (top_ - 1) * 100 / std::max(1, total - items_); }
    const std::vector<int>& rows() const { return rows_; }

    bool descending = false;

private:
    std::vector<int> rows_;
    int top_ = 1;
    int items_ = 1;
};

// Builds three cells: the number, its square, and its parity, with even rows drawn blue. For 7 the
// cells are 7, 49 and "neparan Č".
ListRow rowOf(int number) {
    const long long n = number;
    return ListRow{}
        .cell(rt::format(n, "@n3"))
        .cell(rt::format(n * n, "@n_5"))
        .cell(number % 2 == 0 ? "paran" : cp("neparan Č"),
              number % 2 == 0 ? colors::blue : Color{});
}

} // namespace

void numberListProcedure(ListData& data, EventLog& log, WindowKind kind) {
    NumberPage page;
    Window w("Popis brojeva", {0, 0, 200, 120}, kind);
    w.setResizable(true);
    w.setProportional(true);
    auto& list = w.list("?POPIS").at(4, 4, 192, 70).setImmediate().setVScroll(true);
    list.addColumn({"Broj", 24, "@n3", Align::Right});
    list.addColumn({"Kvadrat", 36, "@n_5", Align::Right});
    list.addColumn({"Vrsta", 50, ""});
    list.addGroup({"Brojevi", 1, 2});
    list.alert(key::mouseLeft2).alert(key::mouseRight);
    list.setFrom(recordsSource(page.rows(), rowOf));
    w.string("").setEquate("?STANJE").use(bind(data.state, "STANJE")).at(4, 80, 150, 10);
    auto& close = w.button("&Zatvori").at(150, 100, 46, 14);
    // Fills the page at the list's height before the first event, so the list starts with rows and
    // the first row is selected.
    page.fill(list.items());
    list.setSelected(1);
    while (auto event = w.nextEvent()) {
        log.add(logEntry(*event));
        // Both values are taken before the switch changes the page or the selection.
        const int selected = list.selected();
        const int last = static_cast<int>(page.rows().size());
        switch (event->kind) {
        case EventKind::ScrollDown:
            // Moves the selection inside the page. On the last row, the page shifts by one instead
            // and the selection stays put.
            if (selected < last) {
                list.setSelected(selected + 1);
            } else {
                page.scroll(1);
            }
            break;
        case EventKind::ScrollUp:
            if (selected > 1) {
                list.setSelected(selected - 1);
            } else {
                page.scroll(-1);
            }
            break;
        case EventKind::PageDown:
            if (!page.scroll(list.items())) {
                list.setSelected(last);
            }
            break;
        case EventKind::PageUp:
            if (!page.scroll(-list.items())) {
                list.setSelected(1);
            }
            break;
        case EventKind::ScrollTop:
            page.toTop();
            list.setSelected(1);
            break;
        case EventKind::ScrollBottom:
            page.toBottom();
            list.setSelected(list.items());
            break;
        // Fills first so that items_ matches the list's current height before toThumb uses it.
        case EventKind::ScrollDrag:
            page.fill(list.items());
            page.toThumb(event->thumb);
            break;
        case EventKind::AlertKey:
            // A double click with mouseDownRow 0 flips the order, returns to the top and marks the
            // column header.
            if (event->key == key::mouseLeft2 && list.mouseDownRow() == 0) {
                page.descending = !page.descending;
                page.toTop();
                list.setSelected(1);
                list.setColumnHeader(1, page.descending ? "Broj -" : "Broj");
            } else if (event->key == key::mouseRight) {
                const int choice = popup(cp("&Unos|&Promjena|-|~&Brisanje"));
                // A choice of 0 means the menu was closed without picking an item.
                data.state = choice == 0 ? "Bez izbora" : "Izbor " + rt::numberText(choice);
            } else if (event->key == key::mouseLeft2) {
                data.state = "Promjena " + rt::numberText(list.mouseDownRow());
            }
            break;
        case EventKind::Accepted:
            if (event->control == close.id()) {
                w.post(EventKind::CloseWindow);
            }
            break;
        default:
            break;
        }
        // Runs after every event, so the top_ that the switch set is clamped and the rows and the
        // thumb match it.
        page.fill(list.items());
        list.setThumb(page.thumb());
        // The range test relies on the order of EventKind and covers every kind declared from
        // ScrollUp to ScrollDrag. The state then names the number in the selected row: for
        // example, "Broj 50" on row 1 when descending.
        const bool moved =
            event->kind == EventKind::NewSelection ||
            (event->kind >= EventKind::ScrollUp && event->kind <= EventKind::ScrollDrag);
        const int row = list.selected();
        if (moved && row >= 1 && row <= static_cast<int>(page.rows().size())) {
            data.state = "Broj " + rt::numberText(page.rows()[static_cast<std::size_t>(row - 1)]);
        }
    }
}

namespace {

struct TreeEntry {
    std::string text;
    int level = 1;
    bool open = false;
};

// An entry has children exactly when the next entry is one level deeper.
bool hasRowsBelow(const std::vector<TreeEntry>& entries, std::size_t at) {
    return at + 1 < entries.size() && entries[at + 1].level > entries[at].level;
}

// The entries that are shown: none below a collapsed node.
std::vector<std::size_t> shownEntries(const std::vector<TreeEntry>& entries) {
    std::vector<std::size_t> shown;
    // Holds the level of the collapsed node whose deeper followers are skipped; 0 means nothing is
    // hidden. With all nodes closed, the shown indexes are {0, 2}.
    int hiddenBelow = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (hiddenBelow > 0 && entries[i].level > hiddenBelow) {
            continue;
        }
        // An entry at the same level or shallower ends the hidden run.
        hiddenBelow = 0;
        shown.push_back(i);
        if (hasRowsBelow(entries, i) && !entries[i].open) {
            hiddenBelow = entries[i].level;
        }
    }
    return shown;
}

} // namespace

void treeListProcedure(EventLog& log) {
    // open defaults to false, so every node starts collapsed.
    std::vector<TreeEntry> entries = {{"Voće", 1},       {"Jabuka", 2}, {"Povrće", 1},
                                      {"Korjenasto", 2}, {"Mrkva", 3},  {"Kupus", 2}};
    for (auto& entry : entries) {
        entry.text = cp(entry.text);
    }
    std::vector<std::size_t> shown = shownEntries(entries);
    Window w("Stablo", {0, 0, 160, 110});
    auto& list = w.list("?STABLO").at(4, 4, 150, 80);
    ListColumn column;
    column.width = 140;
    column.tree = true;
    list.addColumn(column).setHeader(false);
    // Both lambdas capture shown and entries by reference, so after shown is rebuilt, refreshRows
    // shows the new tree. Rows are 1-based.
    list.setFrom(
        ListSource{[&] { return shown.size(); },
                   [&](std::size_t row) {
                       const std::size_t at = shown.at(row - 1);
                       const TreeNode node = !hasRowsBelow(entries, at) ? TreeNode::Leaf
                                             : entries[at].open         ? TreeNode::Unfolded
                                                                        : TreeNode::Collapsed;
                       return ListRow{}.cell(entries[at].text).tree(entries[at].level, node);
                   }});
    w.button("&Zatvori").at(110, 90, 46, 14);
    while (auto event = w.nextEvent()) {
        log.add(logEntry(*event));
        if (event->kind == EventKind::Expanded || event->kind == EventKind::Contracted) {
            // The event's row indexes the old shown list, so it is turned into an entry index
            // before shown is rebuilt.
            entries[shown.at(static_cast<std::size_t>(event->row - 1))].open =
                event->kind == EventKind::Expanded;
            shown = shownEntries(entries);
            list.refreshRows();
        } else if (event->kind == EventKind::Accepted && event->control != list.id()) {
            break;
        }
    }
}

} // namespace qttest
