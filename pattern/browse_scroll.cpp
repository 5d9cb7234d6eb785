// Moving through the rows of the browse engine: new selections, the scroll events (the page
// scrolls itself, list_page.h), and the scroll bar with its thumb.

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
    page_.choose(list().selected());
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
    const ListPage::Entry* selected = page_.selected();
    if (!usesStops() || selected == nullptr || pageRows() < items()) {
        return;
    }
    const auto& field = config_.table->declaration().fields[stopField()];
    const std::int64_t value = rt::data::fieldInteger(field, selected->record.data());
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
        endReached = page_.scrollOne(true);
        towardsStart = true;
        break;
    case EventKind::ScrollDown:
        endReached = page_.scrollOne(false);
        break;
    case EventKind::PageUp:
        endReached = page_.scrollPage(true);
        towardsStart = true;
        break;
    case EventKind::PageDown:
        endReached = page_.scrollPage(false);
        break;
    case EventKind::ScrollTop:
        page_.scrollEnd(true);
        endReached = true;
        towardsStart = true;
        break;
    case EventKind::ScrollBottom:
        page_.scrollEnd(false);
        endReached = true;
        break;
    default:
        return;
    }
    list().setSelected(page_.choice());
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
