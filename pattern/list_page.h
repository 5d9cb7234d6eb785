#pragma once

// The page of a list: the rows it shows at once, read from a source of rows in the source's
// order, with the selected row among them. It fills itself in either direction, refreshes
// around the selected row, scrolls by row, by page and to either end, and builds itself at a
// located row. It knows no window: the browse engine reads through a view and shows the page
// in its list control (browse.h); the tests read through a list of rows in memory.
//
// Rows are numbered from 1; choice() is 0 while the page is empty.

#include "pattern/record_image.h"
#include "runtime/data/driver.h"
#include "runtime/ui/list_model.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pattern {

class ListPage {
public:
    // QUEUE:BROWSE:1: one row of the page.
    struct Entry {
        RecordImage record;
        rt::data::Position position; // the source's position of the row, valid in `order`
        rt::data::Position row;      // the row's own position, valid in any order
        std::string order;           // the source's order when the row was read
        // The row as the list shows it, made at its first display.
        mutable std::optional<rt::ui::ListRow> shown;
    };

    enum class Read : std::uint8_t { Row, End, Fault };

    // Where the rows come from: a cursor over the rows in one order.
    class Source {
    public:
        virtual ~Source() = default;
        // The next or previous row; End at either end of the data, Fault when the read failed
        // (the source has told the user).
        virtual Read next() = 0;
        virtual Read previous() = 0;
        // The row read last, as a page entry, and its own position alone.
        virtual Entry entry() const = 0;
        // The same into an entry whose storage is reused (a row that left the page).
        virtual void fillEntry(Entry& into) const { into = entry(); }
        virtual rt::data::Position row() const = 0;
        // The source from its start again (the next row is the first, the previous the last).
        virtual void restart() = 0;
        // The source at a row: the next or previous row read is that row itself, when it is
        // still there. startAt takes an entry of the page (read in this order or another);
        // startAtRow a row's own position, placed in the source's current order.
        virtual bool startAt(const Entry& entry) = 0;
        virtual bool startAtRow(const rt::data::Position& row) = 0;
        // Rows the next read may fetch at once.
        virtual void setFetchSize(std::size_t rows) = 0;
    };

    // The page's size is asked each time it fills: a list shows more rows once it is larger.
    ListPage(Source& source, std::function<int()> capacity);

    // ---- what the page holds ----
    bool empty() const { return rows_.empty(); }
    int rows() const { return static_cast<int>(rows_.size()); }
    const Entry& at(int row) const { return rows_.at(static_cast<std::size_t>(row - 1)); }
    int choice() const { return choice_; }
    // The selected entry; nullptr while the selection is not on a row.
    const Entry* selected() const;
    // Selects a row of the page (ignored outside the page).
    void choose(int row);
    bool contains(const rt::data::Position& row) const;
    // The number of the page's row at that position; 0 when it is not on the page.
    int find(const rt::data::Position& row) const;
    // The page emptied, nothing selected.
    void clear();
    // Drops the selected row (a deleted one); the selection stays at its number.
    void dropSelected();

    // ---- filling (BRW1::REFRESHPAGE, BRW1::LOCATERECORD) ----
    // The first page from the start of the source, the first row selected.
    void fillFromStart();
    // The page read again from the place of its top row, the selected row selected again.
    // When that row is no longer within the page so read (the order changed, rows came in
    // between), the page moves to it; when it is gone, the last row is selected.
    void refresh();
    // The page from the row the source stands at: that row on top and selected, the page
    // filled after it and, at the end of the data, before it. With no row there (the source
    // stood after the last row), the last page with its last row selected.
    void fillAtSource();
    // The page at a row of the table in the source's current order; false when it is gone.
    bool fillAtRow(const rt::data::Position& row);

    // Whether the last fill of the whole page (from the start, at a row, or kept) met the end
    // of the data: the page is then the last one.
    bool reachedEnd() const { return reachedEnd_; }

    // ---- scrolling (BRW1::SCROLLONE, SCROLLPAGE, SCROLLEND) ----
    // One row up or down: the selection moves, or at the edge the page slides by a row.
    // True when the end of the data was reached.
    bool scrollOne(bool up);
    // A page up or down; when less than a page came, the selection moves by the rows that
    // did not come. True when the end of the data was reached.
    bool scrollPage(bool up);
    // The first or last page, its first or last row selected.
    void scrollEnd(bool top);

    // The entries, for the list that shows them.
    const std::vector<Entry>& entries() const { return rows_; }

private:
    enum class Fill : std::uint8_t { Backward, Forward };
    enum class Mode : std::uint8_t { AtLocated, KeepPage, First, Last };

    int capacity() const;
    void refill(Mode mode, std::vector<Entry> before);
    // BRW1::FILLRECORD: up to `count` rows in one direction; the rows not read are returned.
    int fill(Fill direction, int count, bool addToPage = true);
    void selectHighlighted(Mode mode);

    // The row the source read last, in an entry taken from the spare ones; an entry that
    // leaves the page becomes a spare one, so that filling the page reuses their storage.
    Entry readEntry();
    void release(Entry&& entry);
    void releaseAll(std::vector<Entry>& entries);

    Source& source_;
    std::function<int()> capacity_;
    std::vector<Entry> rows_; // a page is short: a row in front moves the others
    std::vector<Entry> spare_;
    int choice_ = 0;
    rt::data::Position highlighted_;  // HIGHLIGHTEDPOSITION, as the row's own position
    bool continueFromSource_ = false; // the next fill goes on where the source stands
    std::size_t fetchAhead_ = 0;      // rows the next fill asks the source for at least
    bool reachedEnd_ = false;
};

} // namespace pattern
