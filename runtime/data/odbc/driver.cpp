// The SQL table driver over ODBC (MariaDB): one connection per thread and owner, keyed and
// positional reads as parameterised SELECTs with keyset paging, writes by primary key with
// the change watch, the SQL text property and transactions.
#include "runtime/data/driver.h"

#include "runtime/core/croatian_case.h"
#include "runtime/core/error.h"
#include "runtime/data/field_access.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/parameters.h"
#include "runtime/data/odbc/position.h"
#include "runtime/data/sql_literal.h"
#include "runtime/data/sql_schema.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <utility>

namespace rt::data {

namespace {

using odbc::Cell;
using odbc::CellView;
using odbc::Parameter;
using odbc::parameterOfValue;
using odbc::parametersOf;
using odbc::Row;
using odbc::Statement;

std::int64_t integerOf(std::string_view text) {
    std::int64_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// The text width of a column selected after a table's row (a flag or a count).
constexpr std::size_t tailWidth = 20;

// SQL text with its parameters, built left to right.
struct SqlText {
    std::string text;
    std::vector<Parameter> params;

    SqlText& operator<<(std::string_view s) {
        text += s;
        return *this;
    }
    void value(const Value& v) {
        text += '?';
        params.push_back(parameterOfValue(v));
    }
    void append(const SqlText& other) {
        text += other.text;
        params.insert(params.end(), other.params.begin(), other.params.end());
    }
};

// One term of a cursor's order: its SQL, its direction and the expression whose value
// over a row is compared with it.
struct Term {
    SqlText sql;
    bool descending = false;
    ExpressionPtr expression;
};

class OdbcDriver;

// Reads the rows of a statement sent through the SQL property, column k into field k.
class SqlResultCursor final : public Cursor {
public:
    SqlResultCursor(OdbcDriver& driver, std::unique_ptr<Statement> statement)
        : driver_(driver), statement_(std::move(statement)) {
        statement_->fetchInBlocks();
    }

    bool startAtBeginning() override { return unsupported(); }
    bool startAtValue() override { return unsupported(); }
    bool startAtPosition(const Position&) override { return unsupported(); }
    bool next() override;
    bool previous() override {
        rt::setError(rt::error::RecordNotAvailable);
        return false;
    }
    Position position() const override { return {}; }
    bool nextCells(std::vector<CellView>& cells) override;

private:
    // Whether the statement returns rows at all (a statement without a result reads none).
    bool hasResult() {
        if (!columns_) {
            columns_ = statement_->columnCount();
        }
        return *columns_ > 0;
    }
    static bool unsupported() {
        rt::setFileSystemError("SQL", "a statement's rows are read forward only");
        return false;
    }

    OdbcDriver& driver_;
    std::unique_ptr<Statement> statement_;
    std::optional<int> columns_;
    Row row_;
};

// Fetched rows whose storage a cursor leaves behind when it ends, for the table's next cursor
// on the thread to fill again: a list reopens its view for every locate or new order, and its
// page's rows then need no new cells. Shared, so that a cursor that outlives its driver still
// has somewhere to put them.
struct SpareRows {
    static constexpr std::size_t kept = 256; // at most, so that a long walk's rows go
    std::vector<Row> rows;
};

class OdbcCursor final : public Cursor {
public:
    OdbcCursor(OdbcDriver& driver, std::vector<Term> terms, std::size_t orderTerms, SqlText where);
    ~OdbcCursor() override;
    OdbcCursor(const OdbcCursor&) = delete;
    OdbcCursor& operator=(const OdbcCursor&) = delete;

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

    OdbcDriver& driver_;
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

class OdbcDriver final : public Driver {
public:
    explicit OdbcDriver(DriverContext context) : Driver(std::move(context)) {
        const TableDeclaration& t = table();
        for (std::size_t i = 0; i < t.fields.size(); ++i) {
            if (t.fields[i].count != 1) {
                continue;
            }
            columns_.push_back(i);
            if (!selectList_.empty()) {
                selectList_ += ',';
            }
            selectList_ += sqlIdentifier(t.fields[i].column);
            const FieldDeclaration& f = t.fields[i];
            widths_.push_back(isText(f.kind) ? f.capacity + 1
                                             : (f.kind == FieldKind::Decimal ? 40 : 24));
        }
        if (const KeyDeclaration* pk = t.primaryKey()) {
            for (const auto& c : pk->components) {
                keyFields_.push_back(c.field);
            }
        } else {
            keyFields_ = columns_;
        }
        tableSql_ = sqlQualifiedName(name().empty() ? t.sqlTableName() : name());
    }

    ~OdbcDriver() override { close(); }

    // ---- opening ----

    bool open(int mode) override {
        (void)mode;
        // The table must exist with every declared column. A connection that the server has
        // closed meanwhile (a restart, a timeout) is replaced once.
        Statement* s = nullptr;
        bool probed = false;
        for (int attempt = 0; attempt < 2 && !probed; ++attempt) {
            rt::clearError();
            connection_ = odbc::threadConnection(owner());
            if (!connection_) {
                return false;
            }
            s = prepared("SELECT " + selectList_ + " FROM " + tableSql_ + " WHERE 1=0");
            probed = s != nullptr && s->execute({});
            if (probed) {
                break;
            }
            if (attempt > 0 || connection_->alive()) {
                break;
            }
            statements_.clear();
            connection_.reset();
            odbc::forgetThreadConnection(owner());
            s = nullptr;
        }
        if (!probed) {
            // A missing table is a missing file; a missing column a declaration that the
            // table does not match.
            const std::string code = rt::fileErrorCode();
            if (code == "1146" || code == "1049") {
                rt::setError(rt::error::FileNotFound, code, rt::fileError());
            } else if (code == "1054") {
                rt::setError(rt::error::InvalidRecordDeclaration, code, rt::fileError());
            }
            statements_.clear();
            connection_.reset();
            return false;
        }
        s->closeCursor();
        image_.reset();
        return true;
    }

    bool close() override {
        statements_.clear();
        connection_.reset();
        image_.reset();
        return true;
    }

    bool create() override {
        auto connection = odbc::threadConnection(owner());
        if (!connection) {
            return false;
        }
        return connection->execute(
            sqlCreateTable(table(), name().empty() ? table().sqlTableName() : name()));
    }

    bool empty() override {
        image_.reset();
        Statement* s = prepared("DELETE FROM " + tableSql_);
        return s != nullptr && s->execute({});
    }

    // ---- reading ----

    std::unique_ptr<Cursor> cursor(const CursorSpec& spec) override;

    std::optional<std::int64_t> count(const CursorSpec& spec) override {
        if (!connection_) {
            rt::setError(rt::error::FileNotOpen);
            return std::nullopt;
        }
        return countOf(whereOf(spec));
    }

    // The rows that a condition admits (all rows for an empty one), counted by the server.
    // The statement is prepared afresh for each count: the server (MariaDB 10.11) was seen to
    // answer a re-executed COUNT(*) with a full scan of the table where the first execution
    // after a prepare reads a covering secondary index (seconds against a fraction of one
    // over a million rows that do not fit its buffer pool).
    std::optional<std::int64_t> countOf(const SqlText& where) {
        if (!connection_) {
            rt::setError(rt::error::FileNotOpen);
            return std::nullopt;
        }
        auto statement = std::make_unique<Statement>(connection_);
        Statement* s = statement.get();
        if (!s->prepare("SELECT COUNT(*) FROM " + tableSql_ +
                        (where.text.empty() ? std::string() : " WHERE " + where.text)) ||
            !s->execute(where.params)) {
            return std::nullopt;
        }
        Row row;
        bool failed = false;
        if (!s->fetch(row, failed)) {
            if (!failed) {
                rt::setError(rt::error::RecordNotAvailable);
            }
            return std::nullopt;
        }
        s->closeCursor();
        return row.empty() || !row[0] ? 0 : integerOf(*row[0]);
    }

    // The condition of a cursor's filter and SQL condition (empty text for none).
    SqlText whereOf(const CursorSpec& spec) const;

    bool get(const KeyDeclaration& key) override {
        SqlText q;
        q << "SELECT " << selectList_ << " FROM " << tableSql_ << " WHERE ";
        for (std::size_t i = 0; i < key.components.size(); ++i) {
            const std::size_t f = key.components[i].field;
            const FieldDeclaration& fd = table().fields[f];
            q << (i == 0 ? "" : " AND ");
            if (fd.nullWhenZero) {
                // Zero is stored as NULL; either form keeps the key's index usable.
                if (fieldIsZero(fd, record())) {
                    q << sqlIdentifier(fd.column) << " IS NULL";
                    continue;
                }
                q << sqlIdentifier(fd.column) << " = ";
            } else {
                q << columnSql(f) << " = ";
            }
            q.value(fieldValue(table(), f, record()));
        }
        q << " ORDER BY ";
        for (std::size_t i = 0; i < key.components.size(); ++i) {
            q << (i == 0 ? "" : ",") << columnSql(key.components[i].field)
              << (key.components[i].descending ? " DESC" : "");
        }
        for (std::size_t f : keyFields_) {
            q << "," << columnSql(f);
        }
        q << " LIMIT 1";
        Row row;
        const int found = selectOne(q, row);
        if (found < 0) {
            return false;
        }
        if (found == 0) {
            rt::setError(rt::error::RecordNotFound);
            return false;
        }
        acceptRow(row);
        return true;
    }

    bool reget(const Position& position) override {
        const auto decoded = decodePosition(position);
        if (!decoded || decoded->key.size() != keyFields_.size()) {
            rt::setError(rt::error::RecordNotFound);
            return false;
        }
        Row row;
        const int found = rowByKey(decoded->key, row);
        if (found <= 0) {
            if (found == 0) {
                rt::setError(rt::error::RecordNotFound);
            }
            return false;
        }
        acceptRow(row);
        return true;
    }

    std::optional<std::int64_t> records() override { return countOf(SqlText{}); }

    // Asked on the thread's second connection, outside the transaction of the first. A
    // connection that failed the statement is given up and the statement asked once more on a
    // new one: one that the server dropped may fail every later call without saying why.
    std::optional<std::int64_t> latestHighest(std::size_t field,
                                              const std::vector<std::size_t>& among) override {
        SqlText q;
        q << "SELECT MAX(" << columnSql(field) << ") FROM " << tableSql_;
        for (std::size_t i = 0; i < among.size(); ++i) {
            q << (i == 0 ? " WHERE " : " AND ") << columnSql(among[i]) << " = ";
            q.value(fieldValue(table(), among[i], record()));
        }
        for (int attempt = 0;; ++attempt) {
            if (const auto highest = latestValue(q)) {
                return highest;
            }
            odbc::forgetThreadLatestConnection(owner());
            if (attempt > 0) {
                return std::nullopt;
            }
        }
    }

    // The first column of the statement's row on the thread's second connection (0 for NULL).
    std::optional<std::int64_t> latestValue(const SqlText& q) {
        const auto connection = odbc::threadLatestConnection(owner());
        if (!connection) {
            return std::nullopt;
        }
        Statement s(connection);
        if (!s.prepare(q.text) || !s.execute(q.params)) {
            return std::nullopt;
        }
        Row row;
        bool failed = false;
        if (!s.fetch(row, failed)) {
            if (!failed) {
                rt::setError(rt::error::RecordNotAvailable);
            }
            return std::nullopt;
        }
        s.closeCursor();
        return row.empty() || !row[0] ? 0 : integerOf(*row[0]);
    }

    Position position() const override {
        if (!image_) {
            return {};
        }
        // Asked for every row of a list's page: the key's values go into storage kept for it.
        static const std::vector<Value> noOrder;
        keyValuesOf(*image_, positionKey_);
        return encodePosition(positionKey_, noOrder);
    }

    // ---- writing ----

    bool add() override {
        SqlText q;
        q << "INSERT INTO " << tableSql_ << " (";
        SqlText values;
        std::optional<std::size_t> numbered;
        bool first = true;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const std::size_t f = columns_[i];
            const FieldDeclaration& fd = table().fields[f];
            if (fd.autoIncrement && fieldIsZero(fd, record())) {
                numbered = f;
                continue;
            }
            q << (first ? "" : ",") << sqlIdentifier(fd.column);
            values << (first ? "?" : ",?");
            values.params.push_back(parameterOf(cellOfRecord(f), f));
            first = false;
        }
        q << ") VALUES (";
        q.append(values);
        q << ")";
        if (!run(q)) {
            return false;
        }
        if (numbered) {
            Row row;
            SqlText id;
            id << "SELECT LAST_INSERT_ID()";
            if (selectOne(id, row) > 0 && !row.empty() && row[0]) {
                setFieldInteger(table().fields[*numbered], record(), integerOf(*row[0]));
            }
        }
        image_ = rowOfRecord();
        return true;
    }

    bool put() override {
        if (!image_) {
            rt::setError(rt::error::RecordNotAvailable);
            return false;
        }
        SqlText q;
        q << "UPDATE " << tableSql_ << " SET ";
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const std::size_t f = columns_[i];
            q << (i == 0 ? "" : ",") << sqlIdentifier(table().fields[f].column) << "=?";
            q.params.push_back(parameterOf(cellOfRecord(f), f));
        }
        q << " WHERE ";
        q.append(watchedRow(*image_));
        std::int64_t changed = 0;
        if (!run(q, &changed)) {
            return false;
        }
        // No row changed: either the row was changed or deleted elsewhere, or the new
        // values equal the stored ones (the server counts no change then).
        if (changed == 0 && !stillAsRead()) {
            rt::setError(rt::error::RecordChangedByAnotherStation);
            return false;
        }
        image_ = rowOfRecord();
        return true;
    }

    bool erase() override {
        if (!image_) {
            rt::setError(rt::error::RecordNotAvailable);
            return false;
        }
        SqlText q;
        q << "DELETE FROM " << tableSql_ << " WHERE ";
        q.append(watchedRow(*image_));
        std::int64_t changed = 0;
        if (!run(q, &changed)) {
            return false;
        }
        if (changed == 0) {
            rt::setError(rt::error::RecordChangedByAnotherStation);
            return false;
        }
        image_.reset();
        return true;
    }

    // ---- transactions and SQL ----

    bool begin(std::chrono::milliseconds lockTimeout) override {
        return connection_ && connection_->begin(lockTimeout);
    }
    bool commit() override { return !connection_ || connection_->commit(); }
    bool rollback() override { return !connection_ || connection_->rollback(); }

    std::unique_ptr<Cursor> sql(std::string_view statement) override {
        if (!connection_) {
            rt::setError(rt::error::FileNotOpen);
            return nullptr;
        }
        auto s = std::make_unique<Statement>(connection_);
        if (!s->executeDirect(statement)) {
            return nullptr;
        }
        image_.reset();
        return std::make_unique<SqlResultCursor>(*this, std::move(s));
    }

    std::unique_ptr<Cursor> sql(std::string_view statement,
                                const std::vector<Value>& parameters) override {
        if (!connection_) {
            rt::setError(rt::error::FileNotOpen);
            return nullptr;
        }
        const std::vector<Parameter> bound = parametersOf(parameters);
        auto s = std::make_unique<Statement>(connection_);
        if (!s->prepare(statement) || !s->execute(bound)) {
            return nullptr;
        }
        image_.reset();
        return std::make_unique<SqlResultCursor>(*this, std::move(s));
    }

    bool sqlEach(std::string_view statement, const std::vector<std::vector<Value>>& sets) override {
        std::vector<std::vector<Parameter>> bound;
        bound.reserve(sets.size());
        for (const auto& set : sets) {
            bound.push_back(parametersOf(set));
        }
        // Prepared once per text and thread, like the driver's own statements.
        Statement* s = prepared(std::string(statement));
        if (s == nullptr || !s->executeEach(bound)) {
            return false;
        }
        image_.reset();
        return true;
    }

    // ---- for the cursors ----

    const std::string& tableSql() const { return tableSql_; }
    const std::string& selectList() const { return selectList_; }
    const std::vector<std::size_t>& keyFields() const { return keyFields_; }

    // The SQL of a field as a value: its column, NULL read as 0 where zero is kept as NULL.
    std::string columnSql(std::size_t field) const {
        const FieldDeclaration& f = table().fields[field];
        const std::string c = sqlIdentifier(f.column);
        return f.nullWhenZero ? "IFNULL(" + c + ",0)" : c;
    }

    // `selectsRow`: the statement selects whole rows, bound to the columns' widths, and with
    // `tail` one more column after them.
    Statement* prepared(const std::string& sql, bool selectsRow = false, bool tail = false) {
        if (!connection_) {
            rt::setError(rt::error::FileNotOpen);
            return nullptr;
        }
        auto it = statements_.find(sql);
        if (it == statements_.end()) {
            auto s = std::make_unique<Statement>(connection_);
            if (!s->prepare(sql)) {
                return nullptr;
            }
            if (selectsRow) {
                std::vector<std::size_t> widths = widths_;
                if (tail) {
                    widths.push_back(tailWidth);
                }
                s->setColumnWidths(widths);
            }
            // A bounded cache: cursors with many shapes of statement do not pile up.
            if (statements_.size() > 64) {
                statements_.clear();
            }
            it = statements_.emplace(sql, std::move(s)).first;
        }
        return it->second.get();
    }

    // Runs a SELECT of whole rows (with `tail`, each followed by one more column, kept as the
    // row's last cell); appends them to `rows`. False with the error set. Rows of `spare`
    // (ones read before) are filled again, so that their cells keep their storage.
    bool selectRows(const SqlText& q, std::deque<Row>& rows, bool atFront,
                    std::vector<Row>* spare = nullptr, bool tail = false) {
        Statement* s = prepared(q.text, true, tail);
        if (s == nullptr || !s->execute(q.params)) {
            return false;
        }
        for (;;) {
            Row row;
            if (spare != nullptr && !spare->empty()) {
                row = std::move(spare->back());
                spare->pop_back();
            }
            bool failed = false;
            if (!s->fetch(row, failed)) {
                if (spare != nullptr) {
                    spare->push_back(std::move(row));
                }
                s->closeCursor();
                return !failed;
            }
            if (atFront) {
                rows.push_front(std::move(row));
            } else {
                rows.push_back(std::move(row));
            }
        }
    }

    const std::vector<std::size_t>& selectWidths() const { return widths_; }

    // 1 with the row, 0 without, -1 on failure.
    int selectOne(const SqlText& q, Row& row) {
        const bool wholeRow = q.text.rfind("SELECT " + selectList_ + " ", 0) == 0;
        Statement* s = prepared(q.text, wholeRow);
        if (s == nullptr || !s->execute(q.params)) {
            return -1;
        }
        bool failed = false;
        const bool got = s->fetch(row, failed);
        s->closeCursor();
        return failed ? -1 : (got ? 1 : 0);
    }

    int rowByKey(const std::vector<Value>& key, Row& row) {
        SqlText q;
        q << "SELECT " << selectList_ << " FROM " << tableSql_ << " WHERE ";
        for (std::size_t i = 0; i < keyFields_.size(); ++i) {
            q << (i == 0 ? "" : " AND ") << columnSql(keyFields_[i]) << " = ";
            q.value(key[i]);
        }
        q << " LIMIT 1";
        return selectOne(q, row);
    }

    // Copies a fetched row into the record buffer and makes it the current row.
    void acceptRow(const Row& row) {
        const TableDeclaration& t = table();
        for (std::size_t i = 0; i < columns_.size() && i < row.size(); ++i) {
            const FieldDeclaration& f = t.fields[columns_[i]];
            if (row[i]) {
                setFieldText(f, record(), *row[i]);
            } else {
                clearField(f, record());
            }
        }
        image_ = row;
    }

    // Copies a statement's row into the fields in order; no current row for writes.
    void acceptResultRow(const Row& row) {
        const TableDeclaration& t = table();
        for (std::size_t i = 0; i < t.fields.size(); ++i) {
            const FieldDeclaration& f = t.fields[i];
            if (i < row.size() && row[i] && f.count == 1) {
                setFieldText(f, record(), *row[i]);
            } else {
                clearField(f, record());
            }
        }
        image_.reset();
    }

    std::vector<Value> keyValuesOf(const Row& row) const {
        std::vector<Value> values;
        keyValuesOf(row, values);
        return values;
    }
    void keyValuesOf(const Row& row, std::vector<Value>& values) const {
        values.clear();
        for (std::size_t f : keyFields_) {
            const auto column = static_cast<std::size_t>(
                std::find(columns_.begin(), columns_.end(), f) - columns_.begin());
            values.push_back(valueOfCell(f, column < row.size() ? row[column] : Cell{}));
        }
    }

    // Index of a field's column in fetched rows, and the reverse.
    std::optional<std::size_t> columnIndexOf(std::size_t field) const {
        const auto it = std::find(columns_.begin(), columns_.end(), field);
        if (it == columns_.end()) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(it - columns_.begin());
    }
    std::size_t fieldOfColumn(std::size_t column) const { return columns_[column]; }

    Value valueOfCell(std::size_t field, const Cell& cell) const {
        const FieldDeclaration& f = table().fields[field];
        if (isText(f.kind)) {
            return Value(cell.value_or(std::string()));
        }
        return Value(cell.value_or("0")).number();
    }

    const std::optional<Row>& image() const { return image_; }
    void setImage(std::optional<Row> image) { image_ = std::move(image); }

    const std::shared_ptr<SpareRows>& spareRows() const { return spareRows_; }

private:
    mutable std::vector<Value> positionKey_; // position(): the key of the current row
    Cell cellOfRecord(std::size_t field) const {
        const FieldDeclaration& f = table().fields[field];
        if (f.nullWhenZero && fieldIsZero(f, record())) {
            return std::nullopt;
        }
        return fieldText(f, record());
    }

    Row rowOfRecord() const {
        Row row;
        row.reserve(columns_.size());
        for (std::size_t f : columns_) {
            row.push_back(cellOfRecord(f));
        }
        return row;
    }

    Parameter parameterOf(const Cell& cell, std::size_t field) const {
        if (!cell) {
            return Parameter::null();
        }
        const FieldDeclaration& f = table().fields[field];
        if (isText(f.kind)) {
            return Parameter::of(*cell);
        }
        if (f.kind == FieldKind::Decimal) {
            return Parameter::decimal(*cell);
        }
        return Parameter::of(integerOf(*cell));
    }

    // The row as it was read: the primary key by equality, every other column unchanged
    // (texts byte for byte, NULL-safe), so that a row another connection changed matches
    // nothing.
    SqlText watchedRow(const Row& image) const {
        SqlText q;
        bool first = true;
        for (std::size_t f : keyFields_) {
            const auto column = static_cast<std::size_t>(
                std::find(columns_.begin(), columns_.end(), f) - columns_.begin());
            q << (first ? "" : " AND ") << sqlIdentifier(table().fields[f].column) << " <=> ?";
            q.params.push_back(parameterOf(image[column], f));
            first = false;
        }
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const std::size_t f = columns_[i];
            if (std::find(keyFields_.begin(), keyFields_.end(), f) != keyFields_.end()) {
                continue;
            }
            const FieldDeclaration& fd = table().fields[f];
            q << (first ? "" : " AND ") << (isText(fd.kind) ? "BINARY " : "")
              << sqlIdentifier(fd.column) << " <=> ?";
            q.params.push_back(parameterOf(image[i], f));
            first = false;
        }
        return q;
    }

