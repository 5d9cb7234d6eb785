#pragma once

// The page of a long list that a list box in immediate mode shows: the first row shown and
// the selected row, moved by the list's scroll events, so that only one page of rows is ever
// handed to the window however many rows there are.

#include "runtime/ui/event.h"

#include <algorithm>
#include <cstddef>

namespace reports {

class RowPager {
public:
    void reset(std::size_t rows, std::size_t page) {
        rows_ = rows;
        page_ = std::max<std::size_t>(page, 1);
        top_ = 0;
        selected_ = rows_ == 0 ? 0 : 1;
    }
    // More rows arrived at the end: the page and the selected row stay where they are (the
    // first row is selected when the list had none).
    void grow(std::size_t rows) {
        rows_ = std::max(rows_, rows);
        if (selected_ == 0 && rows_ > 0) {
            selected_ = 1;
        }
    }
    void setPage(std::size_t page) {
        page_ = std::max<std::size_t>(page, 1);
        top_ = std::min(top_, lastTop());
        selected_ = std::min(selected_, shown());
    }

    std::size_t top() const noexcept { return top_; } // 0-based
    std::size_t shown() const noexcept { return std::min(page_, rows_ - top_); }
    std::size_t selected() const noexcept { return selected_; } // 1-based within the page, 0 none
    int thumb() const noexcept {
        return lastTop() == 0 ? 0 : static_cast<int>(top_ * 100 / lastTop());
    }

    // Applies a scroll event or a row chosen by the mouse; false for other events.
    bool take(const rt::ui::Event& event) {
        using rt::ui::EventKind;
        if (rows_ == 0) {
            return event.kind != EventKind::NewSelection;
        }
        switch (event.kind) {
        case EventKind::ScrollDown:
            if (selected_ < shown()) {
                ++selected_;
            } else if (top_ < lastTop()) {
                ++top_;
            }
            return true;
        case EventKind::ScrollUp:
            if (selected_ > 1) {
                --selected_;
            } else if (top_ > 0) {
                --top_;
            }
            return true;
        case EventKind::PageDown:
            top_ = std::min(top_ + page_, lastTop());
            selected_ = std::min(selected_, shown());
            return true;
        case EventKind::PageUp:
            top_ = top_ > page_ ? top_ - page_ : 0;
            return true;
        case EventKind::ScrollTop:
            top_ = 0;
            selected_ = 1;
            return true;
        case EventKind::ScrollBottom:
            top_ = lastTop();
            selected_ = shown();
            return true;
        case EventKind::ScrollDrag:
            top_ = lastTop() * static_cast<std::size_t>(std::clamp(event.thumb, 0, 100)) / 100;
            return true;
        case EventKind::NewSelection:
            if (event.row >= 1 && static_cast<std::size_t>(event.row) <= shown()) {
                selected_ = static_cast<std::size_t>(event.row);
            }
            return true;
        default:
            return false;
        }
    }

private:
    std::size_t lastTop() const noexcept { return rows_ > page_ ? rows_ - page_ : 0; }

    std::size_t rows_ = 0;
    std::size_t page_ = 1;
    std::size_t top_ = 0;
    std::size_t selected_ = 0;
};

} // namespace reports
