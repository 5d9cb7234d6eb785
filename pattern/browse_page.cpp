// The browse engine's side of its page: choosing the order, the view the page reads through,
// refreshing and locating the page (list_page.h) and showing it, and the record buffer.

#include "pattern/browse.h"
#include "pattern/field_binding.h"
#include "pattern/requests.h"
#include "pattern/reserved_rows.h"
#include "pattern/unsettled_rows.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/field_access.h"
#include "runtime/ui/feedback.h"
#include "services/desktop/scroll_stops.h"
#include "services/messages/standard_warning.h"

#include <algorithm>
#include <utility>

namespace pattern {

// ---- orders and the view -------------------------------------------------------------------

const BrowseOrder& Browse::order() const {
    for (const auto& o : config_.orders) {
        if (o.number == sortOrder_) {
            return o;
        }
    }
    return config_.orders.front();
}

int Browse::orderNumberOfTab() const {
    if (config_.orders.size() == 1 || sheetId_ == 0) {
        return config_.orders.front().number;
    }
    const int choice = window_->control(sheetId_).choice();
    const auto index = static_cast<std::size_t>(std::max(1, choice) - 1);
    return config_.orders.at(std::min(index, config_.orders.size() - 1)).number;
}

int Browse::items() const {
    return std::max(1, window_->control(listId_).items());
}

void Browse::configureView(bool tabOrderOnly) {
    const BrowseOrder& o = order();
    const std::string orderText =
        !tabOrderOnly && !rt::isBlank(viewSort_) ? viewSort_ : o.orderText;
    // A table without keys (a local file of records) lists in the order it was written.
    if (o.key < config_.table->declaration().keys.size()) {
        view_.key(o.key);
    }
    view_.order(orderText);
    std::vector<std::string> filters;
    if (!rt::isBlank(o.filter)) {
        filters.push_back(o.filter);
    }
    if (o.range) {
        filters.push_back(o.range->filter);
    }
    if (o.filterOf) {
        if (std::string built = o.filterOf(*this); !rt::isBlank(built)) {
            filters.push_back(std::move(built));
        }
    }
    std::string filter;
    for (const auto& f : filters) {
        filter += (filter.empty() ? "(" : " AND (") + f + ")";
    }
    view_.filter(filter);
    view_.sqlFilter(o.sqlFilterOf ? o.sqlFilterOf(*this) : std::string());
    viewOrder_ = rt::isBlank(orderText) ? "#" + std::to_string(o.key) : orderText;
}

bool Browse::openView(bool tabOrderOnly) {
    configureView(tabOrderOnly);
    if (view_.open()) {
        return true;
    }
    // "Filter i područje prikaza nije uključeno": the list goes on without the filter, and
    // without an order text that cannot be read, in the order of the tab's key.
    STANDARDWARNING(36);
    view_.filter("");
    view_.sqlFilter("");
    if (view_.open()) {
        return true;
    }
    view_.order("");
    viewOrder_ = "#" + std::to_string(order().key);
    return view_.open();
}

void Browse::setRangeField() {
    const BrowseOrder& o = order();
    if (!o.range || !o.range->value) {
        return;
    }
    const auto& decl = config_.table->declaration();
    const auto& field = decl.field(o.range->field);
    const rt::data::Value value = o.range->value();
    if (value.isNumber() && rt::data::isInteger(field.kind)) {
        rt::data::setFieldInteger(field, config_.table->recordBytes(), value.number().units);
    } else {
        rt::data::setFieldText(field, config_.table->recordBytes(), value.text());
    }
}

void Browse::reset() {
    view_.close();
    setRangeField();
    openView(false);
}

bool Browse::resetTo(const ListPage::Entry& entry) {
    // The row's place in the view's order from its record (in whatever order it was read),
    // without reading it again.
    if (view_.setToRecord(0, entry.record.data())) {
        return true;
    }
    if (rt::errorCode() == 0 && view_.reset(entry.row)) {
        return true;
    }
    restoreImage(*config_.table, entry.record);
    return view_.setFromBuffer();
}

// ---- REFRESHWINDOW and BRW1::SELECTSORT ----------------------------------------------------

void Browse::refreshWindow() {
    selectSort();
    list().setThumb(currentScroll_);
    for (const auto& [entry, number] : locatorEntries_) {
        for (const auto& o : config_.orders) {
            // A typed locator shows what has been typed; an entry locator shows blank again
            // once its value has been located (not while the user types into it).
            if (o.number == number && typesText(o.locator)) {
                window_->control(entry).setValue(locatorValue(number));
            } else if (o.number == number && o.locator == LocatorKind::Entry &&
                       window_->focus() != entry) {
                window_->control(entry).setValue("");
            }
        }
    }
    // The window shows its variables and the page again before it next waits.
    forceRefresh_ = false;
}

void Browse::selectSort() {
    lastSortOrder_ = sortOrder_;
    sortOrder_ = orderNumberOfTab();
    const BrowseOrder& o = order();
    if (sortOrder_ != lastSortOrder_) {
        if (typesText(o.locator)) {
            locatorValues_[sortOrder_].clear();
        }
        if (o.entered) {
            o.entered(*this);
        }
    }
    bool rangeChanged = false;
    if (o.range && o.range->value) {
        const rt::data::Value now = o.range->value();
        const auto before = rangeInForce_.find(sortOrder_);
        rangeChanged = sortOrder_ == lastSortOrder_ && before != rangeInForce_.end() &&
                       rt::data::compareValues(before->second, now) != 0;
        rangeInForce_[sortOrder_] = now;
    }
    if (sortOrder_ == lastSortOrder_ && !forceRefresh_ && !rangeChanged) {
        if (!page_.empty()) {
            fillBuffer();
        }
        return;
    }
    // A new row reserved by a form whose reply was lost is settled before the rows are read,
    // and rows that forms of sessions now gone reserved and left are removed.
    settleReservationKeepingBuffer(*config_.table);
    removeAbandonedReservations(*config_.table);
    // BRW1::RESET: the refresh from the first row and the locate below both open the view
    // afresh in the new order, so it is not opened twice here.
    if ((lastSortOrder_ == 0 && localRequest_ != selectRecord) || rangeChanged) {
        {
            const rt::ui::WaitCursor wait;
            page_.fillFromStart();
            showSelection();
        }
        postNewSelection();
    } else {
        if (rt::isBlank(viewSort_)) {
            getRecord(); // the locate starts at the selected row as it now stands
        }
        locateMode_ = Locate::Value;
        locateRecord();
    }
    if (!page_.empty()) {
        fillBuffer();
    }
    initializeBrowse();
}

// ---- BRW1::INITIALIZEBROWSE: the scroll-bar stops -----------------------------------------

std::size_t Browse::stopField() const {
    const auto& decl = config_.table->declaration();
    return decl.keys.at(order().key).components.at(0).field;
}

void Browse::initializeBrowse() {
    if (config_.initialize) {
        config_.initialize(*this);
    }
    if (!order().scrollStops) {
        return;
    }
    const RecordImage saved = takeImage(*config_.table);
    const auto& field = config_.table->declaration().fields[stopField()];
    view_.close();
    setRangeField();
    if (openView(true)) {
        view_.setFetchSize(1);
        if (!view_.previous()) {
            readFailed();
        } else {
            highValue_ = rt::data::fieldInteger(field, config_.table->recordBytes());
            view_.set();
            if (!view_.next()) {
                readFailed();
            } else {
                lowValue_ = rt::data::fieldInteger(field, config_.table->recordBytes());
                SETUPREALSTOPS(static_cast<double>(lowValue_), static_cast<double>(highValue_));
                for (auto& stop : keyDistribution_) {
                    stop = static_cast<std::int64_t>(NEXTREALSTOP());
                }
            }
        }
    }
    restoreImage(*config_.table, saved);
    reset();
}

// ---- BRW1::REFRESHPAGE and what the window shows of the page --------------------------------

void Browse::refreshPage() {
    const rt::ui::WaitCursor wait;
    page_.refresh();
    showSelection();
}

void Browse::showSelection() {
    if (page_.empty()) {
        config_.table->clear();
    } else {
        rowsUnread_ = false;
        fillBuffer();
    }
    list().setSelected(page_.choice());
    showScrollBar();
    const bool rows = !page_.empty();
    for (const int id : {changeId_, deleteId_}) {
        window_->control(id).enable(rows && !config_.readOnly);
    }
    window_->control(viewId_).enable(rows && config_.viewButton);
}

// ---- the page's rows: the view, BRW1::FILLBUFFER --------------------------------------------

void Browse::fillBuffer() {
    if (const ListPage::Entry* selected = page_.selected()) {
        restoreImage(*config_.table, selected->record);
        if (config_.rowSelected) {
            config_.rowSelected(*this);
        }
    }
}

bool Browse::readFailed() {
    if (rt::errorCode() == rt::error::RecordNotAvailable) {
        return false;
    }
    // A list whose server cannot be reached stays: the user's next action on it reads its
    // rows again.
    const bool serverLost = rt::data::connectionFailed();
    STANDARDWARNING(35, config_.tableText);
    if (serverLost) {
        rowsUnread_ = page_.empty();
    } else {
        window_->post(rt::ui::EventKind::CloseWindow);
    }
    return true;
}

rt::ui::ListRow Browse::rowOf(const ListPage::Entry& entry) const {
    rt::ui::ListRow row;
    const auto& fields = config_.table->declaration().fields;
    for (std::size_t i = 0; i < config_.columns.size(); ++i) {
        row.cell(showField(fields[columnFields_[i]], entry.record.data(), columnPictures_[i]));
    }
    if (config_.styleRow) {
        config_.styleRow(*this, entry.record.data(), row);
    }
    return row;
}

// ---- BRW1::LOCATERECORD and BRW1::GETRECORD -------------------------------------------------

void Browse::locateRecord() {
    const Locate mode = locateMode_;
    // The exact row: the one the table read or wrote last (the form's row).
    const rt::data::Position exact =
        mode == Locate::Exact ? config_.table->position() : rt::data::Position();
    view_.close();
    setRangeField();
    openView(false);
    if (rt::isBlank(viewSort_)) {
        const bool placed = !exact.empty() && view_.reset(exact);
        if (!placed) {
            view_.setFromBuffer();
        }
    }
    {
        const rt::ui::WaitCursor wait;
        page_.fillAtSource();
        showSelection();
    }
    postNewSelection();
    locateMode_ = Locate::None;
}

void Browse::locateOnBuffer() {
    locateMode_ = Locate::Value;
    locateRecord();
}

bool Browse::getRecord() {
    if (page_.empty()) {
        return true;
    }
    page_.choose(list().selected());
    const ListPage::Entry* selected = page_.selected();
    if (selected == nullptr) {
        return true;
    }
    fillBuffer();
    view_.watch();
    return view_.reget(selected->row);
}

} // namespace pattern