    // Whether the order's terms are the fields of a unique key, in its order and directions,
    // with no field that can hold NULL.
    bool orderIsUniqueKey(const std::vector<OrderTerm>& order) const {
        const TableDeclaration& t = table();
        const auto fieldOf = [&](const Expression& e) -> std::optional<std::size_t> {
            if (e.kind == Expression::Kind::Field) {
                return e.field;
            }
            if (e.kind == Expression::Kind::Call && e.name == "UPPER" &&
                e.args[0]->kind == Expression::Kind::Field) {
                return e.args[0]->field;
            }
            return std::nullopt;
        };
        for (const auto& k : t.keys) {
            if (!k.unique || k.components.size() != order.size()) {
                continue;
            }
            bool same = true;
            for (std::size_t i = 0; i < order.size() && same; ++i) {
                const auto f = fieldOf(*order[i].expression);
                same = f && *f == k.components[i].field &&
                       order[i].descending == k.components[i].descending &&
                       !t.fields[*f].nullWhenZero;
            }
            if (same) {
                return true;
            }
        }
        return false;
    }

    // Whether the current row is stored as it was read (after an update that changed
    // nothing, the stored row equals both the old and the new values).
    bool stillAsRead() {
        SqlText q;
        q << "SELECT 1 FROM " << tableSql_ << " WHERE ";
        q.append(watchedRow(rowOfRecord()));
        Row row;
        return selectOne(q, row) > 0;
    }

