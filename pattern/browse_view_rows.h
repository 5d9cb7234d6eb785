#pragma once

// The rows of a browse's page as its view reads them (for browse.cpp only): each read fills
// the table's record buffer, a failed read other than the end of the data is reported with
// message 35 and closes the window, and a restart reopens the view in the list's order.

#include "pattern/browse.h"

namespace pattern {

class Browse::ViewRows final : public ListPage::Source {
public:
    explicit ViewRows(Browse& browse) : browse_(browse) {}

    ListPage::Read next() override { return read(browse_.view_.next()); }
    ListPage::Read previous() override { return read(browse_.view_.previous()); }
    // The row's record and its own position; a restart at it places it by its record (no
    // position in the view's order is kept).
    ListPage::Entry entry() const override {
        ListPage::Entry e;
        fillEntry(e);
        return e;
    }
    void fillEntry(ListPage::Entry& into) const override {
        const rt::data::TableBase& table = *browse_.config_.table;
        const std::byte* record = table.recordBytes();
        into.record.assign(record, record + table.declaration().recordSize);
        into.position.clear();
        into.row = table.position();
        into.order.clear();
    }
    rt::data::Position row() const override { return browse_.config_.table->position(); }
    void restart() override { browse_.reset(); }
    bool startAt(const ListPage::Entry& entry) override { return browse_.resetTo(entry); }
    bool startAtRow(const rt::data::Position& row) override { return browse_.view_.reset(row); }
    void setFetchSize(std::size_t rows) override { browse_.view_.setFetchSize(rows); }

private:
    ListPage::Read read(bool done) {
        if (done) {
            return ListPage::Read::Row;
        }
        return browse_.readFailed() ? ListPage::Read::Fault : ListPage::Read::End;
    }

    Browse& browse_;
};

} // namespace pattern
