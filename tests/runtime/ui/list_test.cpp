// Lists: immediate mode hands every move to the procedure as an event; alerted keys and
// mouse buttons come with the mouse row and column; columns carry their own look.

#include "runtime/ui/keys.h"
#include "runtime/ui/window.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

using namespace rt::ui;

// A page of at most `items` numbers out of 1..total, moved as a browse moves it.
struct Pager {
    // Numbers run from 1 to total; top is the first number on the page, and page holds exactly
    // what the list shows.
    int total = 20;
    int top = 1;
    std::vector<int> page;

    void fill(int items) {
        // The clamp keeps the page from starting before 1 or so late that it would hold fewer than
        // items numbers: with total 20 and 5 items, top stays within 1..16.
        top = std::clamp(top, 1, std::max(1, total - items + 1));
        page.clear();
        // The loop also stops at total, so when total is below items the page is simply short.
        for (int n = top; n < top + items && n <= total; ++n) {
            page.push_back(n);
        }
    }
};

// This is the window procedure the list tests drive: it moves pager itself on every scroll event
// and logs one entry per event, with extra detail for some kinds.
void browse(Pager& pager, EventLog& log) {
    Window w("Popis brojeva", {0, 0, 200, 100});
    w.setProportional(true);
    auto& list = w.list("?POPIS").at(0, 0, 200, 60).setImmediate().setVScroll(true);
    list.addColumn({"Broj", 30, "@n3"});
    // A zero-width column is left out of the shown rows, which the first test checks.
    list.addColumn({"Skriven", 0, ""});
    list.addColumn({"Opis", 60, "@s10"});
    list.addGroup({"Podaci", 1, 3});
    // Only these keys and mouse buttons, and typed characters, come back as AlertKey; Delete is
    // not listed and so produces nothing.
    list.alert(key::mouseLeft2).alert(key::mouseRight).alert(key::insert).alertCharacters();
    // The source reads pager.page, so refilling the page after an event changes what the list
    // shows; even numbers get a red third cell, odd ones no colour.
    list.setFrom(recordsSource(pager.page, [](int n) {
        return ListRow{}
            .cell(rt::format(static_cast<long long>(n), "@n3"))
            .cell("x")
            .cell(n % 2 == 0 ? "paran" : "neparan", n % 2 == 0 ? colors::red : Color{});
    }));
    // The page can be filled only once the list knows how many items its height holds.
    pager.fill(list.items());
    list.setSelected(1);
    while (auto event = w.nextEvent()) {
        std::string entry(eventName(event->kind));
        const int items = list.items();
        const int selected = list.selected();
        switch (event->kind) {
        case EventKind::ScrollDown:
            // Down moves the selection within the page and shifts the page by one only from its
            // last row; fill then keeps top from passing total - items + 1.
            if (selected < static_cast<int>(pager.page.size())) {
                list.setSelected(selected + 1);
            } else {
                ++pager.top;
            }
            break;
        case EventKind::ScrollUp:
            if (selected > 1) {
                list.setSelected(selected - 1);
            } else {
                --pager.top;
            }
            break;
        case EventKind::PageDown:
            // Page keys move top by a whole page and leave the clamp in fill to keep it in range:
            // PageUp from top 16 with 5 items gives 11.
            pager.top += items;
            break;
        case EventKind::PageUp:
            pager.top -= items;
            break;
        case EventKind::ScrollTop:
            pager.top = 1;
            list.setSelected(1);
            break;
        case EventKind::ScrollBottom:
            // Setting top to total relies on fill to pull it back to the last full page: 20
            // becomes 16 with 5 items.
            pager.top = pager.total;
            list.setSelected(items);
            break;
        case EventKind::Sized:
            entry += " items " + std::to_string(items);
            break;
        case EventKind::ScrollDrag:
            entry += " thumb " + std::to_string(list.thumb());
            break;
        case EventKind::AlertKey:
            // Row and column are those of the last mouse press; for a key typed on the keyboard
            // both are 0.
            entry += " " + key::keyName(event->key) + " row " +
                     std::to_string(list.mouseDownRow()) + " column " +
                     std::to_string(list.mouseDownColumn());
            if (event->character != 0) {
                entry += std::string(" char ") + event->character;
            }
            break;
        case EventKind::NewSelection:
            entry += " row " + std::to_string(event->row) + " mouse " +
                     std::to_string(list.mouseDownRow());
            break;
        default:
            break;
        }
        // The page is refilled after every event, not only after scroll events, so a change in
        // items after a resize is picked up too.
        pager.fill(list.items());
        log.add(entry);
    }
}

// Each test starts browse on its own thread, finds its window and list, and drops whatever was
// logged while the window opened, so each test sees only its own events.
class ListTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        start([this] { browse(pager, log); });
        popis = window("Popis brojeva");
        list = control(popis, "list");
        log.take();
    }

    void TearDown() override {
        ui->close(popis);
        UiTest::TearDown();
    }

    // rows waits for the procedure to go idle first, so the texts show the page it filled last.
    std::vector<std::string> rows() {
        idle();
        return ui->rowTexts(popis, list);
    }

    Pager pager;
    EventLog log;
    WindowId popis = 0;
    int list = 0;
};

