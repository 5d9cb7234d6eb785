// Keys and mouse of the browse engine's list: the alerted keys, the pop-up menu, the
// locators and the header-click sort.

#include "pattern/browse.h"
#include "pattern/requests.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/croatian_case.h"
#include "runtime/core/text.h"
#include "runtime/data/field_access.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/popup_menu.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace pattern {

namespace key = rt::ui::key;
using rt::ui::EventKind;

namespace {

constexpr std::size_t locatorCapacity = 30;

} // namespace

// ---- BRW1::ALERTKEY ------------------------------------------------------------------------

void Browse::alertKey(const rt::ui::Event& event) {
    const int code = event.key;
    if (code == key::mouseLeft2 && list().mouseDownRow() == 0) {
        headerClick(list().mouseDownColumn());
        return;
    }
    // Any other key returns the list to the order of its tab.
    if (!rt::isBlank(viewSort_)) {
        clearHeaderSort();
    }
    if (page_.empty()) {
        if (code == key::mouseRight || code == key::apps) {
            popupMenu();
        } else if (code == key::insert) {
            pressButton(insertId_);
        } else if (code == key::backspace && order().locator == LocatorKind::Filter) {
            incrementalLocator(code, event.character); // widens the list again
        }
        postNewSelection();
        return;
    }
    switch (code) {
    case key::mouseRight:
    case key::apps: {
        const int row = list().mouseDownRow();
        if (code == key::mouseRight && row >= 1 && row <= pageRows()) {
            page_.choose(row);
            list().setSelected(row);
            fillBuffer();
        }
        popupMenu();
        break;
    }
    case key::mouseLeft2:
        if (localRequest_ == selectRecord) {
            pressButton(selectId_);
            return;
        }
        fillBuffer();
        pressButton(changeId_);
        break;
    case key::insert:
        pressButton(insertId_);
        break;
    case key::del:
        pressButton(deleteId_);
        break;
    case key::ctrlEnter:
        pressButton(changeId_);
        break;
    default:
        if (order().locator == LocatorKind::Step && event.character != 0) {
            stepLocator(event.character);
        } else if (typesText(order().locator)) {
            incrementalLocator(code, event.character);
        } else if (order().locator == LocatorKind::Entry &&
                   static_cast<unsigned char>(event.character) > 32) {
            typeIntoLocatorEntry(event.character);
        }
        break;
    }
    postNewSelection();
}

void Browse::pressButton(int control) {
    if (control != 0) {
        window_->post(EventKind::Accepted, control);
    }
}

// ---- the pop-up menu -----------------------------------------------------------------------

void Browse::popupMenu() {
    const bool rows = !page_.empty();
    struct Item {
        const char* text;
        int button;
        bool enabled;
        bool groupStart; // a separator line before it
    };
    std::vector<Item> items;
    if (!config_.readOnly) {
        items = {{"&Unos", insertId_, true, false},
                 {config_.changeText.c_str(), changeId_, rows, false},
                 {"&Brisanje", deleteId_, rows, false}};
    }
    if (config_.viewButton) {
        items.push_back({"&Pregled", viewId_, rows, true});
    }
    if (config_.selectItem) {
        items.push_back({"&Odabir", selectId_, rows && localRequest_ == selectRecord, true});
    }
    if (items.empty()) {
        return;
    }
    std::string text;
    for (const Item& item : items) {
        if (!text.empty()) {
            text += item.groupStart ? "|-|" : "|";
        }
        text += std::string(item.enabled ? "" : "~") + item.text;
    }
    const int chosen = rt::ui::popup(text);
    if (chosen >= 1 && chosen <= static_cast<int>(items.size())) {
        pressButton(items[static_cast<std::size_t>(chosen - 1)].button);
    }
}

// ---- locators ------------------------------------------------------------------------------

void Browse::stepLocator(char typed) {
    if (typed == ' ') {
        return;
    }
    const auto& decl = config_.table->declaration();
    const auto& field = decl.field(order().locatorField);
    const std::string wanted = rt::upper(std::string(1, typed));
    const auto firstOf = [&](int choice) {
        const std::string text = rt::data::fieldText(field, page_.at(choice).record.data());
        return text.empty() ? std::string() : rt::upper(text.substr(0, 1));
    };
    if (page_.selected() != nullptr && firstOf(page_.choice()) == wanted) {
        page_.scrollOne(false); // one row down, read at the bottom
        list().setSelected(page_.choice());
        if (firstOf(page_.choice()) == wanted) {
            fillBuffer();
            return;
        }
    }
    std::byte* record = config_.table->recordBytes();
    if (rt::data::isInteger(field.kind)) {
        const bool digit = typed >= '0' && typed <= '9';
        rt::data::setFieldInteger(field, record, digit ? typed - '0' : 0);
    } else {
        rt::data::setFieldText(field, record, std::string(1, typed));
    }
    locateOnBuffer();
}

void Browse::incrementalLocator(int code, char typed) {
    std::string& value = locatorValues_[sortOrder_];
    if (code == key::backspace) {
        if (value.empty()) {
            return;
        }
        value.pop_back();
    } else if (code == key::space) {
        value += ' ';
    } else if (static_cast<unsigned char>(typed) >= 32) {
        value += typed;
    } else {
        return;
    }
    if (value.size() > locatorCapacity) {
        value.resize(locatorCapacity);
    }
    setLocatorField(order(), value);
    locateOnBuffer();
    if (order().locator == LocatorKind::Filter) {
        initializeBrowse(); // the list now admits other rows
    }
    refreshWindow(); // the entry of the locator shows the text, also over an empty list
}

