// The award-category list KATPRIZNAJA on the browse engine: pages, scrolling, locators,
// pick-list mode, header-click sort and the forms it calls.

#include "award_category_fixture.h"

namespace registerstest {
namespace {

using AwardCategoryListTest = AwardCategoryTest;

TEST_F(AwardCategoryListTest, AnEmptyTableShowsNothingAndOffersOnlyInsert) {
    openList();
    EXPECT_TRUE(rows(list).empty());
    EXPECT_FALSE(ui->isEnabled(list, control(list, "?View")));
    EXPECT_FALSE(ui->isEnabled(list, control(list, "?Change")));
    EXPECT_FALSE(ui->isEnabled(list, control(list, "?Delete")));
    EXPECT_TRUE(ui->isEnabled(list, control(list, "?Insert")));
    EXPECT_FALSE(ui->isVisible(list, control(list, "?Select")));
    EXPECT_FALSE(scrollBarShown());

    keyIn(key::down);
    keyIn(key::pgDn);
    keyIn(key::end);
    EXPECT_TRUE(rows(list).empty());

    ui->rightClickRow(list, control(list, "list"), 0);
    idle();
    const auto requests = ui->requests();
    ASSERT_EQ(requests.size(), 1U);
    const auto& menu = std::get<rt::ui::PopupSpec>(requests.front().spec);
    std::vector<std::string> enabled;
    for (const auto& item : menu.items) {
        if (!item.separator && item.enabled) {
            enabled.push_back(item.text);
        }
    }
    EXPECT_EQ(enabled, Rows{"&Unos"});
    ui->dismissPopup();

    keyIn(key::insert);
    const auto form = window("Unos");
    EXPECT_EQ(rt::cp1250ToUtf8(ui->windowProps(form).caption), "Unos");
    EXPECT_EQ(shown(form, "id"), "    "); // no number before the save
    ui->press(form, ui->findPressable(form, "Odustani"));
    EXPECT_TRUE(rows(list).empty());
    ui->close(list);
    idle();
    EXPECT_EQ(response, pattern::requestCancelled);
}

TEST_F(AwardCategoryListTest, ShowsOnePageInNumberOrderAndScrolls) {
    seed();
    openList();
    EXPECT_EQ(firstCells(list), numbers(1, 10));
    EXPECT_EQ(rows(list).front(), "    1|M|značka s oznakom broja davanja krvi|  1|  1|  9|");
    EXPECT_EQ(selected(list), 1);
    EXPECT_TRUE(scrollBarShown());

    keyIn(key::pgDn);
    EXPECT_EQ(firstCells(list), numbers(11, 20));
    keyIn(key::pgDn); // three rows more: the selection moves by the seven that did not come
    EXPECT_EQ(firstCells(list), numbers(14, 23));
    EXPECT_EQ(selectedId(), "21");
    keyIn(key::end);
    EXPECT_EQ(selectedId(), "23");
    keyIn(key::down); // at the end nothing changes
    EXPECT_EQ(firstCells(list), numbers(14, 23));
    keyIn(key::home);
    EXPECT_EQ(firstCells(list), numbers(1, 10));
    EXPECT_EQ(selectedId(), "1");
    keyIn(key::up);
    EXPECT_EQ(firstCells(list), numbers(1, 10));
    keyIn(key::end);
    EXPECT_EQ(firstCells(list), numbers(14, 23));
    EXPECT_EQ(selectedId(), "23");
    for (int i = 0; i < 10; ++i) {
        keyIn(key::up);
    }
    EXPECT_EQ(firstCells(list), numbers(13, 22)); // slid by one row
    EXPECT_EQ(selectedId(), "13");
}

TEST_F(AwardCategoryListTest, TheThumbFollowsTheStopsOfTheNumbers) {
    seed();
    openList();
    keyIn(key::end);
    idle();
    EXPECT_EQ(ui->control(list, control(list, "list")).list.thumb, 100);
    keyIn(key::home);
    idle();
    EXPECT_EQ(ui->control(list, control(list, "list")).list.thumb, 0);
    // Stops 1 .. 23 in steps of 22/99, cut to whole numbers: the 50th is 11, the 51st 12.
    keyIn(key::pgDn);
    selectId(12);
    idle();
    EXPECT_EQ(ui->control(list, control(list, "list")).list.thumb, 51);
    // Dragging the thumb to a stop locates its number.
    ui->dragThumb(list, control(list, "list"), 50);
    EXPECT_EQ(firstCells(list).front(), "11");
    ui->dragThumb(list, control(list, "list"), 100);
    EXPECT_EQ(firstCells(list), numbers(14, 23));
}

TEST_F(AwardCategoryListTest, FewerRowsThanTheListShowsHaveNoScrollBar) {
    seed();
    sql("DELETE FROM katpriznanja WHERE id > 5");
    openList();
    EXPECT_EQ(firstCells(list), numbers(1, 5));
    EXPECT_FALSE(scrollBarShown());
    // A locate on a value after the last row shows every row with the last one selected.
    keyIn('9', '9');
    EXPECT_EQ(firstCells(list), numbers(1, 5));
    EXPECT_EQ(selectedId(), "5");
}

TEST_F(AwardCategoryListTest, APickListOpensAtTheCallersValueAndAnswersTheChosenRow) {
    seed();
    sql("DELETE FROM katpriznanja WHERE id = 15");
    openPickList(15);
    // The first row from 15 on is 16; 16 to 23 fill eight rows, the two before them the rest.
    EXPECT_EQ(firstCells(list), Rows({"13", "14", "16", "17", "18", "19", "20", "21", "22", "23"}));
    EXPECT_EQ(selectedId(), "16");
    EXPECT_TRUE(ui->isVisible(list, control(list, "?Select")));
    keyIn(key::down);
    press("Odabir");
    idle();
    EXPECT_EQ(response, pattern::requestCompleted);
    EXPECT_EQ(chosen, 17);
}

TEST_F(AwardCategoryListTest, APickListCalledPastTheLastRowShowsTheLastPage) {
    seed();
    openPickList(99);
    EXPECT_EQ(firstCells(list), numbers(14, 23));
    EXPECT_EQ(selectedId(), "23");
    ui->doubleClickRow(list, control(list, "list"), 3);
    idle();
    EXPECT_EQ(response, pattern::requestCompleted);
    EXPECT_EQ(chosen, 16);
}

TEST_F(AwardCategoryListTest, APickListClosedWithoutAChoiceAnswersCancelled) {
    seed();
    openPickList(3);
    EXPECT_EQ(firstCells(list).front(), "3");
    ui->close(list);
    idle();
    EXPECT_EQ(response, pattern::requestCancelled);
}

TEST_F(AwardCategoryListTest, TheStepLocatorMovesDownOrJumps) {
    seed();
    openList();
    selectId(10);
    keyIn('1', '1'); // 10 begins with 1: one row down, and 11 begins with 1 too
    EXPECT_EQ(selectedId(), "11");
    keyIn('2', '2'); // 11 does not begin with 2: the first number from 2 on
    EXPECT_EQ(firstCells(list).front(), "2");
    EXPECT_EQ(selectedId(), "2");
    keyIn(key::pgDn);
    selectId(20);
    keyIn('1', '1'); // 20 does not begin with 1: the first number from 1 on
    EXPECT_EQ(firstCells(list).front(), "1");
    EXPECT_EQ(selectedId(), "1");
    keyIn('1', '1'); // 1 begins with 1, 2 does not: back to the first number from 1 on
    EXPECT_EQ(selectedId(), "1");
    keyIn('x', 'x'); // a letter on a number locates 0: the first row
    EXPECT_EQ(selectedId(), "1");
}

TEST_F(AwardCategoryListTest, DoubleClickingAHeaderSortsAscendingDescendingAndBack) {
    seed();
    openList();
    selectId(2);
    const int listControl = control(list, "list");
    const int column = ui->findColumn(list, listControl, "Broj davanja");
    ui->headerDoubleClick(list, listControl, column);
    idle();
    auto state = ui->control(list, listControl);
    EXPECT_EQ(rt::cp1250ToUtf8(state.list.columns.at(3).header), "Broj davanja »");
    // By number of donations, both sexes mixed: 1 (M), 1 (Z), 5 (Z), 10 (M), 10 (Z), ...
    EXPECT_EQ(firstCells(list), Rows({"1", "12", "13", "2", "14", "3", "15", "16", "4", "17"}));
    EXPECT_EQ(selectedId(), "2"); // the row selected before keeps the selection

    ui->headerDoubleClick(list, listControl, column);
    idle();
    state = ui->control(list, listControl);
    EXPECT_EQ(rt::cp1250ToUtf8(state.list.columns.at(3).header), "Broj davanja «");
    // Row 2 is not on the first page of the new order (200 donations, M before Z by number):
    // the page moves to it.
    EXPECT_EQ(firstCells(list), Rows({"17", "4", "16", "3", "15", "2", "14", "13", "1", "12"}));
    EXPECT_EQ(selectedId(), "2");

    ui->headerDoubleClick(list, listControl, column);
    idle();
    state = ui->control(list, listControl);
    EXPECT_EQ(state.list.columns.at(3).header, "Broj davanja");
    EXPECT_EQ(firstCells(list).front(), selectedId()); // the tab's order at the selected row

    // Another header starts at ascending and takes the mark from the first.
    ui->headerDoubleClick(list, listControl, column);
    selectId(17);
    ui->headerDoubleClick(list, listControl, ui->findColumn(list, listControl, "Opis"));
    idle();
    state = ui->control(list, listControl);
    EXPECT_EQ(state.list.columns.at(3).header, "Broj davanja");
    EXPECT_EQ(rt::cp1250ToUtf8(state.list.columns.at(2).header), "Opis »");
    // "mali srebrni ..." comes first; equal texts keep the order of their numbers.
    EXPECT_EQ(firstCells(list), Rows({"6", "17", "7", "18", "9", "10", "11", "20", "21", "22"}));
    EXPECT_EQ(selectedId(), "17");
}

TEST_F(AwardCategoryListTest, AnyOtherKeyReturnsToTheTabsOrderFromTheSameTopRow) {
    seed();
    openList();
    const int listControl = control(list, "list");
    selectId(7);
    ui->headerDoubleClick(list, listControl, ui->findColumn(list, listControl, "Opis"));
    EXPECT_EQ(firstCells(list).front(), "6");
    EXPECT_EQ(selectedId(), "7");
    keyIn(key::insert); // the header mark goes; the form is cancelled
    const auto form = window("Unos");
    ui->press(form, ui->findPressable(form, "Odustani"));
    // The page was read in the order of the descriptions; it is refilled in number order
    // from the row that stood at its top.
    EXPECT_EQ(firstCells(list), numbers(6, 15));
    EXPECT_EQ(selectedId(), "7");
    EXPECT_EQ(ui->control(list, listControl).list.columns.at(2).header, "Opis");
}

TEST_F(AwardCategoryListTest, MenuMouseAndKeysPressTheButtonsOnTheRowUnderThem) {
    seed();
    openList();
    const int listControl = control(list, "list");
    ui->rightClickRow(list, listControl, 3); // the row under the mouse is selected first
    idle();
    const auto requests = ui->requests();
    ASSERT_EQ(requests.size(), 1U);
    const auto& menu = std::get<rt::ui::PopupSpec>(requests.front().spec);
    std::vector<std::string> items;
    for (const auto& item : menu.items) {
        items.push_back(item.separator ? "-" : (item.enabled ? "" : "~") + item.text);
    }
    EXPECT_EQ(items, Rows({"&Unos", "P&romjena", "&Brisanje", "-", "&Pregled", "-", "~&Odabir"}));
    ui->choosePopup("Pregled");
    auto form = window("Pregled");
    EXPECT_EQ(shown(form, "id"), "0003");
    ui->close(form);
    idle();

    ui->doubleClickRow(list, listControl, 4);
    form = window("Promjena");
    EXPECT_EQ(shown(form, "id"), "0004");
    ui->press(form, ui->findPressable(form, "Odustani"));
    idle();

    selectId(6);
    keyIn(key::ctrlEnter);
    form = window("Promjena");
    EXPECT_EQ(shown(form, "id"), "0006");
    ui->press(form, ui->findPressable(form, "Odustani"));
    idle();

    keyIn(key::del);
    ASSERT_TRUE(message("Vi'ste oznacili slog za brisanje."));
    answer("Cancel");
    EXPECT_EQ(selectedId(), "6");
}

TEST_F(AwardCategoryListTest, PrintingOpensTheReportMenuOnItsSection) {
    std::string section;
    shell::registerWindow("ISPISI", [&section] { section = GLO_METODAISPIS.clipped(); });
    seed();
    openList();
    press("Ispis");
    idle();
    EXPECT_EQ(section, "Priznanja");
    EXPECT_EQ(GLO_METODAISPIS.clipped(), "");
    shell::registerWindow("ISPISI", {});
    press("Ispis");
    ASSERT_TRUE(message("Prozor ISPISI još nije dostupan."));
    answer("OK");
}

TEST_F(AwardCategoryListTest, TheListOpensItsTableForAsLongAsItLivesOnItsThread) {
    seed();
    struct Seen {
        int usedBefore = -1;
        int usedAfter = -1;
        bool openAfter = true;
    };
    Seen alone;
    Seen shared;
    start([&alone, &shared] {
        alone.usedBefore = KATPRIZNANJA.used();
        rt::GLOBALREQUEST = pattern::selectRecord;
        KATPRIZNAJA();
        alone.usedAfter = KATPRIZNANJA.used();
        alone.openAfter = KATPRIZNANJA.isOpen();
        // A caller that has the table open keeps it open.
        const shell::TableUse callers(KATPRIZNANJA);
        shared.usedBefore = KATPRIZNANJA.used();
        rt::GLOBALREQUEST = pattern::selectRecord;
        KATPRIZNAJA();
        shared.usedAfter = KATPRIZNANJA.used();
        shared.openAfter = KATPRIZNANJA.isOpen();
    });
    list = window("Kategorije priznanja");
    ui->close(list);
    idle();
    list = window("Kategorije priznanja");
    ui->close(list);
    idle();
    EXPECT_EQ(alone.usedBefore, 0);
    EXPECT_EQ(alone.usedAfter, 0);
    EXPECT_FALSE(alone.openAfter);
    EXPECT_EQ(shared.usedBefore, 1);
    EXPECT_EQ(shared.usedAfter, 1);
    EXPECT_TRUE(shared.openAfter);
}

TEST_F(AwardCategoryListTest, ResizingRefillsThePageForTheNewNumberOfRows) {
    seed();
    openList();
    EXPECT_EQ(rows(list).size(), 10U);
    ui->resize(list, {0, 0, 460, 296}); // the list grows in proportion: 166 units
    EXPECT_EQ(rows(list).size(), static_cast<std::size_t>(rt::ui::visibleItems(166, true)));
    EXPECT_EQ(firstCells(list).front(), "1");
    ui->resize(list, {0, 0, 460, 98});
    EXPECT_EQ(rows(list).size(), 4U);
}

TEST_F(AwardCategoryListTest, ACancelledInsertLeavesThePageAsItWas) {
    seed();
    openList();
    keyIn(key::pgDn);
    selectId(15);
    const Rows before = rows(list);
    press("Unos");
    const auto form = window("Unos");
    EXPECT_EQ(shown(form, "id"), "    "); // no number before the save
    ui->press(form, ui->findPressable(form, "Odustani"));
    EXPECT_EQ(rows(list), before);
    EXPECT_EQ(selectedId(), "15");
    EXPECT_EQ(firstCells(list).size(), 10U);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM katpriznanja"), "23"); // the reserved row is gone
}

} // namespace
} // namespace registerstest