TEST_F(ListTest, ShowsAsManyRowsAsItsHeightHoldsWithTheirColumns) {
    const auto state = ui->control(popis, list);
    EXPECT_EQ(state.list.items, 5); // 60 units less the header, 10 units a row
    EXPECT_EQ(state.list.groups.at(0).header, "Podaci");
    EXPECT_EQ(state.list.rows.at(1).cells.at(2).foreground, colors::red);
    EXPECT_TRUE(state.list.rows.at(0).cells.at(2).foreground.isNone());
    // The zero-width column is left out of what the list shows.
    EXPECT_EQ(rows(), (std::vector<std::string>{"  1|neparan", "  2|paran", "  3|neparan",
                                                "  4|paran", "  5|neparan"}));
}

// Down and Up become single-step scrolls, PgDn a page, Ctrl+PgUp and Home the top, and End the
// bottom.
TEST_F(ListTest, KeysInImmediateModeBecomeScrollEvents) {
    ui->key(popis, list, key::down);
    ui->key(popis, list, key::pgDn);
    ui->key(popis, list, key::ctrl + key::pgUp);
    ui->key(popis, list, key::end);
    ui->key(popis, list, key::up);
    ui->key(popis, list, key::home);
    idle();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"ScrollDown", "PageDown", "ScrollTop",
                                                    "ScrollBottom", "ScrollUp", "ScrollTop"}));
}

TEST_F(ListTest, TheProcedureMovesThePageOnScrollEvents) {
    // The first four Downs move the selection from 1 to 5; the fifth, made from the last row,
    // moves top from 1 to 2.
    for (int i = 0; i < 5; ++i) {
        ui->key(popis, list, key::down);
    }
    EXPECT_EQ(rows().front(), "  2|paran");
    EXPECT_EQ(ui->control(popis, list).list.selected, 5);
    ui->key(popis, list, key::end);
    EXPECT_EQ(rows().back(), " 20|paran");
    ui->key(popis, list, key::pgUp);
    EXPECT_EQ(rows().front(), " 11|neparan");
}

TEST_F(ListTest, ClicksSelectAndAlertedMouseButtonsComeWithTheirRowAndColumn) {
    ui->selectRow(popis, list, 3);
    ui->doubleClickRow(popis, list, 2);
    ui->rightClickRow(popis, list, 4);
    ui->headerDoubleClick(popis, list, ui->findColumn(popis, list, "Opis"));
    idle();
    // A click on a row reports the same row in the event and in mouseDownRow; a double click on
    // the header reports row 0.
    EXPECT_EQ(log.take(),
              (std::vector<std::string>{"NewSelection row 3 mouse 3", "NewSelection row 2 mouse 2",
                                        "AlertKey MouseLeft2 row 2 column 1",
                                        "AlertKey MouseRight row 4 column 1",
                                        // a double click on the header begins with a click
                                        "HeaderPressed", "AlertKey MouseLeft2 row 0 column 3"}));
    EXPECT_EQ(ui->control(popis, list).list.selected, 2);
}

TEST_F(ListTest, AlertedKeysAndTypedCharactersComeAsAlertKey) {
    ui->key(popis, list, key::insert);
    ui->key(popis, list, 'K');
    ui->key(popis, list, key::del); // not alerted: nothing
    idle();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"AlertKey Insert row 0 column 0",
                                                    "AlertKey K row 0 column 0 char K"}));
}

TEST_F(ListTest, ScrollBarDragAndResizeReachTheProcedure) {
    ui->dragThumb(popis, list, 40);
    ui->resize(popis, {0, 0, 200, 200});
    idle();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"ScrollDrag thumb 40", "Sized items 11"}));
    EXPECT_EQ(rows().size(), 11U);
}

TEST(ListModelTest, VisibleItemsFollowTheHeight) {
    // With a header one row fewer fits: 60 units give 5 rows with it and 6 without, and 5 units
    // still give 1.
    EXPECT_EQ(visibleItems(60, true), 5);
    EXPECT_EQ(visibleItems(60, false), 6);
    EXPECT_EQ(visibleItems(5, true), 1);
}

class PlainListTest : public UiTest {
protected:
    EventLog log; // outlives the procedure, which ends in TearDown
};

// Without immediate mode the list moves its own selection and reports each change; a Down on the
// last row reports nothing.
TEST_F(PlainListTest, ArrowsMoveTheSelectionOfAListThatIsNotImmediate) {
    start([this] {
        Window w(cp("Obični popis"), {0, 0, 100, 100});
        auto& list = w.list().at(0, 0, 100, 40).setFrom("a|b|c");
        list.setSelected(1);
        while (auto event = w.nextEvent()) {
            if (event->kind == EventKind::NewSelection) {
                log.add("row " + std::to_string(list.selected()));
            }
        }
    });
    const WindowId id = window("Obični popis");
    const int list = control(id, "list");
    ui->key(id, list, key::down);
    ui->key(id, list, key::end);
    ui->key(id, list, key::down); // already at the last row
    idle();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"row 2", "row 3"}));
    // findRow finds "b" at 2, so rows count from 1.
    EXPECT_EQ(ui->findRow(id, list, "b"), 2);
    ui->close(id);
}

} // namespace
} // namespace uitest
