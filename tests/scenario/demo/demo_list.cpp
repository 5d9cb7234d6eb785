/*
 * Shows the numbers 1 to 50, with their squares and parity, in a list in immediate mode, where
 * this procedure moves the page itself. NumberPage keeps the page's top place and its rows, and
 * the list draws those rows through recordsSource and rowOf. After every event the loop refills
 * the page for the list's height and writes the selected number into the state text. Scroll events
 * move the selection within the page and scroll the page at its edges. A double click on the
 * header flips the order, and the right button or the apps key opens a popup.
 */
#include "demo_windows.h"
#include "runtime/core/fixed_text.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/popup_menu.h"
#include "runtime/ui/window.h"

#include <algorithm>
#include <vector>

namespace demo {

using namespace rt::ui;

namespace {

// The numbers 1 to 50 seen through a page of the list's height, in either order, moved the
// way a browse moves its page.
class NumberPage {
public:
    static constexpr int total = 50;

    void setDescending(bool descending) { descending_ = descending; }
    bool descending() const { return descending_; }

    void fill(int items) {
        items_ = items;
        // The clamp keeps the page inside the data. With 10 items, top stays between 1 and 41;
        // max(1, …) keeps the range valid when items exceed 50.
        top_ = std::clamp(top_, 1, std::max(1, total - items + 1));
        rows_.clear();
        for (int place = top_; place < top_ + items && place <= total; ++place) {
            // In descending order, place 1 shows 50, place 2 shows 49, and so on.
            rows_.push_back(descending_ ? total + 1 - place : place);
        }
    }

    // Scroll by `rows` (negative: up); answers false at the end of the data.
    bool scroll(int rows) {
        const int before = top_;
        top_ += rows;
        fill(items_);
        // The result compares top after the clamp. At top 41 with 10 items, scroll(1) clamps back
        // to 41 and answers false.
        return top_ != before;
    }
    // Only sets top; the rows change on the next fill.
    void toTop() { top_ = 1; }
    // Deliberately past the last page; the next fill clamps it, for example to 41 with 10 items.
    void toBottom() { top_ = total; }

    const std::vector<int>& rows() const { return rows_; }

private:
    std::vector<int> rows_;
    int top_ = 1;
    int items_ = 1;
    bool descending_ = false;
};

// Even numbers get their parity cell in blue; odd ones use the default Color.
ListRow rowOf(int number) {
    const long long n = number;
    return ListRow{}
        .cell(rt::format(n, "@n3"))
        .cell(rt::format(n * n, "@n_5"))
        .cell(number % 2 == 0 ? "paran" : "neparan", number % 2 == 0 ? colors::blue : Color{});
}

} // namespace

void numberList() {
    NumberPage page;
    rt::String<40> state;
    Window w("Popis brojeva", {0, 0, 200, 120});
    auto& list = w.list("?POPIS").at(0, 0, 200, 60).setImmediate().setVScroll(true);
    list.addColumn({"Broj", 20, "@n3"});
    list.addColumn({"Kvadrat", 30, "@n_5"});
    list.addColumn({"Vrsta", 40, ""});
    // These keys reach the loop as AlertKey events.
    list.alert(key::insert).alert(key::mouseLeft2).alert(key::mouseRight).alert(key::apps);
    list.setFrom(recordsSource(page.rows(), rowOf));
    w.string("").setEquate("?STANJE").use(bind(state, "STANJE"));
    auto& close = w.button("&Zatvori");
    // The page is filled once before the loop so the list has rows when row 1 is selected.
    page.fill(list.items());
    list.setSelected(1);
    while (auto event = w.nextEvent()) {
        const int selected = list.selected();
        const int last = static_cast<int>(page.rows().size());
        // A click selects the row itself; the state follows every move below.
        switch (event->kind) {
        case EventKind::ScrollDown:
            // Within the page only the selection moves. On the last row the page scrolls by one,
            // so the same row now shows the next number.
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
            // PageDown scrolls by a full page. When nothing moves because the page is already at
            // the end, the selection goes to the last row instead.
            if (!page.scroll(list.items())) {
                list.setSelected(last);
            }
            break;
        case EventKind::PageUp:
            // Likewise, PageUp at the top of the data moves the selection to the first row.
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
            // The bottom page is filled only after the switch; selecting list.items() marks its
            // last row.
            list.setSelected(list.items());
            break;
        case EventKind::NewSelection:
            break;
        case EventKind::AlertKey:
            // A double click on row 0, the header, flips the order, returns to the top and marks
            // the first column's header.
            if (event->key == key::mouseLeft2 && list.mouseDownRow() == 0) {
                page.setDescending(!page.descending());
                page.toTop();
                list.setSelected(1);
                list.setColumnHeader(1, page.descending() ? "Broj \xAB" : "Broj");
            } else if (event->key == key::mouseRight || event->key == key::apps) {
                const int choice = popup("&Unos|&Promjena|-|~&Brisanje");
                state = choice == 0 ? "Bez izbora" : "Izbor " + rt::numberText(choice);
            } else if (event->key == key::insert) {
                state = "Unos";
            } else if (event->key == key::mouseLeft2) {
                // A double click on any other row reports that row's number.
                state = "Promjena " + rt::numberText(list.mouseDownRow());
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
        // Refilling after every event applies scrolls, order changes and jumps before the state is
        // read.
        page.fill(list.items());
        const bool moved =
            event->kind == EventKind::NewSelection ||
            (event->kind >= EventKind::ScrollUp && event->kind <= EventKind::ScrollBottom);
        const int row = list.selected();
        // The bounds check skips a selection outside the filled rows. For example, row 3 at top 11
        // in ascending order gives "Broj 13".
        if (moved && row >= 1 && row <= static_cast<int>(page.rows().size())) {
            state = "Broj " + rt::numberText(page.rows()[static_cast<std::size_t>(row - 1)]);
        }
    }
}

} // namespace demo
