// The browse engine's procedure: taking the request, opening the tables and the window, the
// event loop and the return.

#include "pattern/browse.h"

#include "pattern/browse_view_rows.h"
#include "pattern/config_defaults.h"
#include "pattern/field_binding.h"
#include "pattern/requests.h"
#include "pattern/window_tables.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/thread.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/keys.h"
#include "services/desktop/enter_by_tab.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace pattern {

namespace {

using rt::ui::EventKind;
namespace key = rt::ui::key;

// The event the window posts itself after a resize, to refill the page for its new size.
constexpr int refreshAfterResize = 0x2101;

constexpr int buttonWidth = 50;
constexpr int buttonHeight = 14;

} // namespace

Browse::Browse(BrowseConfig config)
    : config_(std::move(config)), view_(*config_.table), rows_(std::make_unique<ViewRows>(*this)),
      page_(*rows_, [this] { return items(); }) {
    completeBrowseConfig(config_);
    headerClicks_.assign(config_.columns.size(), 0);
    const auto& decl = config_.table->declaration();
    for (const auto& column : config_.columns) {
        columnFields_.push_back(decl.fieldIndex(column.field));
        columnPictures_.push_back(rt::shownPicture(rt::parsePicture(column.picture)));
    }
}

Browse::~Browse() = default;

const std::string& Browse::locatorValue(int order) const {
    static const std::string none;
    const auto found = locatorValues_.find(order);
    return found == locatorValues_.end() ? none : found->second;
}

void Browse::setLocatorValue(int order, std::string value) {
    locatorValues_[order] = std::move(value);
}

void Browse::run() {
    prepare();
    runLoop(
        [this](const rt::ui::Event& e) {
            // A form or menu of this thread has just closed: the activation that its closing
            // gives this window is no return from another window.
            if (formJustClosed_ && e.kind == EventKind::GainFocus) {
                return true;
            }
            if (e.fromUser) {
                formJustClosed_ = false;
            }
            return false;
        },
        [this](const rt::ui::Event& e) {
            if (!config_.takeEvent || !config_.takeEvent(*this, e)) {
                handle(e);
            }
        });
    finish();
}

void Browse::prepare() {
    takeRequest();
    openTables(*config_.table, config_.create, config_.otherTables);
    if (config_.bindView) {
        config_.bindView(*this, view_);
    }
    buildWindow();
    openWindow(config_.enterByTab);
    alertListKeys();
}

// ---- PREPAREPROCEDURE ------------------------------------------------------------------

void Browse::takeRequest() {
    WindowProcedure::takeRequest();
    originalRequest_ = localRequest_;
}

