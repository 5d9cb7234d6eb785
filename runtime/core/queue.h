#pragma once

// An in-memory queue of records, kept in order: the list that windows fill, sort, search
// and show. Like the system's queues it has a buffer of its own: `buffer()` is the record
// being built or read, `add()` appends a copy of it, `get(n)` copies row n into it, and
// `put()` writes it back over the current row. Positions count from 1; `pointer()` is the
// position of the current row (0 when there is none).
//
// Operations that can fail leave the calling thread's error state: 0 on success, 33
// "Record Not Available" when no row is at the position asked for (or no current row),
// 35 "Record Not Found" when no row matches a key.
//
// Orders and keys are lists of fields. A field is anything std::invoke can apply to a
// record, usually a pointer to member (`&Row::surname`) or a lambda; wrap it in
// `descending()` to reverse its order. Text fields (anything that converts to
// std::string_view) compare in Croatian order with case respected (see
// croatian_collation.h); other fields by their own ordering.

#include "runtime/core/croatian_collation.h"
#include "runtime/core/error.h"

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace rt {

// A field of an order with its direction.
template <class Projection>
struct SortField {
    Projection field;
    bool descending = false;
};

template <class Projection>
SortField<Projection> ascending(Projection field) {
    return {std::move(field), false};
}

template <class Projection>
SortField<Projection> descending(Projection field) {
    return {std::move(field), true};
}

// Negative, 0 or positive as `a` orders before, with or after `b`.
template <class Value>
int compareFieldValues(const Value& a, const Value& b) {
    if constexpr (std::is_convertible_v<const Value&, std::string_view>) {
        return compareCroatian(std::string_view(a), std::string_view(b), false);
    } else if constexpr (std::three_way_comparable<Value>) {
        const auto order = a <=> b;
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    } else {
        return a < b ? -1 : (b < a ? 1 : 0);
    }
}

namespace detail {

template <class T>
struct IsSortField : std::false_type {};
template <class Projection>
struct IsSortField<SortField<Projection>> : std::true_type {};

template <class Record, class Field>
int compareByField(const Field& field, const Record& a, const Record& b) {
    if constexpr (IsSortField<Field>::value) {
        const int order = compareByField(field.field, a, b);
        return field.descending ? -order : order;
    } else {
        return compareFieldValues(std::invoke(field, a), std::invoke(field, b));
    }
}

template <class Record, class... Fields>
int compareByFields(const Record& a, const Record& b, const Fields&... fields) {
    int order = 0;
    // Stops at the first field that tells the records apart.
    ((order = order != 0 ? order : compareByField(fields, a, b)), ...);
    return order;
}

} // namespace detail

template <class Record>
class Queue {
public:
    using value_type = Record;
    using const_iterator = typename std::vector<Record>::const_iterator;

    // The record being built or read.
    Record& buffer() noexcept { return buffer_; }
    const Record& buffer() const noexcept { return buffer_; }

    // Resets the buffer to a default (cleared) record.
    void clearBuffer() { buffer_ = Record{}; }

    std::size_t records() const noexcept { return rows_.size(); }
    bool empty() const noexcept { return rows_.empty(); }

    // Position of the current row: the one last added, read or written; 0 for none.
    std::size_t pointer() const noexcept { return pointer_; }

    // Appends a copy of the buffer; it becomes the current row.
    void add() { insertAt(rows_.size()); }

    // Inserts a copy of the buffer at `position` (1 = first). A position past the end
    // appends; 0 counts as 1.
    void add(std::size_t position) {
        insertAt(std::min(position == 0 ? 0 : position - 1, rows_.size()));
    }

    // Inserts a copy of the buffer in the order of `fields`, after every row that orders
    // equal to it, so rows added in this way keep the order in which they came.
    template <class... Fields>
    requires(sizeof...(Fields) > 0) void addSorted(const Fields&... fields) {
        addSortedBy([&](const Record& a, const Record& b) {
            return detail::compareByFields(a, b, fields...) < 0;
        });
    }

    // Inserts a copy of the buffer after the last row that `less` does not put after it.
    template <class Less>
    void addSortedBy(Less less) {
        const auto place = std::upper_bound(rows_.begin(), rows_.end(), buffer_, less);
        insertAt(static_cast<std::size_t>(place - rows_.begin()));
    }

    // Copies row `position` into the buffer and makes it current. No such row: false,
    // error 33, buffer and current row unchanged.
    bool get(std::size_t position) {
        if (position == 0 || position > rows_.size()) {
            setError(error::RecordNotAvailable);
            return false;
        }
        buffer_ = rows_[position - 1];
        pointer_ = position;
        clearError();
        return true;
    }

    // Copies the first row whose `fields` all equal the buffer's into the buffer and makes
    // it current. No such row: false, error 35, buffer and current row unchanged.
    template <class... Fields>
    requires(sizeof...(Fields) > 0) bool getByKey(const Fields&... fields) {
        const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const Record& row) {
            return detail::compareByFields(row, buffer_, fields...) == 0;
        });
        if (found == rows_.end()) {
            setError(error::RecordNotFound);
            return false;
        }
        pointer_ = static_cast<std::size_t>(found - rows_.begin()) + 1;
        buffer_ = *found;
        clearError();
        return true;
    }

    // Writes the buffer over the current row. No current row: false, error 33.
    bool put() {
        if (!hasCurrentRow()) {
            setError(error::RecordNotAvailable);
            return false;
        }
        rows_[pointer_ - 1] = buffer_;
        clearError();
        return true;
    }

    // Removes the current row; afterwards there is no current row. The buffer keeps its
    // contents. No current row: false, error 33.
    bool remove() {
        if (!hasCurrentRow()) {
            setError(error::RecordNotAvailable);
            return false;
        }
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(pointer_ - 1));
        pointer_ = 0;
        clearError();
        return true;
    }

    // Removes every row; the buffer keeps its contents.
    void free() noexcept {
        rows_.clear();
        pointer_ = 0;
    }

    // Sorts the rows by `fields` in turn (ascending unless wrapped in descending()). Rows
    // that order equal keep their order. Afterwards there is no current row.
    template <class... Fields>
    requires(sizeof...(Fields) > 0) void sort(const Fields&... fields) {
        sortBy([&](const Record& a, const Record& b) {
            return detail::compareByFields(a, b, fields...) < 0;
        });
    }

    // Sorts the rows by a strict weak order, keeping the order of equal rows.
    template <class Less>
    void sortBy(Less less) {
        std::stable_sort(rows_.begin(), rows_.end(), less);
        pointer_ = 0;
    }

    // Row `position` (1 = first) without touching the buffer; the position must exist.
    const Record& row(std::size_t position) const { return rows_.at(position - 1); }

    const_iterator begin() const noexcept { return rows_.begin(); }
    const_iterator end() const noexcept { return rows_.end(); }

    friend bool operator==(const Queue&, const Queue&) = default;

private:
    bool hasCurrentRow() const noexcept { return pointer_ != 0 && pointer_ <= rows_.size(); }

    void insertAt(std::size_t index) {
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), buffer_);
        pointer_ = index + 1;
        clearError();
    }

    std::vector<Record> rows_;
    Record buffer_{};
    std::size_t pointer_ = 0;
};

} // namespace rt
