#include "runtime/data/odbc/keyset_cursor.h"

#include "runtime/core/error.h"
#include "runtime/data/field_access.h"
#include "runtime/data/odbc/position.h"
#include "runtime/data/odbc/table_driver.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace rt::data::odbc {

KeysetCursor::KeysetCursor(TableDriver& driver, std::vector<Term> terms, std::size_t orderTerms,
                           SqlText where)
    : driver_(driver), terms_(std::move(terms)), orderTerms_(orderTerms), where_(std::move(where)),
      spareRows_(driver.spareRows()), spare_(std::move(spareRows_->rows)) {
    spareRows_->rows.clear();
    for (const auto& t : terms_) {
        const Expression& e = *t.expression;
        std::optional<std::size_t> field;
        if (e.kind == Expression::Kind::Field) {
            field = e.field;
        } else if (e.kind == Expression::Kind::Call && e.name == "UPPER" &&
                   e.args[0]->kind == Expression::Kind::Field &&
                   isText(driver_.table().fields[e.args[0]->field].kind)) {
            field = e.args[0]->field; // compared by the column's case-insensitive collation
        }
        termColumns_.push_back(field ? driver_.columnIndexOf(*field) : std::nullopt);
    }
}

KeysetCursor::~KeysetCursor() {
    spareAll();
    if (spare_.size() > SpareRows::kept) {
        spare_.resize(SpareRows::kept);
    }
    spareRows_->rows = std::move(spare_);
}

const std::vector<Value>& KeysetCursor::anchorOfLastRow() const {
    if (!lastAnchor_) {
        std::vector<Value> values;
        std::size_t expression = 0;
        for (std::size_t i = 0; i < terms_.size(); ++i) {
            if (termColumns_[i]) {
                const std::size_t column = *termColumns_[i];
                values.push_back(
                    driver_.valueOfCell(driver_.fieldOfColumn(column), (*lastRow_)[column]));
            } else {
                values.push_back(lastExpressionValues_[expression++]);
            }
        }
        lastAnchor_ = std::move(values);
    }
    return *lastAnchor_;
}

Position KeysetCursor::position() const {
    if (!lastRow_) {
        return {};
    }
    const auto& anchor = anchorOfLastRow();
    return encodePosition(
        driver_.keyValuesOf(*lastRow_),
        std::vector<Value>(anchor.begin(),
                           anchor.begin() + static_cast<std::ptrdiff_t>(orderTerms_)));
}

void KeysetCursor::restart(std::vector<Value> anchor, bool inclusive) {
    anchor_ = std::move(anchor);
    inclusive_ = inclusive;
    spareAll();
    lastAnchor_.reset();
    bufferDirection_ = 0;
    exhausted_ = false;
    batch_ = 0;
    firstPage_ = 0;
    onFirstPage_ = false;
    locateTerms_ = 0;
}

std::vector<Value> KeysetCursor::termValues(std::size_t count) const {
    return termValues(count, driver_.record());
}

std::vector<Value> KeysetCursor::termValues(std::size_t count, const std::byte* record) const {
    std::vector<Value> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        values.push_back(evaluate(*terms_[i].expression, driver_.table(), record));
    }
    return values;
}

bool KeysetCursor::startAtBeginning() {
    restart({}, false);
    return true;
}

bool KeysetCursor::startAtValue() {
    restart(termValues(orderTerms_), true);
    // Read forward, trailing ascending terms left empty (a blank text, a zero) ask for
    // nothing more than the terms before them: a locate on the first field alone is the plain
    // range "t0 >= v0", which the server answers straight from the index.
    locateTerms_ = anchor_.size();
    while (locateTerms_ > 1 && !terms_[locateTerms_ - 1].descending &&
           !anchor_[locateTerms_ - 1].truth()) {
        --locateTerms_;
    }
    return true;
}

bool KeysetCursor::startAtRecord(std::size_t firstPage, const std::byte* record) {
    restart(termValues(terms_.size(), record), true);
    firstPage_ = firstPage;
    heldKey_.clear();
    if (firstPage != 0) {
        for (const std::size_t f : driver_.keyFields()) {
            heldKey_.push_back(fieldValue(driver_.table(), f, record));
        }
    }
    return true;
}

