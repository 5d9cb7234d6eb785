// Moving through the rows of the browse engine: new selections, scrolling by row, page and
// end, and the scroll bar with its thumb.

#include "pattern/browse.h"
#include "runtime/core/text.h"
#include "runtime/data/field_access.h"
#include "runtime/ui/keys.h"

#include <algorithm>

namespace pattern {

namespace key = rt::ui::key;
using rt::ui::EventKind;

// ---- BRW1::NEWSELECTION and BRW1::POSTNEWSELECTION -------------------------------------------

void Browse::newSelection(const rt::ui::Event& event) {
    if (event.key == key::mouseRight || event.key == key::apps) {
        popupMenu();
        return;
    }
    if (page_.empty()) {
        return;
    }
    const int selected = list().selected();
    if (selected >= 1 && selected <= pageRows()) {
        currentChoice_ = selected;
    }
    fillBuffer();
    showScrollBar();
    placeThumb();
    refreshWindow();
}

void Browse::postNewSelection() {
    if (!newSelectPosted_) {
        newSelectPosted_ = true;
        window_->post(EventKind::NewSelection, listId_);
    }
}

// ---- the scroll bar ------------------------------------------------------------------------

void Browse::showScrollBar() {
    list().showVScroll(!page_.empty() && pageRows() >= items());
}

bool Browse::usesStops() const {
    return order().scrollStops && rt::clip(viewSort_).empty();
}

void Browse::placeThumb() {
    if (!usesStops() || page_.empty() || pageRows() < items() || currentChoice_ < 1) {
        return;
    }
    const auto& field = config_.table->declaration().fields[stopField()];
    const std::int64_t value = rt::data::fieldInteger(
        field, page_[static_cast<std::size_t>(currentChoice_ - 1)].record.data());
    const auto stop = std::find_if(keyDistribution_.begin(), keyDistribution_.end(),
                                   [value](std::int64_t s) { return s >= value; });
    if (stop == keyDistribution_.end()) {
        currentScroll_ = 100; // a row beyond the last stop (added after they were computed)
    } else if (stop == keyDistribution_.begin()) {
        currentScroll_ = 0;
    } else {
        currentScroll_ = static_cast<int>(stop - keyDistribution_.begin()) + 1;
    }
    list().setThumb(currentScroll_);
}

// ---- BRW1::PROCESSSCROLL -------------------------------------------------------------------

void Browse::processScroll(EventKind kind) {
    if (page_.empty()) {
        return;
    }
    if (order().locator == LocatorKind::Incremental) {
        locatorValues_[sortOrder_].clear();
    }
    bool endReached = false;
    bool towardsStart = false;
    switch (kind) {
    case EventKind::ScrollUp:
        endReached = scrollOne(true);
        towardsStart = true;
        break;
    case EventKind::ScrollDown:
        endReached = scrollOne(false);
        break;
    case EventKind::PageUp:
        endReached = scrollPage(true);
        towardsStart = true;
        break;
    case EventKind::PageDown:
        endReached = scrollPage(false);
        break;
    case EventKind::ScrollTop:
        scrollEnd(true);
        endReached = true;
        towardsStart = true;
        break;
    case EventKind::ScrollBottom:
        scrollEnd(false);
        endReached = true;
        break;
    default:
        return;
    }
    list().setSelected(currentChoice_);
    if (!usesStops()) {
        if (pageRows() < items()) {
            currentScroll_ = 0;
        } else if (endReached) {
            currentScroll_ = towardsStart ? 0 : 100;
        } else {
            currentScroll_ = 50;
        }
        list().setThumb(currentScroll_);
    }
    postNewSelection();
}

bool Browse::scrollOne(bool up) {
    if (up ? currentChoice_ > 1 : currentChoice_ < pageRows()) {
        currentChoice_ += up ? -1 : 1;
        return false;
    }
    fillDirection_ = up ? Fill::Backward : Fill::Forward;
    itemsToFill_ = 1;
    fillRecord();
    return itemsToFill_ > 0;
}

bool Browse::scrollPage(bool up) {
    fillDirection_ = up ? Fill::Backward : Fill::Forward;
    itemsToFill_ = items();
    fillRecord();
    if (itemsToFill_ == 0) {
        return false;
    }
    currentChoice_ = up ? std::max(1, currentChoice_ - itemsToFill_)
                        : std::min(pageRows(), currentChoice_ + itemsToFill_);
    return true;
}

void Browse::scrollEnd(bool top) {
    page_.clear();
    reset();
    fillDirection_ = top ? Fill::Forward : Fill::Backward;
    itemsToFill_ = items();
    fillRecord();
    currentChoice_ = page_.empty() ? 0 : (top ? 1 : pageRows());
}

// ---- BRW1::SCROLLDRAG ----------------------------------------------------------------------

void Browse::scrollDrag(int thumb) {
    if (thumb <= 1) {
        window_->post(EventKind::ScrollTop, listId_);
        return;
    }
    if (thumb >= 100) {
        window_->post(EventKind::ScrollBottom, listId_);
        return;
    }
    if (!usesStops()) {
        return;
    }
    const auto& field = config_.table->declaration().fields[stopField()];
    rt::data::setFieldInteger(field, config_.table->recordBytes(),
                              keyDistribution_[static_cast<std::size_t>(thumb - 1)]);
    locateOnBuffer();
}

} // namespace pattern