void Browse::setLocatorField(const BrowseOrder& o, const std::string& text) {
    const auto& decl = config_.table->declaration();
    std::byte* record = config_.table->recordBytes();
    if (o.locator == LocatorKind::Filter) {
        // The narrowed list is located from its first row on.
        for (const auto& component : decl.keys.at(o.key).components) {
            rt::data::clearField(decl.fields[component.field], record);
        }
    }
    rt::data::setFieldText(decl.field(o.locatorField), record, text);
}

// A character typed in the list of an order with an entry locator: the focus goes to the
// entry, which takes the character.
void Browse::typeIntoLocatorEntry(char typed) {
    for (const auto& [entry, number] : locatorEntries_) {
        if (number == sortOrder_) {
            window_->control(entry).setValue(std::string(1, typed));
            window_->select(entry);
            return;
        }
    }
}

void Browse::entryLocatorAccepted(int control) {
    const int number = locatorEntries_.at(control);
    const auto o = std::find_if(config_.orders.begin(), config_.orders.end(),
                                [number](const BrowseOrder& x) { return x.number == number; });
    const std::string text(rt::clip(window_->control(control).value()));
    if (o == config_.orders.end() || text.empty()) {
        return;
    }
    const auto& decl = config_.table->declaration();
    const auto& field = decl.field(o->locatorField);
    if (o->locator == LocatorKind::Filter) {
        setLocatorField(*o, text);
    } else if (rt::data::isInteger(field.kind)) {
        const long long value = rt::valInteger(text);
        if (value == 0) {
            return;
        }
        rt::data::setFieldInteger(field, config_.table->recordBytes(), value);
    } else {
        rt::data::setFieldText(field, config_.table->recordBytes(), text);
    }
    locatorValues_[number] = text.substr(0, locatorCapacity);
    locateOnBuffer();
    if (o->locator == LocatorKind::Filter) {
        initializeBrowse();
    }
    focusShownRows();
    postNewSelection();
}

// ---- header-click sort ---------------------------------------------------------------------

void Browse::headerClick(int column) {
    const auto index = static_cast<std::size_t>(column - 1);
    if (!config_.headerSort || column < 1 || index >= config_.columns.size() ||
        rt::isBlank(config_.columns[index].sortField)) {
        return;
    }
    // BACKQUEUE1: the row selected before the sort.
    std::optional<ListPage::Entry> before;
    if (const ListPage::Entry* selected = page_.selected()) {
        before = *selected;
    }
    for (std::size_t i = 0; i < headerClicks_.size(); ++i) {
        if (i != index) {
            headerClicks_[i] = 0;
        }
    }
    int& clicks = headerClicks_[index];
    clicks = (clicks + 1) % 3;
    const std::string& field = config_.columns[index].sortField;
    viewSort_ = clicks == 1 ? "+" + field : clicks == 2 ? "-" + field : std::string();
    setHeaderMarks();
    if (before && sortAtRow(*before)) {
        return;
    }
    forceRefresh();
    if (!before) {
        return;
    }
    // The row selected before stays selected: on the new first page when it is there, else
    // the page moves to it in the new order. A row gone meanwhile leaves the first selected.
    const bool onFirstPage = page_.contains(before->row);
    if (!onFirstPage) {
        if (!page_.fillAtRow(before->row)) {
            return;
        }
        showSelection();
    }
    selectSortedRow(*before, onFirstPage);
}

// The page in the new order from the row held before the sort, without reading that row
// again: with a header-click order the first page when the row is on it, else the page from
// the row; back in the tab's order the page from the row (as a locate at it). The tab, its
// range and the stops stay as they were. False when the view cannot start so (the caller
// then refreshes from the first page).
bool Browse::sortAtRow(const ListPage::Entry& before) {
    view_.close();
    setRangeField();
    if (!openView(false)) {
        return false;
    }
    const bool firstPage = !rt::isBlank(viewSort_);
    if (!view_.setToRecord(firstPage ? static_cast<std::size_t>(items()) : 0,
                           before.record.data())) {
        return false;
    }
    {
        const rt::ui::WaitCursor wait;
        page_.fillAtSource();
        showSelection();
    }
    selectSortedRow(before, view_.onFirstPage());
    postNewSelection();
    return true;
}

// The row held before the sort selected when it is on the page. The thumb is placed from what
// the page tells, as the scrolls place it: at the top on the first page, at the bottom when the
// page reached the end of the data, in the middle otherwise.
void Browse::selectSortedRow(const ListPage::Entry& before, bool onFirstPage) {
    if (const int found = page_.find(before.row); found != 0) {
        page_.choose(found);
        list().setSelected(found);
        fillBuffer();
    }
    if (pageRows() < items() || onFirstPage) {
        currentScroll_ = 0;
    } else {
        currentScroll_ = page_.reachedEnd() ? 100 : 50;
    }
    list().setThumb(currentScroll_);
}

void Browse::clearHeaderSort() {
    viewSort_.clear();
    std::fill(headerClicks_.begin(), headerClicks_.end(), 0);
    if (window_) {
        setHeaderMarks();
    }
}

void Browse::setHeaderMarks() {
    static const std::string ascending = rt::utf8ToCp1250(" »");
    static const std::string descending = rt::utf8ToCp1250(" «");
    auto& list = this->list();
    for (std::size_t i = 0; i < config_.columns.size(); ++i) {
        std::string header = config_.columns[i].header;
        if (headerClicks_[i] == 1) {
            header += ascending;
        } else if (headerClicks_[i] == 2) {
            header += descending;
        }
        if (list.column(static_cast<int>(i) + 1).header != header) {
            list.setColumnHeader(static_cast<int>(i) + 1, header);
        }
    }
}

} // namespace pattern
