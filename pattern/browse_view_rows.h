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
    ListPage::Entry entry() const override {
        return ListPage::Entry{takeImage(*browse_.config_.table), browse_.view_.position(),
                               browse_.config_.table->position(), browse_.viewOrder_, std::nullopt};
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