void Browse::buildWindow() {
    using rt::ui::ListColumn;
    window_ = std::make_unique<rt::ui::Window>(config_.caption, config_.windowRect);
    rt::ui::Window& w = *window_;
    // A list started from the frame is one of its child windows; a pick list stays a window
    // of its own above the form or window that called it.
    if (!config_.ownWindow && localRequest_ != selectRecord) {
        w.setKind(rt::ui::WindowKind::MdiChild);
    }
    const rt::ui::Rect listRect = config_.listRect;
    if (!config_.printSection.empty()) {
        printId_ = w.button("Ispis", "?Print").at(listRect.x, 3, 40, buttonHeight).id();
    }
    auto& list = w.list("?Browse:1").setRect(listRect);
    list.setImmediate().setVScroll(true).setStatusText(config_.listStatus);
    for (const auto& column : config_.columns) {
        ListColumn c;
        c.header = column.header;
        c.width = column.width;
        c.picture = column.picture;
        c.align = column.align;
        c.headerAlign = column.headerAlign;
        c.frozen = column.frozen;
        c.colored = static_cast<bool>(config_.styleRow);
        list.addColumn(std::move(c));
    }
    for (const auto& group : config_.columnGroups) {
        list.addGroup(group);
    }
    list.setFrom(rt::ui::ListSource{[this] { return page_.entries().size(); },
                                    [this](std::size_t row) {
                                        const ListPage::Entry& entry =
                                            page_.at(static_cast<int>(row));
                                        if (!entry.shown) {
                                            entry.shown = rowOf(entry);
                                        }
                                        return *entry.shown;
                                    }});
    listId_ = list.id();

    const int buttonsTop = listRect.y + listRect.height + 4;
    struct Standard {
        const char* text;
        const char* equate;
        const char* status;
        const char* tip;
        int* id;
    };
    const Standard buttons[] = {
        {"&Odabir", "?Select", "Odabir", "Odabir", &selectId_},
        {"&Pregled", "?View", "Pogled", "Pregled sloga", &viewId_},
        {"&Unos", "?Insert", "Unos novog sloga", "Unos novog sloga", &insertId_},
        {config_.changeText.c_str(), "?Change", "Promjena podataka", "Promjena", &changeId_},
        {"&Brisanje", "?Delete", "Brisanje", "Prisanje selektiranog podatka", &deleteId_},
    };
    // The row stands under the list, flush with its right edge; under a list narrower than
    // the row the buttons narrow, so that none reaches past the list's left edge (out of the
    // window).
    const int width =
        std::min(buttonWidth, (listRect.width + 2) / static_cast<int>(std::size(buttons)) - 2);
    int x = listRect.x + listRect.width - static_cast<int>(std::size(buttons)) * (width + 2) + 2;
    for (const auto& b : buttons) {
        *b.id = w.button(b.text, b.equate)
                    .at(x, buttonsTop, width, buttonHeight)
                    .setStatusText(b.status)
                    .setTip(b.tip)
                    .id();
        x += width + 2;
    }
    if (!config_.viewButton) {
        w.control(viewId_).hide().disable();
    }
    if (config_.readOnly) {
        for (const int id : {insertId_, changeId_, deleteId_}) {
            w.control(id).hide().disable();
        }
    }
    auto& select = w.control(selectId_);
    if (localRequest_ == selectRecord) {
        select.unhide().enable().setDefault();
    } else {
        select.hide().disable();
    }

    const int sheetTop = buttonsTop + buttonHeight + 4;
    // Without tabs the one order's locator entry stands under the list by itself.
    const int entryTop = config_.tabs ? sheetTop + 14 : sheetTop;
    if (config_.tabs) {
        const int sheetHeight = std::max(20, config_.windowRect.height - sheetTop - 2);
        sheetId_ =
            w.sheet("?CurrentTab").at(listRect.x, sheetTop, listRect.width, sheetHeight).id();
    }
    for (const BrowseOrder& o : config_.orders) {
        const int tab = config_.tabs ? w.tab(o.tab, sheetId_).id() : 0;
        tabs_[o.number] = tab;
        if (o.locatorEntry) {
            const LocatorEntry& e = *o.locatorEntry;
            w.prompt(e.prompt, tab).at(listRect.x + 4, entryTop + 2, e.promptWidth, 10);
            // What is typed there is located when it is accepted; the key field of the record
            // buffer takes it only then.
            auto& entry = w.entry(o.locatorEntry->picture, "?" + o.locatorField, tab)
                              .at(listRect.x + 8 + e.promptWidth, entryTop, e.width, 12);
            locatorEntries_[entry.id()] = o.number;
        }
    }
    if (sheetId_ != 0) {
        w.control(sheetId_).setChoice(1);
    }
    if (config_.addControls) {
        config_.addControls(*this, w);
    }
    w.setProportional(!config_.fixedLayout);
}

void Browse::alertListKeys() {
    auto& list = this->list();
    for (const int k :
         {key::mouseLeft2, key::apps, key::mouseRight, key::insert, key::del, key::ctrlEnter}) {
        list.alert(k);
    }
    const bool anyLocator =
        std::any_of(config_.orders.begin(), config_.orders.end(),
                    [](const BrowseOrder& o) { return o.locator != LocatorKind::None; });
    const bool incremental = std::any_of(config_.orders.begin(), config_.orders.end(),
                                         [](const BrowseOrder& o) { return typesText(o.locator); });
    if (incremental) {
        list.alert(key::backspace).alert(key::space);
    }
    if (anyLocator) {
        list.alertCharacters();
    }
}

