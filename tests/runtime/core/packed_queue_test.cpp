/*
 * Tests rt::PackedQueue, which packs WideRow rows through the PackedLayout specialization below,
 * and rt::PackedRows, the store returned by packed(). Rows enter by filling buffer() and calling
 * add, or straight from texts. get loads a row into the buffer by 1-based position, while row and
 * text read without it, and text numbers count from 0. The cases check that awkward texts and the
 * number return byte for byte, that insert, put and remove spare the other rows, and that
 * thousands of wide rows survive reorder and copy.
 */
#include "runtime/core/decimal.h"
#include "runtime/core/error.h"
#include "runtime/core/fixed_text.h"
#include "runtime/core/packed_queue.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A wide record: two texts, a small array of texts and a number.
struct WideRow {
    rt::String<8> NAME;
    std::array<rt::String<255>, 3> CELL;
    rt::Decimal NUM;
};

// Field by field: the padding between the fields (and inside the number) is no part of the
// row, and a copy of a row need not copy it.
bool sameBytes(const WideRow& a, const WideRow& b) {
    return std::memcmp(&a.NAME, &b.NAME, sizeof a.NAME) == 0 &&
           std::memcmp(&a.CELL, &b.CELL, sizeof a.CELL) == 0 && a.NUM == b.NUM;
}

} // namespace

// WideRow packs into four texts, NAME and then the three cells, plus a tail holding the Decimal's
// bytes. capacity(k) gives the byte limit of text k: 8 for NAME and 255 for a cell, matching the
// String fields.
template <>
struct rt::PackedLayout<WideRow> {
    static constexpr std::size_t texts = 4;
    static constexpr std::size_t tailBytes = sizeof(rt::Decimal);
    static void pack(const WideRow& row, std::span<std::string_view, texts> out,
                     std::span<std::byte> tail) {
        // Texts are stored clipped. unpack's assignment to a String pads the trailing blanks back,
        // so the row still compares equal.
        out[0] = rt::clip(row.NAME.view());
        for (std::size_t k = 0; k < row.CELL.size(); ++k) {
            out[k + 1] = rt::clip(row.CELL[k].view());
        }
        std::memcpy(tail.data(), &row.NUM, sizeof row.NUM);
    }
    static void unpack(WideRow& row, std::span<const std::string_view, texts> in,
                       std::span<const std::byte> tail) {
        row.NAME = in[0];
        for (std::size_t k = 0; k < row.CELL.size(); ++k) {
            row.CELL[k] = in[k + 1];
        }
        std::memcpy(&row.NUM, tail.data(), sizeof row.NUM);
    }
    static constexpr std::size_t capacity(std::size_t k) noexcept { return k == 0 ? 8 : 255; }
};

namespace {

// Rows whose cells are blank, full to the last byte, with blanks inside and at the start,
// with zero bytes and with every byte value.
std::vector<WideRow> awkwardRows() {
    // Holds bytes 1 to 255, every value except zero, which the "nul\0in" cell covers.
    std::string everyByte;
    for (int b = 0; b < 255; ++b) {
        everyByte.push_back(static_cast<char>(b + 1));
    }
    const std::vector<std::array<std::string, 3>> cells = {
        {"", "", ""},
        {std::string(255, 'x'), std::string(254, 'y') + " ", "  a  b"},
        {std::string("nul\0in", 6), everyByte, std::string(255, ' ')},
        {"  ", "z", std::string(200, 'w') + std::string(55, ' ')},
    };
    std::vector<WideRow> rows;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        WideRow row{};
        // For a one-digit i, "row0    " fills NAME's eight bytes and ends in blanks.
        row.NAME = "row" + std::to_string(i) + "    ";
        for (std::size_t k = 0; k < 3; ++k) {
            row.CELL[k] = cells[i][k];
        }
        // Row 0 gets a zero number and each other row a different one.
        row.NUM = rt::Decimal::fromUnits(-12345 * static_cast<std::int64_t>(i), 2);
        rows.push_back(row);
    }
    return rows;
}

