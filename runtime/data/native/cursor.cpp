#include "runtime/data/native/cursor.h"

#include "runtime/core/error.h"
#include "runtime/data/expression.h"
#include "runtime/data/field_access.h"
#include "runtime/data/native/file_driver.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace rt::data::native {

namespace {

// Whether the filter takes a row; a filter that cannot be evaluated leaves error 90.
class RowFilter {
public:
    RowFilter(const TableDeclaration& table, ExpressionPtr filter)
        : table_(table), filter_(std::move(filter)) {}

    bool takes(const NativeRow& row) const {
        return !filter_ || evaluate(*filter_, table_, row.record.data()).truth();
    }

private:
    const TableDeclaration& table_;
    ExpressionPtr filter_;
};

// Runs a read of rows; false, with the error left, when SQLite fails or the filter cannot be
// evaluated.
template <typename Read>
bool readRows(const NativeDriver& driver, Read read) {
    try {
        read();
        return true;
    } catch (const sqlite::SqliteError& error) {
        driver.fail(error);
    } catch (const std::exception& error) {
        rt::setFileSystemError("FILTER", error.what());
    }
    return false;
}

// Where a sequence stands.
enum class Anchor {
    Everything, // next: the first row; previous: the last
    BeforeAll,  // after previous ran past the first row: next gives the first, previous none
    AfterAll,   // after next ran past the last row: previous gives the last, next none
    Value,      // next: first row >= the values; previous: last row <= them
    Position,   // next / previous: the row itself, else the one after / before its place
    AfterRow    // next / previous: the row after / before the one read last
};

// ---- key and record order, read from SQLite ---------------------------------------------

class SqlOrderCursor final : public Cursor {
public:
    SqlOrderCursor(NativeDriver& driver, const CursorSpec& spec)
        : driver_(driver), filter_(driver.table(), spec.filter), key_(spec.key) {}

    bool startAtBeginning() override { return start(Anchor::Everything, {}); }

    bool startAtValue() override {
        NativeRow values = emptyRow(driver_.table());
        copyRecord(driver_.table(), driver_.record(), values.record.data());
        return start(key_ != nullptr ? Anchor::Value : Anchor::Everything, std::move(values));
    }

    bool startAtPosition(const Position& position) override {
        if (!driver_.requireOpen()) {
            return false;
        }
        auto place = driver_.decodePosition(position);
        if (!place) {
            return start(Anchor::Everything, {});
        }
        try {
            // The row's values as they are now; a deleted row's as they were.
            if (auto row = driver_.rowAt(place->rowid)) {
                place = std::move(row);
            }
        } catch (const sqlite::SqliteError& error) {
            driver_.fail(error);
            return false;
        }
        return start(Anchor::Position, std::move(*place));
    }

    bool next() override { return read(true); }
    bool previous() override { return read(false); }

    Position position() const override {
        return lastRead_ ? driver_.encodePosition(*lastRead_) : Position();
    }

private:
    struct Term {
        std::string sql;
        bool descending = false;
        const FieldDeclaration* field = nullptr; // none: the row id
    };

    bool start(Anchor anchor, NativeRow place) {
        if (!driver_.requireOpen()) {
            return false;
        }
        anchor_ = anchor;
        place_ = std::move(place);
        rt::clearError();
        return true;
    }

    // Whether rows can share the values of the order, so that the row id must tell them
    // apart: not in the order of a unique key.
    bool rowidTells() const { return key_ == nullptr || !key_->unique; }

    std::vector<Term> terms(bool withRowid) const {
        std::vector<Term> list;
        if (key_ != nullptr) {
            for (const KeyComponent& component : key_->components) {
                list.push_back({componentTerm(driver_.table(), *key_, component),
                                component.descending, &driver_.table().fields[component.field]});
            }
        }
        if (withRowid) {
            list.push_back({"rowid", false, nullptr});
        }
        return list;
    }