    bool run(const SqlText& q, std::int64_t* changed = nullptr) {
        Statement* s = prepared(q.text);
        if (s == nullptr || !s->execute(q.params)) {
            return false;
        }
        if (changed != nullptr) {
            *changed = s->rowCount();
        }
        s->closeCursor();
        return true;
    }

    std::shared_ptr<odbc::Connection> connection_;
    std::string tableSql_;
    std::string selectList_;
    std::vector<std::size_t> columns_;   // fields with a column, in order
    std::vector<std::size_t> widths_;    // text width of each column
    std::vector<std::size_t> keyFields_; // the fields that identify a row
    std::optional<Row> image_;           // the current row as read or written
    std::map<std::string, std::unique_ptr<Statement>> statements_;
    std::shared_ptr<SpareRows> spareRows_ = std::make_shared<SpareRows>();
};

// ---- SQL result cursor ----------------------------------------------------------------

bool SqlResultCursor::next() {
    if (!statement_) {
        rt::setError(rt::error::RecordNotAvailable);
        return false;
    }
    if (!hasResult()) {
        rt::setError(rt::error::RecordNotAvailable);
        return false;
    }
    bool failed = false;
    if (!statement_->fetch(row_, failed)) {
        if (!failed) {
            rt::setError(rt::error::RecordNotAvailable);
        }
        return false;
    }
    driver_.acceptResultRow(row_);
    return true;
}

bool SqlResultCursor::nextCells(std::vector<CellView>& cells) {
    cells.clear();
    if (!statement_ || !hasResult()) {
        rt::setError(rt::error::RecordNotAvailable);
        return false;
    }
    bool failed = false;
    if (!statement_->fetchView(cells, failed)) {
        if (!failed) {
            rt::setError(rt::error::RecordNotAvailable);
        }
        return false;
    }
    return true;
}

// ---- keyset cursor --------------------------------------------------------------------

OdbcCursor::OdbcCursor(OdbcDriver& driver, std::vector<Term> terms, std::size_t orderTerms,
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

OdbcCursor::~OdbcCursor() {
    spareAll();
    if (spare_.size() > SpareRows::kept) {
        spare_.resize(SpareRows::kept);
    }
    spareRows_->rows = std::move(spare_);
}

const std::vector<Value>& OdbcCursor::anchorOfLastRow() const {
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

Position OdbcCursor::position() const {
    if (!lastRow_) {
        return {};
    }
    const auto& anchor = anchorOfLastRow();
    return encodePosition(
        driver_.keyValuesOf(*lastRow_),
        std::vector<Value>(anchor.begin(),
                           anchor.begin() + static_cast<std::ptrdiff_t>(orderTerms_)));
}

void OdbcCursor::restart(std::vector<Value> anchor, bool inclusive) {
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

std::vector<Value> OdbcCursor::termValues(std::size_t count) const {
    return termValues(count, driver_.record());
}

std::vector<Value> OdbcCursor::termValues(std::size_t count, const std::byte* record) const {
    std::vector<Value> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        values.push_back(evaluate(*terms_[i].expression, driver_.table(), record));
    }
    return values;
}

bool OdbcCursor::startAtBeginning() {
    restart({}, false);
    return true;
}

bool OdbcCursor::startAtValue() {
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

bool OdbcCursor::startAtRecord(std::size_t firstPage, const std::byte* record) {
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

bool OdbcCursor::startAtPosition(const Position& position) {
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

bool OdbcCursor::query(int direction) {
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
    if (std::exchange(firstPage_, 0) != 0 && direction > 0 && !lastRow_) {
        return queryAnchorTellingFirstPage(std::max(limit, firstPage_));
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

SqlText OdbcCursor::select(int direction, const std::vector<Value>& anchor, std::size_t terms,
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
    if (m > 0) {
        // "After the anchor" in this direction: t0 > v0 OR (t0 = v0 AND t1 > v1) OR ...,
        // each comparison turned for descending terms and for reading backwards.
        const auto after = [&](std::size_t i, bool orEqual) -> const char* {
            const bool greater = terms_[i].descending != forward;
            return greater ? (orEqual ? " >= " : " > ") : (orEqual ? " <= " : " < ");
        };
        andWhere();
        q << "(";
        if (m > 1) {
            // A range on the first term lets the server use the index.
            q.append(terms_[0].sql);
            q << after(0, true);
            q.value(anchor[0]);
            q << " AND (";
        }
        for (std::size_t i = 0; i < m; ++i) {
            q << (i == 0 ? "(" : " OR (");
            for (std::size_t j = 0; j < i; ++j) {
                q.append(terms_[j].sql);
                q << " = ";
                q.value(anchor[j]);
                q << " AND ";
            }
            q.append(terms_[i].sql);
            q << after(i, inclusive && i + 1 == m);
            q.value(anchor[i]);
            q << ")";
        }
        q << (m > 1 ? "))" : ")");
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

bool OdbcCursor::queryAnchorTellingFirstPage(std::size_t limit) {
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

bool OdbcCursor::queryFirstPage(std::size_t limit) {
    return readPageTellingHeldRow(select(+1, {}, 0, false, limit), limit);
}

bool OdbcCursor::readPageTellingHeldRow(const SqlText& q, std::size_t limit) {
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

bool OdbcCursor::queryFirstPageOrAnchor(std::size_t limit) {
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

bool OdbcCursor::isHeldRow(const Row& row) const {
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

bool OdbcCursor::read(int direction) {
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

std::unique_ptr<Cursor> OdbcDriver::cursor(const CursorSpec& spec) {
    if (!connection_) {
        rt::setError(rt::error::FileNotOpen);
        return nullptr;
    }
    const TableDeclaration& t = table();
    const auto column = [this](std::size_t f) { return columnSql(f); };
    std::vector<Term> terms;
    const auto fieldTerm = [&](std::size_t f, bool descending) {
        Term term;
        term.sql << columnSql(f);
        term.descending = descending;
        auto e = std::make_shared<Expression>();
        e->kind = Expression::Kind::Field;
        e->field = f;
        e->name = t.fields[f].name;
        term.expression = e;
        return term;
    };
    for (const auto& o : spec.order) {
        const Expression& e = *o.expression;
        Term term;
        term.descending = o.descending;
        term.expression = o.expression;
        if (e.kind == Expression::Kind::Field) {
            term.sql << columnSql(e.field);
        } else if (e.kind == Expression::Kind::Call && e.name == "UPPER" &&
                   e.args[0]->kind == Expression::Kind::Field &&
                   isText(t.fields[e.args[0]->field].kind)) {
            // The columns compare without regard to case already (cp1250_croatian_ci), and a
            // bare column keeps its index usable.
            term.sql << columnSql(e.args[0]->field);
        } else {
            const SqlFragment fragment = toSql(e, column);
            term.sql << fragment.text;
            for (const auto& p : fragment.parameters) {
                term.sql.params.push_back(parameterOfValue(p));
            }
        }
        terms.push_back(std::move(term));
    }
    const std::size_t orderTerms = terms.size();
    // The primary key's fields make every row's place unique, unless the order is already
    // that of a unique key without NULLs (the server then sorts by the key's own index,
    // which a further column would turn into a sort of its own).
    const bool unique = orderIsUniqueKey(spec.order);
    for (std::size_t f : unique ? std::vector<std::size_t>{} : keyFields_) {
        const bool present =
            std::any_of(spec.order.begin(), spec.order.end(), [f](const OrderTerm& o) {
                return o.expression->kind == Expression::Kind::Field && o.expression->field == f;
            });
        if (!present) {
            terms.push_back(fieldTerm(f, false));
        }
    }
    return std::make_unique<OdbcCursor>(*this, std::move(terms), orderTerms, whereOf(spec));
}

SqlText OdbcDriver::whereOf(const CursorSpec& spec) const {
    const auto column = [this](std::size_t f) { return columnSql(f); };
    SqlText where;
    if (spec.filter) {
        const SqlFragment fragment = toSql(*spec.filter, column);
        where << "(" << fragment.text << ")";
        for (const auto& p : fragment.parameters) {
            where.params.push_back(parameterOfValue(p));
        }
    }
    if (!spec.sqlFilter.empty()) {
        where << (where.text.empty() ? "(" : " AND (") << spec.sqlFilter << ")";
    }
    return where;
}

} // namespace

std::unique_ptr<Driver> makeOdbcDriver(DriverContext context) {
    return std::make_unique<OdbcDriver>(std::move(context));
}

} // namespace rt::data
