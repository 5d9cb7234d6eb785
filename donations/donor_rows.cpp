#include "donations/donor_rows.h"

#include "pattern/field_binding.h"
#include "pattern/requests.h"
#include "runtime/core/error.h"
#include "runtime/core/thread.h"
#include "runtime/data/field_access.h"
#include "runtime/ui/event.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/popup_menu.h"
#include "runtime/ui/window.h"
#include "services/desktop/window_catalog.h"
#include "services/history/row_history.h"
#include "services/messages/standard_warning.h"

namespace donations {

namespace key = rt::ui::key;
using rt::ui::EventKind;

DonorRows::DonorRows(DonorRowsConfig config) : config_(std::move(config)) {}

void DonorRows::addControls(rt::ui::Window& w, rt::ui::Rect rect) {
    window_ = &w;
    auto& list = w.list(config_.listEquate).setRect(rect);
    list.setVScroll(true);
    for (const auto& c : config_.columns) {
        rt::ui::ListColumn column;
        column.header = c.header;
        column.width = c.width;
        column.picture = c.picture;
        column.align = c.align;
        list.addColumn(std::move(column));
    }
    const auto& fields = config_.table->declaration();
    list.setFrom(rt::ui::ListSource{[this] { return rows_.size(); },
                                    [this, &fields](std::size_t position) {
                                        const auto& record = rows_.at(position - 1);
                                        rt::ui::ListRow row;
                                        for (const auto& c : config_.columns) {
                                            row.cell(pattern::showField(fields.field(c.field),
                                                                        record.data(), c.picture));
                                        }
                                        if (config_.styleRow) {
                                            config_.styleRow(record.data(), row);
                                        }
                                        return row;
                                    }});
    for (const int k :
         {key::mouseLeft2, key::mouseRight, key::apps, key::insert, key::del, key::ctrlEnter}) {
        list.alert(k);
    }
    listId_ = list.id();
    const int top = rect.y + rect.height + 3;
    const int width = 44;
    int x = rect.x + rect.width - 3 * (width + 2) + 2;
    const std::string& name = config_.listEquate;
    const auto& texts = config_.buttonTexts;
    insertId_ = w.button(texts[0], name + ":Unos").at(x, top, width, 13).id();
    changeId_ = w.button(texts[1], name + ":Izmjena").at(x + width + 2, top, width, 13).id();
    deleteId_ = w.button(texts[2], name + ":Brisanje").at(x + 2 * (width + 2), top, width, 13).id();
    if (!config_.historyTable.empty()) {
        const int historyWidth = 72;
        historyId_ = w.button(std::string(services::historyButtonText), name + ":Povijest")
                         .at(x - historyWidth - 2, top, historyWidth, 13)
                         .id();
        list.alert(services::historyKey);
    }
    enable(w);
}

bool DonorRows::fill() {
    rows_.clear();
    auto& table = *config_.table;
    table.clear();
    const bool sent =
        table.sql(config_.statement, {rt::data::Value(static_cast<std::int64_t>(donor_))});
    if (sent) {
        while (table.next()) {
            rows_.push_back(pattern::takeImage(table));
        }
    }
    if (!sent || rt::errorCode() != rt::error::RecordNotAvailable) {
        STANDARDWARNING(35, config_.tableText);
        return false;
    }
    return true;
}

bool DonorRows::follow(std::int32_t donor, bool forced) {
    if (donor == donor_ && !forced) {
        return true;
    }
    const std::int64_t selectedNumber = [this] {
        if (!window_) {
            return std::int64_t{0};
        }
        const int selected = window_->control(listId_).selected();
        return selected >= 1 && static_cast<std::size_t>(selected) <= rows_.size()
                   ? numberOf(rows_[static_cast<std::size_t>(selected) - 1])
                   : std::int64_t{0};
    }();
    const bool sameDonor = donor == donor_;
    donor_ = donor;
    const bool ok = fill();
    if (window_) {
        auto& list = window_->control(listId_);
        int selected = rows_.empty() ? 0 : 1;
        if (sameDonor) {
            for (std::size_t i = 0; i < rows_.size(); ++i) {
                if (numberOf(rows_[i]) == selectedNumber) {
                    selected = static_cast<int>(i) + 1;
                }
            }
        }
        list.setSelected(selected);
        list.refreshRows();
        enable(*window_);
    }
    return ok;
}

std::int64_t DonorRows::numberOf(const pattern::RecordImage& record) const {
    return rt::data::fieldInteger(config_.table->declaration().field(config_.numberField),
                                  record.data());
}

void DonorRows::enable(rt::ui::Window& w) {
    const bool any = !rows_.empty();
    w.control(changeId_).enable(any);
    w.control(deleteId_).enable(any);
    if (historyId_ != 0) {
        w.control(historyId_).enable(any);
    }
}

bool DonorRows::takeHistory(rt::ui::Window& w, const rt::ui::Event& e) {
    const bool asked =
        historyId_ != 0 &&
        ((e.kind == EventKind::Accepted && e.control == historyId_) ||
         (e.kind == EventKind::AlertKey && e.control == listId_ && e.key == services::historyKey));
    if (!asked) {
        return false;
    }
    const int selected = w.control(listId_).selected();
    if (selected >= 1 && static_cast<std::size_t>(selected) <= rows_.size()) {
        const std::int64_t number = numberOf(rows_[static_cast<std::size_t>(selected) - 1]);
        services::showRowHistory({.table = config_.historyTable,
                                  .key = static_cast<std::int32_t>(number),
                                  .what = config_.historyWhat + " " + std::to_string(number)});
    }
    return true;
}

bool DonorRows::readAgain(std::size_t row) {
    auto& table = *config_.table;
    pattern::restoreImage(table, rows_.at(row));
    const auto image = rows_.at(row);
    if (!table.get(config_.primaryKey)) {
        pattern::restoreImage(table, image); // gone meanwhile: the form gets the row as shown
        return false;
    }
    return true;
}

void DonorRows::callForm(rt::ui::Window& w, int request, bool& failed) {
    auto& table = *config_.table;
    const int selected = w.control(listId_).selected();
    if (request == pattern::insertRecord) {
        table.clear();
        rt::data::setFieldInteger(table.declaration().field(config_.donorField),
                                  table.recordBytes(), donor_);
    } else {
        if (selected < 1 || static_cast<std::size_t>(selected) > rows_.size()) {
            return;
        }
        readAgain(static_cast<std::size_t>(selected) - 1);
    }
    rt::GLOBALREQUEST = request;
    rt::GLOBALRESPONSE = pattern::requestCancelled;
    shell::callWindow(config_.formName);
    const int response = rt::GLOBALRESPONSE;
    rt::GLOBALREQUEST = 0;
    rt::GLOBALRESPONSE = 0;
    wroteRow_ = response == pattern::requestCompleted;
    // Positioned on the row written; after a delete on its neighbour.
    const std::int64_t written =
        rt::data::fieldInteger(table.declaration().field(config_.numberField), table.recordBytes());
    if (!fill()) {
        failed = true;
        return;
    }
    int position = std::min<int>(std::max(selected, 1), static_cast<int>(rows_.size()));
    if (response == pattern::requestCompleted && request != pattern::deleteRecord) {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (numberOf(rows_[i]) == written) {
                position = static_cast<int>(i) + 1;
            }
        }
    }
    auto& list = w.control(listId_);
    list.setSelected(rows_.empty() ? 0 : position);
    list.refreshRows();
    enable(w);
}