    // The rows after (forward) or before the place, in the order, come in tiers: first those
    // equal to the place in every term (only when the place itself counts), then those equal
    // in all terms but the last and beyond it in the last, and so on up to those beyond the
    // place in the first term. Each tier is one indexed range, read in the order; together
    // they are the rows wanted, in the order.
    static std::vector<std::string> tierConditions(const std::vector<Term>& terms, bool forward,
                                                   bool inclusive) {
        auto parameter = [](std::size_t index) { return "?" + std::to_string(index + 1); };
        auto equalUpTo = [&](std::size_t count) {
            std::string text;
            for (std::size_t j = 0; j < count; ++j) {
                text += (j == 0 ? "" : " AND ") + terms[j].sql + " = " + parameter(j);
            }
            return text;
        };
        std::vector<std::string> tiers;
        if (terms.empty()) {
            tiers.emplace_back();
            return tiers;
        }
        if (inclusive) {
            tiers.push_back(equalUpTo(terms.size()));
        }
        for (std::size_t i = terms.size(); i-- > 0;) {
            const char* op = terms[i].descending == forward ? " < " : " > ";
            const std::string equal = equalUpTo(i);
            tiers.push_back(equal + (equal.empty() ? "" : " AND ") + terms[i].sql + op +
                            parameter(i));
        }
        return tiers;
    }

    std::string query(bool forward, const std::string& where) const {
        std::string sql = "SELECT " + driver_.selectList() + " FROM " + driver_.quotedTable();
        if (!where.empty()) {
            sql += " WHERE " + where;
        }
        sql += " ORDER BY ";
        const auto all = terms(true);
        for (std::size_t i = 0; i < all.size(); ++i) {
            sql += (i == 0 ? "" : ", ") + all[i].sql +
                   (all[i].descending == forward ? " DESC" : " ASC");
        }
        return sql;
    }

    // The first row of the statement that the filter takes, made the current row.
    bool readFirstTaken(sqlite::Statement& statement, const std::vector<Term>& list) {
        StatementUse use(statement);
        const auto parameters = static_cast<std::size_t>(statement.parameterCount());
        for (std::size_t i = 0; i < list.size() && i < parameters; ++i) {
            const int parameter = static_cast<int>(i + 1);
            if (list[i].field == nullptr) {
                statement.bindInteger(parameter, place_.rowid);
            } else {
                bindField(statement, parameter, *list[i].field, place_.record.data());
            }
        }
        while (statement.step()) {
            NativeRow row;
            readRow(statement, driver_.table(), driver_.schema(), row);
            if (!filter_.takes(row)) {
                continue;
            }
            place_ = row;
            lastRead_ = row;
            anchor_ = Anchor::AfterRow;
            driver_.accept(std::move(row));
            return true;
        }
        return false;
    }

    bool read(bool forward) {
        if (!driver_.requireOpen()) {
            return false;
        }
        if ((forward && anchor_ == Anchor::AfterAll) ||
            (!forward && anchor_ == Anchor::BeforeAll)) {
            rt::setError(rt::error::RecordNotAvailable);
            return false;
        }
        std::vector<Term> list;
        bool inclusive = false;
        switch (anchor_) {
        case Anchor::Value:
            list = terms(false);
            inclusive = true;
            break;
        case Anchor::Position:
            list = terms(rowidTells());
            inclusive = true;
            break;
        case Anchor::AfterRow:
            list = terms(rowidTells());
            break;
        default:
            break;
        }
        bool found = false;
        const bool read = readRows(driver_, [&] {
            for (const std::string& where : tierConditions(list, forward, inclusive)) {
                if (readFirstTaken(driver_.connection().statement(query(forward, where)), list)) {
                    found = true;
                    return;
                }
            }
        });
        if (!read) {
            return false;
        }
        if (found) {
            rt::clearError();
            return true;
        }
        anchor_ = forward ? Anchor::AfterAll : Anchor::BeforeAll;
        rt::setError(rt::error::RecordNotAvailable);
        return false;
    }

    NativeDriver& driver_;
    RowFilter filter_;
    const KeyDeclaration* key_;
    Anchor anchor_ = Anchor::Everything;
    NativeRow place_;
    std::optional<NativeRow> lastRead_;
};

// ---- order expressions, evaluated in memory ------------------------------------------------

class MemoryOrderCursor final : public Cursor {
public:
    MemoryOrderCursor(NativeDriver& driver, const CursorSpec& spec)
        : driver_(driver), filter_(driver.table(), spec.filter), order_(spec.order) {}

    bool startAtBeginning() override {
        if (!load()) {
            return false;
        }
        lower_ = 0;
        upper_ = static_cast<std::ptrdiff_t>(entries_.size()) - 1;
        return true;
    }

    bool startAtValue() override {
        if (!load()) {
            return false;
        }
        const auto values = orderValues(driver_.record());
        lower_ = static_cast<std::ptrdiff_t>(entries_.size());
        upper_ = -1;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const int order = compare(entries_[i].values, values);
            if (order >= 0 && lower_ == static_cast<std::ptrdiff_t>(entries_.size())) {
                lower_ = static_cast<std::ptrdiff_t>(i);
            }
            if (order <= 0) {
                upper_ = static_cast<std::ptrdiff_t>(i);
            }
        }
        return true;
    }

