#pragma once

// A queue of records whose rows are kept packed (runtime/core/packed_rows.h): the same buffer,
// add(), get(), put(), remove() and free() as rt::Queue (runtime/core/queue.h), for long lists
// of wide records whose texts are mostly blank. A row takes the room of its texts without
// their trailing blanks; get() gives back exactly the record that was added.
//
// A record type takes part through a specialisation of PackedLayout<Record>:
//
//   static constexpr std::size_t texts;     // its text fields, in a fixed order
//   static constexpr std::size_t tailBytes; // the bytes of its other fields
//   // Text k of the record without trailing blanks, and its other fields as bytes.
//   static void pack(const Record&, std::span<std::string_view, texts>, std::span<std::byte>);
//   // Sets the record from texts (padded or cut to the fields) and tail bytes.
//   static void unpack(Record&, std::span<const std::string_view, texts>,
//                      std::span<const std::byte>);
//   static std::size_t capacity(std::size_t k); // bytes that text field k holds

#include "runtime/core/error.h"
#include "runtime/core/packed_rows.h"
#include "runtime/core/text.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace rt {

template <class Record>
struct PackedLayout;

template <class Record>
class PackedQueue {
public:
    using Layout = PackedLayout<Record>;

    PackedQueue() : rows_(Layout::texts, Layout::tailBytes) {
        std::array<std::string_view, Layout::texts> texts;
        Layout::pack(Record{}, texts, blankTail_);
    }

    Record& buffer() noexcept { return buffer_; }
    const Record& buffer() const noexcept { return buffer_; }
    void clearBuffer() { buffer_ = Record{}; }

    std::size_t records() const noexcept { return rows_.size(); }
    bool empty() const noexcept { return rows_.empty(); }
    // Position of the current row: the one last added, read or written; 0 for none.
    std::size_t pointer() const noexcept { return pointer_; }

    // Appends the buffer; it becomes the current row.
    void add() { insertAt(rows_.size()); }
    // Inserts the buffer at `position` (1 = first; 0 counts as 1, past the end appends).
    void add(std::size_t position) {
        insertAt(std::min(position == 0 ? 0 : position - 1, rows_.size()));
    }

    // Appends a row whose text fields are `texts` (in the layout's order, each cut to its
    // field; missing ones blank) and whose other fields are those of a cleared record,
    // without going through the buffer, which stays as it is. It becomes the current row.
    void addTexts(std::span<const std::string_view> texts) {
        std::array<std::string_view, Layout::texts> cut{};
        for (std::size_t k = 0; k < cut.size() && k < texts.size(); ++k) {
            const std::string_view text = texts[k];
            cut[k] = clip(text.substr(0, std::min(text.size(), Layout::capacity(k))));
        }
        rows_.insert(rows_.size(), cut, blankTail_);
        pointer_ = rows_.size();
        clearError();
    }

    // Copies row `position` into the buffer and makes it current; no such row: false, 33.
    bool get(std::size_t position) {
        if (position == 0 || position > rows_.size()) {
            setError(error::RecordNotAvailable);
            return false;
        }
        buffer_ = row(position);
        pointer_ = position;
        clearError();
        return true;
    }

    // Writes the buffer over the current row. No current row: false, error 33.
    bool put() {
        if (!hasCurrentRow()) {
            setError(error::RecordNotAvailable);
            return false;
        }
        std::array<std::string_view, Layout::texts> texts;
        std::array<std::byte, Layout::tailBytes> tail{};
        Layout::pack(buffer_, texts, tail);
        rows_.replace(pointer_ - 1, texts, tail);
        clearError();
        return true;
    }

    // Removes the current row; afterwards there is none. No current row: false, error 33.
    bool remove() {
        if (!hasCurrentRow()) {
            setError(error::RecordNotAvailable);
            return false;
        }
        rows_.erase(pointer_ - 1);
        pointer_ = 0;
        clearError();
        return true;
    }

    // Removes every row; the buffer keeps its contents.
    void free() noexcept {
        rows_.clear();
        pointer_ = 0;
    }

    // Row `position` (1 = first) as a record, without touching the buffer.
    Record row(std::size_t position) const {
        std::array<std::string_view, Layout::texts> texts;
        rows_.textsOf(position - 1, texts);
        Record record;
        Layout::unpack(record, texts, rows_.tail(position - 1));
        return record;
    }
    // Text field k of row `position` without its trailing blanks; valid until the rows change.
    std::string_view text(std::size_t position, std::size_t k) const noexcept {
        return rows_.text(position - 1, k);
    }
    // The rows themselves, packed.
    const PackedRows& packed() const noexcept { return rows_; }

private:
    bool hasCurrentRow() const noexcept { return pointer_ != 0 && pointer_ <= rows_.size(); }

    void insertAt(std::size_t index) {
        std::array<std::string_view, Layout::texts> texts;
        std::array<std::byte, Layout::tailBytes> tail{};
        Layout::pack(buffer_, texts, tail);
        rows_.insert(index, texts, tail);
        pointer_ = index + 1;
        clearError();
    }

    PackedRows rows_;
    Record buffer_{};
    std::array<std::byte, Layout::tailBytes> blankTail_{};
    std::size_t pointer_ = 0;
};

} // namespace rt