void Browse::focusShownRows() {
    const rt::ui::ControlTree tree = window_->tree();
    int shown = listId_;
    if (const rt::ui::ControlState* rows = tree.find(listId_);
        rows == nullptr || !tree.visible(*rows)) {
        // A tab that shows other controls in the rows' place: its first field, where typing
        // goes on; else its first list.
        int firstList = 0;
        int firstField = 0;
        for (const rt::ui::ControlState* control : tree.ordered()) {
            if (!tree.visible(*control) || !tree.enabled(*control)) {
                continue;
            }
            if (firstField == 0 && rt::ui::isEditable(control->kind)) {
                firstField = control->id;
            } else if (firstList == 0 && control->kind == rt::ui::ControlKind::List) {
                firstList = control->id;
            }
        }
        shown = firstField != 0 ? firstField : firstList != 0 ? firstList : listId_;
    }
    window_->select(shown);
}

// ---- the event loop ----------------------------------------------------------------------

void Browse::handle(const rt::ui::Event& e) {
    switch (e.kind) {
    case EventKind::OpenWindow: // INITIALIZEWINDOW
        refreshWindow();
        // The rows are what a list is opened for: the keys move through them at once (the
        // "Ispis" button above them comes first in the window, not in its use).
        focusShownRows();
        return;
    case EventKind::GainFocus:
        forceRefresh();
        return;
    case EventKind::Sized:
        window_->postUser(refreshAfterResize);
        return;
    case EventKind::User:
        if (e.code == refreshAfterResize) {
            forceRefresh();
        }
        return;
    case EventKind::Rejected:
        rt::ui::beep(rt::ui::sound::error);
        window_->display(e.control);
        window_->select(e.control);
        return;
    default:
        break;
    }
    if (e.control == listId_) {
        if (rowsUnread_ && page_.empty() && e.fromUser) {
            readAgain();
            return;
        }
        switch (e.kind) {
        case EventKind::NewSelection:
            newSelectPosted_ = false;
            newSelection(e);
            break;
        case EventKind::ScrollUp:
        case EventKind::ScrollDown:
        case EventKind::PageUp:
        case EventKind::PageDown:
        case EventKind::ScrollTop:
        case EventKind::ScrollBottom:
            processScroll(e.kind);
            break;
        case EventKind::ScrollDrag:
            scrollDrag(e.thumb);
            break;
        case EventKind::AlertKey:
            alertKey(e);
            break;
        default:
            break;
        }
        return;
    }
    if (sheetId_ != 0 && e.control == sheetId_ &&
        (e.kind == EventKind::NewSelection || e.kind == EventKind::Accepted)) {
        refreshWindow();
        return;
    }
    if (e.kind == EventKind::Accepted) {
        if (locatorEntries_.contains(e.control)) {
            entryLocatorAccepted(e.control);
            return;
        }
        handleButton(e.control);
    }
}

void Browse::handleButton(int control) {
    if (control == 0) {
        return;
    }
    if (control == printId_) {
        printPressed();
        return;
    }
    if (control == selectId_) {
        selectPressed();
        return;
    }
    if (control != viewId_ && control != insertId_ && control != changeId_ &&
        control != deleteId_) {
        return;
    }
    if (config_.readOnly && control != viewId_) {
        return;
    }
    // SYNCWINDOW. A row that cannot be read again is not handed to the form (its write
    // would land on whatever row the table read last); the page is refreshed instead.
    if (!getRecord() && control != insertId_) {
        refreshPage();
        postNewSelection();
        return;
    }
    if (control == viewId_) {
        viewPressed();
    } else if (control == insertId_) {
        insertPressed();
    } else if (control == changeId_) {
        changePressed();
    } else {
        deletePressed();
    }
}

void Browse::forceRefresh() {
    forceRefresh_ = true;
    refreshWindow();
}

void Browse::readAgain() {
    rowsUnread_ = false;
    forceRefresh(); // a server still away leaves the rows unread again, and says so once
}

// ---- PROCEDURERETURN ---------------------------------------------------------------------

void Browse::finish() {
    view_.close();
    clearHeaderSort();
    finishProcedure();
}

} // namespace pattern