    bool startAtPosition(const Position& position) override {
        const auto place = driver_.decodePosition(position);
        if (!load()) {
            return false;
        }
        if (!place) {
            return startAtBeginning();
        }
        const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.row.rowid == place->rowid;
        });
        if (found != entries_.end()) {
            lower_ = upper_ = found - entries_.begin();
            return true;
        }
        // Gone: its place by the values it had.
        const Entry probe{*place, orderValues(place->record.data())};
        const auto after =
            std::upper_bound(entries_.begin(), entries_.end(), probe,
                             [this](const Entry& a, const Entry& b) { return less(a, b); });
        lower_ = after - entries_.begin();
        upper_ = lower_ - 1;
        return true;
    }

    bool next() override {
        if (!driver_.requireOpen()) {
            return false;
        }
        if (lower_ >= static_cast<std::ptrdiff_t>(entries_.size())) {
            upper_ = static_cast<std::ptrdiff_t>(entries_.size()) - 1;
            lower_ = static_cast<std::ptrdiff_t>(entries_.size());
            rt::setError(rt::error::RecordNotAvailable);
            return false;
        }
        return take(lower_);
    }

    bool previous() override {
        if (!driver_.requireOpen()) {
            return false;
        }
        if (upper_ < 0) {
            lower_ = 0;
            upper_ = -1;
            rt::setError(rt::error::RecordNotAvailable);
            return false;
        }
        return take(upper_);
    }

    Position position() const override {
        return lastRead_ ? driver_.encodePosition(*lastRead_) : Position();
    }

private:
    struct Entry {
        NativeRow row;
        std::vector<Value> values;
    };

    std::vector<Value> orderValues(const std::byte* record) const {
        std::vector<Value> values;
        values.reserve(order_.size());
        for (const OrderTerm& term : order_) {
            values.push_back(evaluate(*term.expression, driver_.table(), record));
        }
        return values;
    }

    int compare(const std::vector<Value>& a, const std::vector<Value>& b) const {
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const int order = compareValues(a[i], b[i]);
            if (order != 0) {
                return order_[i].descending ? -order : order;
            }
        }
        return 0;
    }

    bool less(const Entry& a, const Entry& b) const {
        const int order = compare(a.values, b.values);
        return order != 0 ? order < 0 : a.row.rowid < b.row.rowid;
    }

    bool load() {
        if (!driver_.requireOpen()) {
            return false;
        }
        entries_.clear();
        const bool read = readRows(driver_, [&] {
            StatementUse statement(driver_.connection().statement("SELECT " + driver_.selectList() +
                                                                  " FROM " + driver_.quotedTable() +
                                                                  " ORDER BY rowid"));
            while (statement->step()) {
                Entry entry;
                readRow(*statement, driver_.table(), driver_.schema(), entry.row);
                if (!filter_.takes(entry.row)) {
                    continue;
                }
                entry.values = orderValues(entry.row.record.data());
                entries_.push_back(std::move(entry));
            }
        });
        if (!read) {
            return false;
        }
        std::stable_sort(entries_.begin(), entries_.end(),
                         [this](const Entry& a, const Entry& b) { return less(a, b); });
        rt::clearError();
        return true;
    }

    bool take(std::ptrdiff_t index) {
        const Entry& entry = entries_[static_cast<std::size_t>(index)];
        lastRead_ = entry.row;
        lower_ = index + 1;
        upper_ = index - 1;
        driver_.accept(entry.row);
        rt::clearError();
        return true;
    }

    NativeDriver& driver_;
    RowFilter filter_;
    std::vector<OrderTerm> order_;
    std::vector<Entry> entries_;
    std::ptrdiff_t lower_ = 0;  // next() reads this entry
    std::ptrdiff_t upper_ = -1; // previous() reads this entry
    std::optional<NativeRow> lastRead_;
};

} // namespace

std::unique_ptr<Cursor> makeNativeCursor(NativeDriver& driver, const CursorSpec& spec) {
    if (spec.key != nullptr || spec.order.empty()) {
        return std::make_unique<SqlOrderCursor>(driver, spec);
    }
    return std::make_unique<MemoryOrderCursor>(driver, spec);
}

} // namespace rt::data::native
