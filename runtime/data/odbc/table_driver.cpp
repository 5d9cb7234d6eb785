// The ODBC table driver: opening, keyed reads, the cursor over a table, transactions and the SQL
// property.
#include "runtime/data/odbc/table_driver.h"

#include "runtime/core/error.h"
#include "runtime/data/field_access.h"
#include "runtime/data/odbc/keyset_cursor.h"
#include "runtime/data/odbc/parameters.h"
#include "runtime/data/odbc/position.h"
#include "runtime/data/odbc/result_cursor.h"
#include "runtime/data/sql_literal.h"
#include "runtime/data/sql_schema.h"
#include "runtime/data/table.h"

#include <algorithm>
#include <utility>

namespace rt::data::odbc {

// Only fields with count 1 become columns. columns_ maps each select-list position to its field.
// widths_ gives each column a bound width: text capacity+1, decimal 40, anything else 24. Without
// a primary key, every column counts as a key field.
TableDriver::TableDriver(DriverContext context) : Driver(std::move(context)) {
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

bool TableDriver::open(int mode) {
    (void)mode;
    // The table must exist with every declared column. The probe runs on the thread's one
    // connection for the owner, which a lost connection makes anew in place (once in a turn
    // of the user when the server cannot be reached).
    rt::clearError();
    connection_ = odbc::threadConnection(owner());
    if (!connection_ || !connection_->usable()) {
        // The server cannot be reached, or refused the connection (a database it does not
        // have): no table is missing.
        connection_.reset();
        return false;
    }
    // WHERE 1=0 returns no row, yet it fails if the table or any selected column is missing.
    Statement* s = prepared("SELECT " + selectList_ + " FROM " + tableSql_ + " WHERE 1=0");
    bool probed = s != nullptr && s->execute({});
    // The retry happens only outside a transaction, on a connection no longer alive that renew
    // managed to make anew.
    if (!probed && !connection_->inTransaction() && !connection_->alive() && connection_->renew()) {
        // One that the server dropped may fail a call without saying why.
        rt::clearError();
        s = prepared("SELECT " + selectList_ + " FROM " + tableSql_ + " WHERE 1=0");
        probed = s != nullptr && s->execute({});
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
        // The cached statements belong to the connection being dropped, so they go with it.
        statements_.clear();
        connection_.reset();
        return false;
    }
    // Closing the probe's cursor lets the cached statement run again. There is no current row yet.
    s->closeCursor();
    image_.reset();
    return true;
}

bool TableDriver::close() {
    statements_.clear();
    connection_.reset();
    image_.reset();
    return true;
}

bool TableDriver::create() {
    auto connection = odbc::threadConnection(owner());
    if (!connection) {
        return false;
    }
    return connection->execute(
        sqlCreateTable(table(), name().empty() ? table().sqlTableName() : name()));
}

// Deletes every row through the cached prepared statement. The current row image goes, since its
// row no longer exists.
bool TableDriver::empty() {
    image_.reset();
    Statement* s = prepared("DELETE FROM " + tableSql_);
    return s != nullptr && s->execute({});
}

std::optional<std::int64_t> TableDriver::count(const CursorSpec& spec) {
    if (!connection_) {
        rt::setError(rt::error::FileNotOpen);
        return std::nullopt;
    }
    return countOf(whereOf(spec));
}

// Uses a statement of its own, freed on return, not the cache. A NULL or missing count reads as 0.
std::optional<std::int64_t> TableDriver::countOf(const SqlText& where) {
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

// Builds a query that picks the first row, in key order, whose key fields equal the record's
// values. The ORDER BY also runs through keyFields_ so that ties fall in a fixed order. Returns
// false with the error set when nothing matches or the query fails.
bool TableDriver::get(const KeyDeclaration& key) {
    SqlText q;
    q << "SELECT " << selectList_ << " FROM " << tableSql_ << " WHERE ";
    for (std::size_t i = 0; i < key.components.size(); ++i) {
        const std::size_t f = key.components[i].field;
        const FieldDeclaration& fd = table().fields[f];
        q << (i == 0 ? "" : " AND ");
        // A zero value of such a field matches with IS NULL. Any other value is compared against
        // the bare column rather than the IFNULL form of columnSql.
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

// The position must decode to exactly one value per key field, otherwise the record counts as not
// found.
bool TableDriver::reget(const Position& position) {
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

// Returns MAX(field) over the rows whose `among` fields equal the record's values, capped at
// atMost when one is given. No matching row yields 0 (MAX gives NULL), not nullopt. It runs on
// threadLatestConnection, not on connection_.
std::optional<std::int64_t> TableDriver::latestHighest(std::size_t field,
                                                       const std::vector<std::size_t>& among,
                                                       std::optional<std::int64_t> atMost) {
    SqlText q;
    q << "SELECT MAX(" << columnSql(field) << ") FROM " << tableSql_;
    const char* joint = " WHERE ";
    for (const std::size_t f : among) {
        q << joint << columnSql(f) << " = ";
        q.value(fieldValue(table(), f, record()));
        joint = " AND ";
    }
    if (atMost) {
        q << joint << columnSql(field) << " <= ";
        q.value(Value(*atMost));
    }
    if (const auto highest = latestValue(q)) {
        return highest;
    }
    // A connection that the server dropped may fail every later call without saying why: it
    // is made anew in place, on the terms of the once-a-turn connect, and asked once more.
    const auto connection = odbc::threadLatestConnection(owner());
    // A connection that is still alive failed for a real reason, so the query is not repeated.
    if (!connection || connection->alive() || !connection->renew()) {
        return std::nullopt;
    }
    return latestValue(q);
}

std::optional<std::int64_t> TableDriver::latestValue(const SqlText& q) {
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

// Without a current row image, the position is empty. The row's key values are filled into
// positionKey_, then encoded with no order values.
Position TableDriver::position() const {
    if (!image_) {
        return {};
    }
    // Asked for every row of a list's page: the key's values go into storage kept for it.
    static const std::vector<Value> noOrder;
    keyValuesOf(*image_, positionKey_);
    return encodePosition(positionKey_, noOrder);
}

bool TableDriver::begin(std::chrono::milliseconds lockTimeout) {
    return connection_ && connection_->begin(lockTimeout);
}

// Runs the text directly, without preparing it. The returned cursor owns the statement, and the
// row image is dropped because the result's rows will replace the record.
std::unique_ptr<Cursor> TableDriver::sql(std::string_view statement) {
    if (!connection_) {
        rt::setError(rt::error::FileNotOpen);
        return nullptr;
    }
    auto s = std::make_unique<Statement>(connection_);
    if (!s->executeDirect(statement)) {
        return nullptr;
    }
    image_.reset();
    return std::make_unique<ResultCursor>(*this, std::move(s));
}

std::unique_ptr<Cursor> TableDriver::sql(std::string_view statement,
                                         const std::vector<Value>& parameters) {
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
    return std::make_unique<ResultCursor>(*this, std::move(s));
}

// Every set is converted first, then all of them are handed to executeEach on the single cached
// prepared statement.
bool TableDriver::sqlEach(std::string_view statement, const std::vector<std::vector<Value>>& sets) {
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

// A nullWhenZero field reads as IFNULL(column,0), so NULL sorts and compares as zero.
std::string TableDriver::columnSql(std::size_t field) const {
    const FieldDeclaration& f = table().fields[field];
    const std::string c = sqlIdentifier(f.column);
    return f.nullWhenZero ? "IFNULL(" + c + ",0)" : c;
}

// Caches prepared statements by their text. Column widths are set only when a text is first
// prepared, so a text should always be asked for with the same selectsRow and tail. tail appends a
// column of tailWidth.
Statement* TableDriver::prepared(const std::string& sql, bool selectsRow, bool tail) {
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

// Appends every row of the query to rows, or prepends each row when atFront is set, which reverses
// the order they came in. Rows taken from spare keep their string allocations, and the one left
// unused at the end goes back to spare. Returns false only on failure.
bool TableDriver::selectRows(const SqlText& q, std::deque<Row>& rows, bool atFront,
                             std::vector<Row>* spare, bool tail) {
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

int TableDriver::selectOne(const SqlText& q, Row& row) {
    // Widths apply only when the query selects exactly the driver's column list. rfind at position
    // 0 tests for that prefix.
    const bool wholeRow = q.text.rfind("SELECT " + selectList_ + " ", 0) == 0;
    Statement* s = prepared(q.text, wholeRow);
    if (s == nullptr || !s->execute(q.params)) {
        return -1;
    }
    bool failed = false;
    const bool got = s->fetch(row, failed);
    s->closeCursor();
    // -1 means failure, with the error already set. 0 means no row, and 1 means row holds one.
    return failed ? -1 : (got ? 1 : 0);
}

// key holds values in keyFields_ order, compared through columnSql.
int TableDriver::rowByKey(const std::vector<Value>& key, Row& row) {
    SqlText q;
    q << "SELECT " << selectList_ << " FROM " << tableSql_ << " WHERE ";
    for (std::size_t i = 0; i < keyFields_.size(); ++i) {
        q << (i == 0 ? "" : " AND ") << columnSql(keyFields_[i]) << " = ";
        q.value(key[i]);
    }
    q << " LIMIT 1";
    return selectOne(q, row);
}

// Row position i fills field columns_[i], and a NULL clears it. The row is kept as image_ for
// position().
void TableDriver::acceptRow(const Row& row) {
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

// Result columns map by field index, not through columns_. A field past the row's end, with a
// NULL, or repeated is cleared. With no image, position() is empty.
void TableDriver::acceptResultRow(const Row& row) {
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

// True when some unique key has the same fields, in the same order and directions, and none of its
// fields is nullWhenZero. UPPER(field) counts as the field.
bool TableDriver::orderIsUniqueKey(const std::vector<OrderTerm>& order) const {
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
                   order[i].descending == k.components[i].descending && !t.fields[*f].nullWhenZero;
        }
        if (same) {
            return true;
        }
    }
    return false;
}

// Each order term carries its SQL and its expression. The primary-key fields missing from the
// order are appended. Ordering by name on a table keyed by id gives terms [name, id] with
// orderTerms 1, which tells the keyset cursor how many terms came from spec.
std::unique_ptr<Cursor> TableDriver::cursor(const CursorSpec& spec) {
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
    // Only bare field expressions in the order count as present, so UPPER(id) still gets id
    // appended.
    for (std::size_t f : unique ? std::vector<std::size_t>{} : keyFields_) {
        const bool present =
            std::any_of(spec.order.begin(), spec.order.end(), [f](const OrderTerm& o) {
                return o.expression->kind == Expression::Kind::Field && o.expression->field == f;
            });
        if (!present) {
            terms.push_back(fieldTerm(f, false));
        }
    }
    return std::make_unique<KeysetCursor>(*this, std::move(terms), orderTerms, whereOf(spec));
}

// The filter expression goes in with its parameters. The raw SQL filter follows, with AND and each
// part in parentheses: both present give "(f) AND (s)".
SqlText TableDriver::whereOf(const CursorSpec& spec) const {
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

} // namespace rt::data::odbc

namespace rt::data {

// Every ODBC table goes through a TableDriver.
std::unique_ptr<Driver> makeOdbcDriver(DriverContext context) {
    return std::make_unique<odbc::TableDriver>(std::move(context));
}

} // namespace rt::data
