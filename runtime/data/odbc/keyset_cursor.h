// The cursor of a table's order over ODBC: keyset paging from an anchor (the terms of the row
// last read), in batches that grow, both ways, with the first page found around a held row.
#pragma once

#include "runtime/data/driver.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/sql_text.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace rt::data::odbc {

class TableDriver;
struct SpareRows;

class KeysetCursor final : public Cursor {
public:
    KeysetCursor(TableDriver& driver, std::vector<Term> terms, std::size_t orderTerms,
                 SqlText where);
    ~KeysetCursor() override;
    KeysetCursor(const KeysetCursor&) = delete;
    KeysetCursor& operator=(const KeysetCursor&) = delete;

    bool startAtBeginning() override;
    bool startAtValue() override;
    bool startAtPosition(const Position& position) override;
    bool startAtRecord(std::size_t firstPage, const std::byte* record) override;
    bool onFirstPage() const override { return onFirstPage_; }
    bool next() override { return read(+1); }
    bool previous() override { return read(-1); }
    Position position() const override;
    void setFetchSize(std::size_t rows) override { fetchSize_ = rows; }

private:
    void restart(std::vector<Value> anchor, bool inclusive);
    bool read(int direction);
    bool query(int direction);
    // The SELECT of up to `limit` rows after the first `terms` values of `anchor` (all rows
    // for none), of the table's columns (or of `columns`), narrowed by `also` when given.
    SqlText select(int direction, const std::vector<Value>& anchor, std::size_t terms,
                   bool inclusive, std::size_t limit, const SqlText* also = nullptr,
                   const SqlText* columns = nullptr, std::size_t offset = 0) const;
    // The comparison of term `i` with the anchor's value that holds after the anchor in this
    // direction (`orEqual`: at it too), and such a comparison appended to `q`.
    const char* afterAnchor(std::size_t i, bool forward, bool orEqual) const;
    void compareTerm(SqlText& q, std::size_t i, const std::vector<Value>& anchor,
                     const char* how) const;
    // The condition "after the first `m` values of the anchor": reading backwards over terms
    // after the first that run one way, those terms compared as one row; else term by term.
    void appendAfterAnchorAsRow(SqlText& q, const std::vector<Value>& anchor, std::size_t m,
                                bool inclusive) const;
    void appendAfterAnchorByTerms(SqlText& q, const std::vector<Value>& anchor, std::size_t m,
                                  bool forward, bool inclusive) const;
    // The rows from the anchor (the held row), with a last column that tells whether the
    // held row lies among the first `limit` rows of the order; when it does, the first page
    // is read instead by a second statement. Orders whose terms do not all run one way
    // take queryFirstPageOrAnchor.
    bool queryAnchorTellingFirstPage(std::size_t limit);
    // The first page when the held row is on it, else the rows from the anchor, in one
    // statement that returns the one or the other.
    bool queryFirstPageOrAnchor(std::size_t limit);
    // Reads the first `limit` rows of the order into the buffer.
    bool queryFirstPage(std::size_t limit);
    // Reads the rows of `q` (up to `limit`) into the buffer and tells from them whether the
    // held row is on the first page.
    bool readPageTellingHeldRow(const SqlText& q, std::size_t limit);
    bool isHeldRow(const Row& row) const;
    std::vector<Value> termValues(std::size_t count) const;
    std::vector<Value> termValues(std::size_t count, const std::byte* record) const;
    // The anchor after the row last read, made when it is needed (the next query or a
    // position), from the row's cells as fetched.
    const std::vector<Value>& anchorOfLastRow() const;

    TableDriver& driver_;
    std::vector<Term> terms_;
    std::size_t orderTerms_; // the caller's terms; the rest are the primary key's
    SqlText where_;
    std::vector<Value> anchor_;
    bool inclusive_ = false;
    std::deque<Row> buffer_;
    int bufferDirection_ = 0;
    bool exhausted_ = false; // the last query in bufferDirection_ returned its last rows
    std::size_t fetchSize_ = 0;
    std::size_t batch_ = 0;
    // The row last read, and the values of the terms that are no plain column, taken when
    // it was read (the record buffer may change afterwards).
    std::optional<Row> lastRow_;
    std::vector<Value> lastExpressionValues_;
    mutable std::optional<std::vector<Value>> lastAnchor_;
    std::vector<std::optional<std::size_t>> termColumns_; // column of each term, if plain
    // startAtRecord: the rows of the first page asked with the next forward query (0: none),
    // the key of the row it starts at, and whether the first page was kept.
    std::size_t firstPage_ = 0;
    std::vector<Value> heldKey_;
    bool onFirstPage_ = false;
    // startAtValue: the terms of the anchor that a forward read from it compares.
    std::size_t locateTerms_ = 0;
    // Rows read before, whose storage the next query fills again; handed on to the driver's
    // next cursor at the end.
    std::shared_ptr<SpareRows> spareRows_;
    std::vector<Row> spare_;
    void spareBuffer() {
        for (Row& row : buffer_) {
            spare_.push_back(std::move(row));
        }
        buffer_.clear();
    }
    void spareAll() {
        spareBuffer();
        if (lastRow_) {
            spare_.push_back(std::move(*lastRow_));
            lastRow_.reset();
        }
    }
};

} // namespace rt::data::odbc
