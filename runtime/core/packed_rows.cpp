/*
 * Stores rows of variable size in large append-only chunks and keeps rows_ as a list of (chunk,
 * offset) places. Inserting, erasing and reordering therefore move only places, never row bytes.
 * pack() writes each new row at the end of the last chunk, and textsOf(), text() and tail() read a
 * row back through its place. Bytes of erased or replaced rows stay in their chunk until clear()
 * drops every chunk.
 */
#include "runtime/core/packed_rows.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace rt {

namespace {

// A row: the tail, one 16-bit length per text, then the texts' bytes.
using Length = std::uint16_t;
constexpr std::size_t longestText = std::numeric_limits<Length>::max();
// Chunks are at least 1 MiB; a row larger than that gets a chunk of exactly its own size.
constexpr std::size_t chunkBytes = std::size_t{1} << 20;

Length lengthAt(const char* lengths, std::size_t k) noexcept {
    Length length = 0;
    // Lengths sit at any byte offset, so they are copied rather than read through a Length
    // pointer.
    std::memcpy(&length, lengths + k * sizeof(Length), sizeof(Length));
    return length;
}

} // namespace

PackedRows::PackedRows(std::size_t texts, std::size_t tailBytes)
    : texts_(texts), tailBytes_(tailBytes) {}

PackedRows::PackedRows(const PackedRows& other) : PackedRows(other.texts_, other.tailBytes_) {
    *this = other;
}

PackedRows& PackedRows::operator=(const PackedRows& other) {
    if (this == &other) {
        return *this;
    }
    std::vector<std::unique_ptr<char[]>> chunks;
    chunks.reserve(other.chunks_.size());
    for (std::size_t c = 0; c < other.chunks_.size(); ++c) {
        const std::size_t used = other.chunkUsed_[c];
        // Each copied chunk is only as large as its used bytes, with at least one byte.
        chunks.push_back(std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(used, 1)));
        if (used > 0) {
            std::memcpy(chunks.back().get(), other.chunks_[c].get(), used);
        }
    }
    texts_ = other.texts_;
    tailBytes_ = other.tailBytes_;
    rows_ = other.rows_;
    chunks_ = std::move(chunks);
    chunkUsed_ = other.chunkUsed_;
    // The copied chunks are full: the next row starts a chunk of its own.
    lastChunkSize_ = chunkUsed_.empty() ? 0 : chunkUsed_.back();
    return *this;
}

void PackedRows::insert(std::size_t index, std::span<const std::string_view> texts,
                        std::span<const std::byte> tail) {
    const Place row = pack(texts, tail);
    // An index past the end appends the row.
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(std::min(index, rows_.size())), row);
}

void PackedRows::replace(std::size_t index, std::span<const std::string_view> texts,
                         std::span<const std::byte> tail) {
    // at() throws std::out_of_range for a bad index; the old row's bytes stay in their chunk.
    rows_.at(index) = pack(texts, tail);
}

void PackedRows::erase(std::size_t index) {
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
}

void PackedRows::clear() noexcept {
    rows_.clear();
    chunks_.clear();
    chunkUsed_.clear();
    lastChunkSize_ = 0;
}

void PackedRows::reorder(std::span<const std::size_t> order) {
    std::vector<Place> rows;
    rows.reserve(order.size());
    for (const std::size_t i : order) {
        // The new row count is order.size(). An index named twice gives two places sharing the
        // same bytes.
        rows.push_back(rows_.at(i));
    }
    rows_ = std::move(rows);
}

void PackedRows::textsOf(std::size_t row, std::span<std::string_view> out) const noexcept {
    const char* lengths = start(row) + tailBytes_;
    const char* text = lengths + texts_ * sizeof(Length);
    for (std::size_t k = 0; k < texts_ && k < out.size(); ++k) {
        const Length length = lengthAt(lengths, k);
        out[k] = std::string_view(text, length);
        text += length;
    }
}

std::string_view PackedRows::text(std::size_t row, std::size_t k) const noexcept {
    const char* lengths = start(row) + tailBytes_;
    std::size_t offset = texts_ * sizeof(Length);
    for (std::size_t i = 0; i < k; ++i) {
        // Text k starts after the lengths and the bytes of texts 0 to k-1. With three texts of
        // lengths 3, 5 and 2, text 2 starts 6 + 3 + 5 = 14 bytes past the lengths.
        offset += lengthAt(lengths, i);
    }
    return {lengths + offset, lengthAt(lengths, k)};
}

std::span<const std::byte> PackedRows::tail(std::size_t row) const noexcept {
    return {reinterpret_cast<const std::byte*>(start(row)), tailBytes_};
}

PackedRows::Place PackedRows::pack(std::span<const std::string_view> texts,
                                   std::span<const std::byte> tail) {
    // With 4 tail bytes and the two texts "AB" and "", a row takes 4 + 2*2 + 2 = 10 bytes. Each
    // text counts at most 65535 bytes, matching the cut below.
    std::size_t bytes = tailBytes_ + texts_ * sizeof(Length);
    for (std::size_t k = 0; k < texts_ && k < texts.size(); ++k) {
        bytes += std::min(texts[k].size(), longestText);
    }
    const Place place = allocate(bytes);
    char* row = chunks_[place.chunk].get() + place.offset;
    // Zeroing first leaves the rest of the tail zero when fewer tail bytes are given.
    std::memset(row, 0, tailBytes_);
    if (!tail.empty()) {
        std::memcpy(row, tail.data(), std::min(tail.size(), tailBytes_));
    }
    char* lengths = row + tailBytes_;
    char* out = lengths + texts_ * sizeof(Length);
    for (std::size_t k = 0; k < texts_; ++k) {
        const std::string_view text =
            k < texts.size() ? texts[k].substr(0, longestText) : std::string_view{};
        const auto length = static_cast<Length>(text.size());
        std::memcpy(lengths + k * sizeof(Length), &length, sizeof(Length));
        if (!text.empty()) {
            std::memcpy(out, text.data(), text.size());
            out += text.size();
        }
    }
    return place;
}

PackedRows::Place PackedRows::allocate(std::size_t bytes) {
    // A new chunk opens when there is none or when the last one has fewer free bytes than the row
    // needs. Free bytes left in earlier chunks are never reused.
    if (chunks_.empty() || lastChunkSize_ - chunkUsed_.back() < bytes) {
        lastChunkSize_ = std::max(bytes, chunkBytes);
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(lastChunkSize_));
        chunkUsed_.push_back(0);
    }
    const Place place{static_cast<std::uint32_t>(chunks_.size() - 1),
                      static_cast<std::uint32_t>(chunkUsed_.back())};
    chunkUsed_.back() += bytes;
    return place;
}

} // namespace rt
