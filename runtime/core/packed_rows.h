#pragma once

// Rows kept as compactly as their contents allow: each row is a fixed number of texts of any
// length (up to 65,535 bytes each) and a fixed number of other bytes (its tail), packed one
// after the other into large chunks of memory. A long list of records whose texts are mostly
// blank then takes the room of what it holds, not of its fields' capacities.
//
// Rows are read back by index as views into the chunks; a view stays valid until the row is
// replaced or the rows are cleared. Replacing a row packs it anew and leaves the old bytes
// unused until clear(). A copy copies the chunks as they are.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace rt {

class PackedRows {
public:
    PackedRows(std::size_t texts, std::size_t tailBytes);
    PackedRows(const PackedRows& other);
    PackedRows& operator=(const PackedRows& other);
    PackedRows(PackedRows&&) noexcept = default;
    PackedRows& operator=(PackedRows&&) noexcept = default;
    ~PackedRows() = default;

    std::size_t size() const noexcept { return rows_.size(); }
    bool empty() const noexcept { return rows_.empty(); }
    std::size_t texts() const noexcept { return texts_; }
    std::size_t tailBytes() const noexcept { return tailBytes_; }

    // Inserts a row before row `index` (size() appends). Missing texts are empty; a text
    // longer than 65,535 bytes is cut. The tail must hold tailBytes() bytes.
    void insert(std::size_t index, std::span<const std::string_view> texts,
                std::span<const std::byte> tail);
    void replace(std::size_t index, std::span<const std::string_view> texts,
                 std::span<const std::byte> tail);
    void erase(std::size_t index);
    void clear() noexcept;

    // Puts the rows in a new order: row i becomes the row that was row order[i]; `order`
    // holds every index once.
    void reorder(std::span<const std::size_t> order);

    std::string_view text(std::size_t row, std::size_t k) const noexcept;
    // All texts of a row at once; `out` holds texts() views.
    void textsOf(std::size_t row, std::span<std::string_view> out) const noexcept;
    std::span<const std::byte> tail(std::size_t row) const noexcept;

private:
    // Where a row starts: its chunk and its offset in it.
    struct Place {
        std::uint32_t chunk;
        std::uint32_t offset;
    };
    const char* start(std::size_t row) const noexcept {
        return chunks_[rows_[row].chunk].get() + rows_[row].offset;
    }
    Place pack(std::span<const std::string_view> texts, std::span<const std::byte> tail);
    Place allocate(std::size_t bytes);

    std::size_t texts_;
    std::size_t tailBytes_;
    std::vector<Place> rows_;
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::vector<std::size_t> chunkUsed_; // bytes in use in each chunk
    std::size_t lastChunkSize_ = 0;
};

} // namespace rt