TEST(PackedQueueTest, RowsComeBackExactlyAsTheBufferHeldThem) {
    rt::PackedQueue<WideRow> queue;
    const auto rows = awkwardRows();
    for (const WideRow& row : rows) {
        queue.buffer() = row;
        queue.add();
        // add appends after the last row and moves the pointer onto it, so the pointer equals the
        // row count.
        EXPECT_EQ(queue.pointer(), queue.records());
    }
    ASSERT_EQ(queue.records(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_TRUE(queue.get(i + 1));
        EXPECT_TRUE(sameBytes(queue.buffer(), rows[i])) << i;
        EXPECT_TRUE(sameBytes(queue.row(i + 1), rows[i])) << i;
        // Text 0 is NAME, so text 2 is CELL[1].
        EXPECT_EQ(queue.text(i + 1, 2), rt::clip(rows[i].CELL[1].view()));
    }
    // A copy of the packed rows holds the same rows.
    const rt::PackedRows copy = queue.packed();
    ASSERT_EQ(copy.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(copy.text(i, k + 1), queue.text(i + 1, k + 1));
        }
    }
    // Position 0 and one past the end both fail, and the failed get sets errorCode to
    // RecordNotAvailable.
    EXPECT_FALSE(queue.get(0));
    EXPECT_EQ(rt::errorCode(), rt::error::RecordNotAvailable);
    EXPECT_FALSE(queue.get(rows.size() + 1));
}

TEST(PackedQueueTest, InsertPutAndRemoveKeepTheOtherRows) {
    rt::PackedQueue<WideRow> queue;
    const auto rows = awkwardRows();
    queue.buffer() = rows[0];
    queue.add();
    queue.buffer() = rows[1];
    queue.add();
    queue.buffer() = rows[2];
    // With rows r0 and r1, add(1) puts r2 first, giving r2, r0, r1, and the pointer moves onto r2.
    // get(3) then loads r1, and its first cell grows to 255 bytes before put writes it back.
    queue.add(1); // first
    EXPECT_EQ(queue.pointer(), 1U);
    ASSERT_TRUE(queue.get(3));
    queue.buffer().CELL[0] = std::string(255, 'q'); // longer than before
    ASSERT_TRUE(queue.put());
    ASSERT_TRUE(queue.get(2));
    // Removing r0 leaves r2 and r1 and clears the pointer, so put has no row to write.
    ASSERT_TRUE(queue.remove());
    EXPECT_EQ(queue.pointer(), 0U);
    EXPECT_FALSE(queue.put());
    ASSERT_EQ(queue.records(), 2U);
    EXPECT_TRUE(sameBytes(queue.row(1), rows[2]));
    WideRow changed = rows[1];
    changed.CELL[0] = std::string(255, 'q');
    EXPECT_TRUE(sameBytes(queue.row(2), changed));
    queue.free();
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(sameBytes(queue.buffer(), rows[0])); // the row read last stays in the buffer
}

// addTexts fills texts 0 to 2 without touching the buffer, cutting each to its capacity: "name too
// long" keeps 8 bytes and the 300-byte text keeps 255. The text not given and the number match a
// value-initialized row.
TEST(PackedQueueTest, TextsAddedDirectlyEqualTheSameTextsAddedThroughTheBuffer) {
    rt::PackedQueue<WideRow> queue;
    queue.buffer().NAME = "kept";
    const std::string full(300, 'f'); // cut to 255
    const std::vector<std::string_view> texts = {"name too long", full, "x   "};
    queue.addTexts(texts);
    EXPECT_EQ(queue.buffer().NAME, "kept");
    WideRow expected{};
    expected.NAME = texts[0];
    expected.CELL[0] = texts[1];
    expected.CELL[1] = texts[2];
    EXPECT_TRUE(sameBytes(queue.row(1), expected));
    EXPECT_EQ(queue.text(1, 1).size(), 255U);
    EXPECT_EQ(queue.text(1, 2), "x");
}

TEST(PackedQueueTest, ManyRowsSpanSeveralChunksAndReorder) {
    // Appends 2000 rows, each holding its number and a 3000-byte text.
    rt::PackedRows rows(2, 0);
    const std::string wide(3000, 'w');
    for (std::size_t i = 0; i < 2000; ++i) {
        const std::string number = std::to_string(i);
        const std::array<std::string_view, 2> texts = {number, wide};
        rows.insert(rows.size(), texts, {});
    }
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // order lists the old positions from last to first. After reorder, row i holds old row
        // 1999 - i, read here through a copy.
        order[i] = order.size() - 1 - i;
    }
    rows.reorder(order);
    const rt::PackedRows copy = rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(copy.text(i, 0), std::to_string(rows.size() - 1 - i));
        EXPECT_EQ(copy.text(i, 1).size(), wide.size());
    }
}

} // namespace