bool KeysetCursor::startAtPosition(const Position& position) {
    const auto decoded = decodePosition(position);
    if (!decoded || decoded->key.size() != driver_.keyFields().size()) {
        rt::setError(rt::error::RecordNotFound);
        return false;
    }
    std::vector<Value> anchor;
    if (decoded->order.size() == orderTerms_) {
        anchor = decoded->order;
        // The primary key's terms that follow the caller's take their values from the key.
        for (std::size_t i = orderTerms_; i < terms_.size(); ++i) {
            const auto& e = *terms_[i].expression;
            const auto& keys = driver_.keyFields();
            const auto k = static_cast<std::size_t>(std::find(keys.begin(), keys.end(), e.field) -
                                                    keys.begin());
            anchor.push_back(k < decoded->key.size() ? decoded->key[k] : Value());
        }
    } else {
        // A table position: read the row to learn its place in this order, then put the
        // record buffer and the current row back as they were.
        Row row;
        const int found = driver_.rowByKey(decoded->key, row);
        if (found <= 0) {
            if (found == 0) {
                rt::setError(rt::error::RecordNotFound);
            }
            return false;
        }
        const std::size_t size = driver_.table().recordSize;
        std::vector<std::byte> saved(driver_.record(), driver_.record() + size);
        auto savedImage = driver_.image();
        driver_.acceptRow(row);
        anchor = termValues(terms_.size());
        std::memcpy(driver_.record(), saved.data(), size);
        driver_.setImage(std::move(savedImage));
    }
    restart(std::move(anchor), true);
    return true;
}

bool KeysetCursor::query(int direction) {
    if (lastRow_) {
        // The next rows come strictly after the row last read.
        anchor_ = anchorOfLastRow();
        inclusive_ = false;
    }
    // Grows from a small first batch, so that a single read stays cheap and a long walk
    // needs few statements.
    std::size_t limit = fetchSize_;
    if (limit == 0) {
        batch_ = batch_ == 0 ? 32 : std::min<std::size_t>(batch_ * 4, 2048);
        limit = batch_;
    }
    // A first page longer than the batch is read whole: the held row is on it when it lies
    // among the page's rows, however small the batch.
    if (const std::size_t firstPage = std::exchange(firstPage_, 0);
        firstPage != 0 && direction > 0 && !lastRow_) {
        return queryAnchorTellingFirstPage(std::max(limit, firstPage));
    }
    std::size_t terms = anchor_.size();
    if (direction > 0 && inclusive_ && locateTerms_ != 0) {
        terms = locateTerms_;
    }
    spareBuffer();
    if (!driver_.selectRows(select(direction, anchor_, terms, inclusive_, limit), buffer_, false,
                            &spare_)) {
        return false;
    }
    bufferDirection_ = direction;
    exhausted_ = buffer_.size() < limit;
    return true;
}

const char* KeysetCursor::afterAnchor(std::size_t i, bool forward, bool orEqual) const {
    // "After the anchor" in this direction, each comparison turned for descending terms and
    // for reading backwards.
    const bool greater = terms_[i].descending != forward;
    return greater ? (orEqual ? " >= " : " > ") : (orEqual ? " <= " : " < ");
}

void KeysetCursor::compareTerm(SqlText& q, std::size_t i, const std::vector<Value>& anchor,
                               const char* how) const {
    q.append(terms_[i].sql);
    q << how;
    q.value(anchor[i]);
}

void KeysetCursor::appendAfterAnchorAsRow(SqlText& q, const std::vector<Value>& anchor,
                                          std::size_t m, bool inclusive) const {
    // Backward (forward is false): t0 <= v0 AND (t0 < v0 OR (t0 = v0 AND t1 <= v1 AND
    // (t1, t2, ...) <= (v1, v2, ...))).
    q << "(";
    compareTerm(q, 0, anchor, afterAnchor(0, false, true));
    q << " AND (";
    compareTerm(q, 0, anchor, afterAnchor(0, false, false));
    q << " OR (";
    compareTerm(q, 0, anchor, " = ");
    q << " AND ";
    compareTerm(q, 1, anchor, afterAnchor(1, false, true));
    q << " AND (";
    for (std::size_t i = 1; i < m; ++i) {
        q << (i == 1 ? "" : ",");
        q.append(terms_[i].sql);
    }
    q << ")" << afterAnchor(1, false, inclusive) << "(";
    for (std::size_t i = 1; i < m; ++i) {
        q << (i == 1 ? "" : ",");
        q.value(anchor[i]);
    }
    q << "))))";
}

