// A list read while the data view shows it: the rows a fill writes on the view's thread go to
// the view's own rows, while a list written meanwhile on another thread still goes to QXPODACI;
// a test's hold stops a fill after its rows and wakes it when released; a stopped fill reads
// nothing more; new rows keep the row the person chose.

#include "reports/view/report_rows.h"
#include "reports/view/row_pager.h"
#include "runtime/core/fill_hold.h"
#include "services/datamodel/datamodel_files.h"
#include "services/desktop/list_fill.h"

#include <array>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <thread>

namespace {

// A row whose first shown cell is `text`.
void addRow(std::string_view text) {
    std::array<std::string_view, qxpodaciPolje + 1> texts{};
    texts[qxpodaciPolje] = text;
    reports::addListRow(texts);
}

// A fill over the rows "1" to `count`, counting the rows it has read.
shell::ListFill countingFill(int count, int& read) {
    return shell::ListFill([count, &read] {
        if (read == count) {
            return false;
        }
        addRow(std::to_string(++read));
        return true;
    });
}

TEST(ListFillTest, RowsOfTheViewsThreadGoToItsRowsAndAnotherThreadsToQxpodaci) {
    QXPODACI.free();
    addRow("earlier list");
    reports::ReportRows view;
    std::promise<void> viewWrites;
    std::promise<void> otherWrote;
    // Another window's list, written on its thread while the view's fill is half done.
    std::thread other([&] {
        viewWrites.get_future().wait();
        addRow("other list");
        otherWrote.set_value();
    });
    view.addWritten([&] {
        addRow("view 1");
        viewWrites.set_value();
        otherWrote.get_future().wait();
        addRow("view 2");
    });
    other.join();
    ASSERT_EQ(view.size(), 2U);
    EXPECT_EQ(view.cell(0, 0), "view 1");
    EXPECT_EQ(view.cell(1, 0), "view 2");
    ASSERT_EQ(QXPODACI.records(), 2U);
    EXPECT_EQ(QXPODACI.row(1).POLJE[0].clipped(), "earlier list");
    EXPECT_EQ(QXPODACI.row(2).POLJE[0].clipped(), "other list");
    // Outside the fill the thread writes to QXPODACI again.
    addRow("after");
    EXPECT_EQ(view.size(), 2U);
    EXPECT_EQ(QXPODACI.records(), 3U);
    QXPODACI.free();
}

TEST(ListFillTest, AHeldFillReadsUpToTheHoldAndGoesOnWhenReleased) {
    reports::ReportRows view;
    int read = 0;
    shell::ListFill fill = countingFill(10, read);
    int wakes = 0;
    const auto wake = [&wakes] { ++wakes; };
    rt::holdFillsForTests(3);
    bool advanced = false;
    view.addWritten([&] { advanced = fill.advance(64, wake); });
    EXPECT_TRUE(advanced);
    EXPECT_EQ(view.size(), 3U);
    view.addWritten([&] { advanced = fill.advance(64, wake); });
    EXPECT_FALSE(advanced); // held: nothing read, woken on release
    EXPECT_EQ(view.size(), 3U);
    EXPECT_EQ(wakes, 0);
    EXPECT_TRUE(fill.running());
    rt::releaseFillsForTests();
    EXPECT_EQ(wakes, 1);
    view.addWritten([&] { advanced = fill.advance(64, wake); });
    EXPECT_TRUE(advanced);
    EXPECT_EQ(view.size(), 10U);
    EXPECT_EQ(view.cell(9, 0), "10");
    EXPECT_FALSE(fill.running());
    EXPECT_FALSE(fill.stopped());
    EXPECT_EQ(fill.rowsRead(), 10U);
}

TEST(ListFillTest, AStoppedFillReadsNothingMore) {
    int read = 0;
    shell::ListFill fill = countingFill(10, read);
    reports::ReportRows view;
    view.addWritten([&] { fill.advance(4, {}); });
    fill.stop();
    EXPECT_TRUE(fill.stopped());
    EXPECT_FALSE(fill.running());
    view.addWritten([&] { fill.advance(64, {}); });
    EXPECT_EQ(read, 4);
    EXPECT_EQ(view.size(), 4U);
    // A fill that ended by itself was not stopped, and stopping it then changes nothing.
    int all = 0;
    shell::ListFill whole = countingFill(2, all);
    QXPODACI.free();
    whole.runToEnd();
    whole.stop();
    EXPECT_FALSE(whole.stopped());
    EXPECT_EQ(QXPODACI.records(), 2U);
    QXPODACI.free();
}

TEST(ListFillTest, RowsArrivingKeepThePageAndTheChosenRow) {
    reports::RowPager pager;
    pager.reset(0, 5);
    EXPECT_EQ(pager.selected(), 0U);
    pager.grow(3);
    EXPECT_EQ(pager.selected(), 1U);
    EXPECT_EQ(pager.shown(), 3U);
    rt::ui::Event down;
    down.kind = rt::ui::EventKind::ScrollDown;
    pager.take(down);
    pager.grow(40);
    EXPECT_EQ(pager.selected(), 2U);
    EXPECT_EQ(pager.top(), 0U);
    EXPECT_EQ(pager.shown(), 5U);
}

} // namespace
