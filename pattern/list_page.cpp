// The page of a list: filling it in both directions, refreshing it around the selected row,
// locating and scrolling.

#include "pattern/list_page.h"

#include <algorithm>
#include <utility>

namespace pattern {

ListPage::ListPage(Source& source, std::function<int()> capacity)
    : source_(source), capacity_(std::move(capacity)) {}

int ListPage::capacity() const {
    return std::max(1, capacity_());
}

// ---- what the page holds -------------------------------------------------------------------

const ListPage::Entry* ListPage::selected() const {
    return choice_ >= 1 && choice_ <= rows() ? &at(choice_) : nullptr;
}

void ListPage::choose(int row) {
    if (row >= 1 && row <= rows()) {
        choice_ = row;
    }
}

int ListPage::find(const rt::data::Position& row) const {
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [&row](const Entry& e) { return e.row == row; });
    return found == rows_.end() ? 0 : static_cast<int>(found - rows_.begin()) + 1;
}

bool ListPage::contains(const rt::data::Position& row) const {
    return find(row) != 0;
}

void ListPage::clear() {
    releaseAll(rows_);
    choice_ = 0;
}

void ListPage::dropSelected() {
    if (selected() != nullptr) {
        const auto at = rows_.begin() + (choice_ - 1);
        release(std::move(*at));
        rows_.erase(at);
    }
}

ListPage::Entry ListPage::readEntry() {
    Entry entry;
    if (!spare_.empty()) {
        entry = std::move(spare_.back());
        spare_.pop_back();
    }
    source_.fillEntry(entry);
    entry.shown.reset();
    return entry;
}

void ListPage::release(Entry&& entry) {
    spare_.push_back(std::move(entry));
}

void ListPage::releaseAll(std::vector<Entry>& entries) {
    for (Entry& entry : entries) {
        release(std::move(entry));
    }
    entries.clear();
}

// ---- BRW1::FILLRECORD ----------------------------------------------------------------------

int ListPage::fill(Fill direction, int count, bool addToPage) {
    const bool forward = direction == Fill::Forward;
    // Reset to the entry at the edge the fill goes from; the first row read then is that
    // entry itself, which is not added again.
    rt::data::Position edge;
    bool skipFirst = false;
    if (!rows_.empty() && !std::exchange(continueFromSource_, false)) {
        const Entry& from = forward ? rows_.back() : rows_.front();
        edge = from.row;
        source_.startAt(from);
        skipFirst = true;
    }
    continueFromSource_ = false;
    if (count > 0) {
        // As many rows at once as are still to be read (and the row the reset repeats), or a
        // whole page when a locate reads its first row.
        const auto wanted = static_cast<std::size_t>(count) + (skipFirst ? 1 : 0);
        source_.setFetchSize(std::max(wanted, std::exchange(fetchAhead_, std::size_t{0})));
    }
    while (count > 0) {
        if ((forward ? source_.next() : source_.previous()) != Read::Row) {
            break;
        }
        if (std::exchange(skipFirst, false) && source_.row() == edge) {
            continue;
        }
        if (addToPage) {
            if (rows() >= capacity()) {
                const auto leaving = forward ? rows_.begin() : rows_.end() - 1;
                release(std::move(*leaving));
                rows_.erase(leaving);
            }
            rows_.insert(forward ? rows_.end() : rows_.begin(), readEntry());
        }
        --count;
    }
    return count;
}

// ---- BRW1::REFRESHPAGE ---------------------------------------------------------------------

void ListPage::fillFromStart() {
    releaseAll(rows_);
    refill(Mode::First, {});
}

void ListPage::refresh() {
    std::vector<Entry> before;
    before.reserve(rows_.size());
    before.swap(rows_);
    refill(Mode::KeepPage, std::move(before));
}

void ListPage::refill(Mode mode, std::vector<Entry> before) {
    Fill direction = Fill::Forward;
    int count = capacity();
    if (mode == Mode::AtLocated) {
        // The page starts with the row just read; the source stands right after it, so the
        // fill goes on from there (as a reset to the row and a new read of it would).
        rows_.push_back(readEntry());
        highlighted_ = rows_.back().row;
        continueFromSource_ = true;
        mode = Mode::First;
        count -= 1;
    } else if (!before.empty()) {
        const int choice = choice_ >= 1 && choice_ <= static_cast<int>(before.size())
                               ? choice_
                               : static_cast<int>(before.size());
        highlighted_ = before[static_cast<std::size_t>(choice - 1)].row;
        source_.startAt(before.front());
        mode = Mode::KeepPage;
    } else {
        highlighted_.clear();
        source_.restart();
        direction = mode == Mode::Last ? Fill::Backward : Fill::Forward;
    }
    count = fill(direction, count);
    reachedEnd_ = direction == Fill::Backward || count > 0;
    if (!highlighted_.empty() && count > 0) {
        // The end of the data came first: the rest of the page from the other side.
        if (rows_.empty()) {
            source_.restart();
        }
        fill(direction == Fill::Forward ? Fill::Backward : Fill::Forward, count);
    }
    // The page was refilled from the place of its old top row. When the order changed since
    // it was read, the highlighted row may now lie elsewhere: the page then moves to it.
    if (!before.empty() && !highlighted_.empty() && !contains(highlighted_)) {
        const rt::data::Position row = highlighted_;
        releaseAll(before);
        if (fillAtRow(row)) {
            return;
        }
    }
    releaseAll(before);
    selectHighlighted(mode);
}

void ListPage::selectHighlighted(Mode mode) {
    if (rows_.empty()) {
        choice_ = 0;
    } else if (!highlighted_.empty()) {
        const int found = find(highlighted_);
        choice_ = found == 0 ? rows() : found;
    } else {
        choice_ = mode == Mode::Last ? rows() : 1;
    }
}

// ---- BRW1::LOCATERECORD --------------------------------------------------------------------

void ListPage::fillAtSource() {
    releaseAll(rows_);
    fetchAhead_ = static_cast<std::size_t>(capacity()); // the page that follows the row
    const int missing = fill(Fill::Forward, 1, false);
    refill(missing == 0 ? Mode::AtLocated : Mode::Last, {});
}

bool ListPage::fillAtRow(const rt::data::Position& row) {
    if (!source_.startAtRow(row)) {
        return false; // the row is gone
    }
    fillAtSource();
    return true;
}

// ---- BRW1::SCROLLONE, SCROLLPAGE, SCROLLEND ------------------------------------------------

bool ListPage::scrollOne(bool up) {
    if (up ? choice_ > 1 : choice_ < rows()) {
        choice_ += up ? -1 : 1;
        return false;
    }
    return fill(up ? Fill::Backward : Fill::Forward, 1) > 0;
}

bool ListPage::scrollPage(bool up) {
    const int missing = fill(up ? Fill::Backward : Fill::Forward, capacity());
    if (missing == 0) {
        return false;
    }
    choice_ = up ? std::max(1, choice_ - missing) : std::min(rows(), choice_ + missing);
    return true;
}

void ListPage::scrollEnd(bool top) {
    releaseAll(rows_);
    source_.restart();
    fill(top ? Fill::Forward : Fill::Backward, capacity());
    choice_ = rows_.empty() ? 0 : (top ? 1 : rows());
}

} // namespace pattern