void KeysetCursor::appendAfterAnchorByTerms(SqlText& q, const std::vector<Value>& anchor,
                                            std::size_t m, bool forward, bool inclusive) const {
    // t0 > v0 OR (t0 = v0 AND t1 > v1) OR ...
    q << "(";
    if (m > 1) {
        // A range on the first term lets the server use the index.
        compareTerm(q, 0, anchor, afterAnchor(0, forward, true));
        q << " AND (";
    }
    for (std::size_t i = 0; i < m; ++i) {
        q << (i == 0 ? "(" : " OR (");
        for (std::size_t j = 0; j < i; ++j) {
            compareTerm(q, j, anchor, " = ");
            q << " AND ";
        }
        compareTerm(q, i, anchor, afterAnchor(i, forward, inclusive && i + 1 == m));
        q << ")";
    }
    q << (m > 1 ? "))" : ")");
}

SqlText KeysetCursor::select(int direction, const std::vector<Value>& anchor, std::size_t terms,
                             bool inclusive, std::size_t limit, const SqlText* also,
                             const SqlText* columns, std::size_t offset) const {
    const bool forward = direction > 0;
    SqlText q;
    q << "SELECT ";
    if (columns != nullptr) {
        q.append(*columns);
    } else {
        q << driver_.selectList();
    }
    q << " FROM " << driver_.tableSql();
    bool haveWhere = false;
    const auto andWhere = [&] {
        q << (haveWhere ? " AND " : " WHERE ");
        haveWhere = true;
    };
    if (!where_.text.empty()) {
        andWhere();
        q.append(where_);
    }
    if (also != nullptr) {
        andWhere();
        q.append(*also);
    }
    const std::size_t m = std::min(terms, anchor.size());
    // Backward over three terms or more that run one way after the first, the terms after the
    // first compared as one row. The server takes the row as a plain filter, the range stays
    // as tight (the first term, then the second within the first's value), and it no longer
    // weighs every other index that a term of the whole disjunction names, which took as long
    // as reading the page.
    const bool rowAfterFirst =
        !forward && m > 2 &&
        std::all_of(terms_.begin() + 1, terms_.begin() + static_cast<std::ptrdiff_t>(m),
                    [&](const Term& t) { return t.descending == terms_[1].descending; });
    if (m > 0) {
        andWhere();
    }
    if (rowAfterFirst) {
        appendAfterAnchorAsRow(q, anchor, m, inclusive);
    } else if (m > 0) {
        appendAfterAnchorByTerms(q, anchor, m, forward, inclusive);
    }
    q << " ORDER BY ";
    for (std::size_t i = 0; i < terms_.size(); ++i) {
        q << (i == 0 ? "" : ",");
        q.append(terms_[i].sql);
        q << ((terms_[i].descending == forward) ? " DESC" : "");
    }
    q << " LIMIT " << (offset == 0 ? std::string() : std::to_string(offset) + ",")
      << std::to_string(limit);
    return q;
}

bool KeysetCursor::queryAnchorTellingFirstPage(std::size_t limit) {
    if (terms_.empty()) {
        return queryFirstPageOrAnchor(limit);
    }
    const bool descending = terms_.front().descending;
    const bool oneWay = std::all_of(terms_.begin(), terms_.end(), [descending](const Term& t) {
        return t.descending == descending;
    });
    if (!oneWay || anchor_.size() != terms_.size()) {
        return queryFirstPageOrAnchor(limit);
    }
    // (held terms) <= (terms of the limit-th row of the order), turned for a descending order:
    // the limit-th row's terms come from the order's index alone, found without a range, so
    // the server plans the statement as it plans the rows from the anchor. No limit-th row
    // (a shorter order) gives NULL: the held row is then on the first page too.
    SqlText terms;
    for (std::size_t i = 0; i < terms_.size(); ++i) {
        terms << (i == 0 ? "" : ",");
        terms.append(terms_[i].sql);
    }
    SqlText columns;
    columns << driver_.selectList() << ",(";
    for (std::size_t i = 0; i < anchor_.size(); ++i) {
        columns << (i == 0 ? "" : ",");
        columns.value(anchor_[i]);
    }
    columns << (descending ? ") >= (" : ") <= (");
    columns.append(select(+1, {}, 0, false, 1, nullptr, &terms, limit - 1));
    columns << ")";
    const std::size_t rowColumns = driver_.selectWidths().size();
    spareBuffer();
    if (!driver_.selectRows(
            select(+1, anchor_, anchor_.size(), inclusive_, limit, nullptr, &columns), buffer_,
            false, &spare_, true)) {
        return false;
    }
    // The last cell of every row is the answer: "1" or NULL on the first page, "0" beyond.
    // No row from the anchor (the held row was the last and is gone) tells nothing: the
    // caller then fills the page back from the end, as from any anchor at the end.
    bool onFirstPage = false;
    for (Row& row : buffer_) {
        if (row.size() > rowColumns) {
            onFirstPage = onFirstPage || !row.back() || *row.back() != "0";
            row.resize(rowColumns);
        }
    }
    if (onFirstPage) {
        return queryFirstPage(limit);
    }
    bufferDirection_ = +1;
    exhausted_ = buffer_.size() < limit;
    onFirstPage_ = false;
    return true;
}