namespace {

// The list's popup menu, its changes greyed where the list has no rows; the request chosen, 0
// for none.
int popupRequest(bool rows) {
    const std::string items =
        std::string("&Unos|") + (rows ? "" : "~") + "&Izmjena|" + (rows ? "" : "~") + "&Brisanje";
    constexpr int requests[] = {pattern::insertRecord, pattern::changeRecord,
                                pattern::deleteRecord};
    const int chosen = rt::ui::popup(items);
    return chosen >= 1 && chosen <= 3 ? requests[chosen - 1] : 0;
}

} // namespace

int DonorRows::keyRequest(rt::ui::Window& w, const rt::ui::Event& e) const {
    const bool rows = !rows_.empty();
    if (e.key == key::mouseRight || e.key == key::apps) {
        return popupRequest(rows);
    }
    if (e.key == key::insert) {
        return pattern::insertRecord;
    }
    if (e.key == key::del) {
        return rows ? pattern::deleteRecord : 0;
    }
    const bool change = e.key == key::ctrlEnter ||
                        (e.key == key::mouseLeft2 && w.control(listId_).mouseDownRow() > 0);
    return change && rows ? pattern::changeRecord : 0;
}

int DonorRows::buttonRequest(int control) const {
    const std::pair<int, int> buttons[] = {{insertId_, pattern::insertRecord},
                                           {changeId_, pattern::changeRecord},
                                           {deleteId_, pattern::deleteRecord}};
    for (const auto& [button, request] : buttons) {
        if (control == button) {
            return request;
        }
    }
    return 0;
}

bool DonorRows::take(rt::ui::Window& w, const rt::ui::Event& e, bool& failed) {
    wroteRow_ = false;
    if (takeHistory(w, e)) {
        return true;
    }
    int request = 0;
    if (e.control == listId_ && e.kind == EventKind::AlertKey) {
        request = keyRequest(w, e);
    } else if (e.kind == EventKind::Accepted) {
        request = buttonRequest(e.control);
        if (request == 0) {
            return false;
        }
    } else {
        return e.control == listId_;
    }
    if (request != 0) {
        callForm(w, request, failed);
    }
    return true;
}

} // namespace donations