bool KeysetCursor::queryFirstPage(std::size_t limit) {
    return readPageTellingHeldRow(select(+1, {}, 0, false, limit), limit);
}

bool KeysetCursor::readPageTellingHeldRow(const SqlText& q, std::size_t limit) {
    spareBuffer();
    if (!driver_.selectRows(q, buffer_, false, &spare_)) {
        return false;
    }
    bufferDirection_ = +1;
    exhausted_ = buffer_.size() < limit;
    // The rows from the held row begin with it; on the first page it comes later, or first
    // when it is the first row of the order (the two are then the same rows). Of a row gone
    // meanwhile it is not known which came.
    onFirstPage_ = false;
    for (std::size_t i = 1; i < buffer_.size() && !onFirstPage_; ++i) {
        onFirstPage_ = isHeldRow(buffer_[i]);
    }
    return true;
}

bool KeysetCursor::queryFirstPageOrAnchor(std::size_t limit) {
    // The held row is on the first page when fewer than a page of rows come before it: the
    // server looks for the page's worth of rows back from the row (walking at most a page of
    // the order's index) and returns either the first page or the rows from the row, never
    // both.
    SqlText before;
    before << "(";
    SqlText one;
    one << "1";
    before.append(select(-1, anchor_, anchor_.size(), false, 1, nullptr, &one, limit - 1));
    before << ")";
    SqlText onFirst;
    onFirst.append(before);
    onFirst << " IS NULL";
    SqlText beyond;
    beyond.append(before);
    beyond << " IS NOT NULL";
    SqlText q;
    q << "(";
    q.append(select(+1, {}, 0, false, limit, &onFirst));
    q << ") UNION ALL (";
    q.append(select(+1, anchor_, anchor_.size(), inclusive_, limit, &beyond));
    q << ")";
    return readPageTellingHeldRow(q, limit);
}

bool KeysetCursor::isHeldRow(const Row& row) const {
    const std::vector<Value> key = driver_.keyValuesOf(row);
    if (key.empty() || key.size() != heldKey_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (compareValues(key[i], heldKey_[i]) != 0) {
            return false;
        }
    }
    return true;
}

bool KeysetCursor::read(int direction) {
    if (bufferDirection_ != direction) {
        spareBuffer();
        exhausted_ = false;
        batch_ = 0;
    }
    if (buffer_.empty()) {
        if (bufferDirection_ == direction && exhausted_) {
            rt::setError(rt::error::RecordNotAvailable);
            return false;
        }
        if (!query(direction)) {
            return false;
        }
        if (buffer_.empty()) {
            rt::setError(rt::error::RecordNotAvailable);
            return false;
        }
    }
    if (lastRow_) {
        spare_.push_back(std::move(*lastRow_));
    }
    lastRow_ = std::move(buffer_.front());
    buffer_.pop_front();
    driver_.acceptRow(*lastRow_);
    lastAnchor_.reset();
    lastExpressionValues_.clear();
    for (std::size_t i = 0; i < terms_.size(); ++i) {
        if (!termColumns_[i]) {
            lastExpressionValues_.push_back(
                evaluate(*terms_[i].expression, driver_.table(), driver_.record()));
        }
    }
    return true;
}

} // namespace rt::data::odbc
