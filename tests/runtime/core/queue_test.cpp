/*
 * Exercises rt::Queue, a list of Donor rows with one buffer row and a current-row pointer. Rows
 * are staged in buffer() and copied in by add, add(position) or addSorted; get, getByKey, put and
 * remove move data between the buffer and the row the pointer names. Positions are 1-based, and
 * pointer 0 means no current row, as after sort, free or remove. A failed call returns false and
 * sets the runtime error code (33 for a position outside the rows, 35 for no key match), leaving
 * buffer and pointer as they were.
 */
#include "runtime/core/error.h"
#include "runtime/core/fixed_text.h"
#include "runtime/core/queue.h"
#include "tests/support/cp.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Donor {
    int id = 0;
    rt::String<20> surname;
    rt::String<20> name;
    int donations = 0;
};

// One donor per argument, added in that order: id, surname, name (UTF-8), donations.
struct DonorRow {
    int id;
    const char* surname;
    const char* name;
    int donations;
};

// Stages each row in the buffer and appends it with add(), so rows keep the given order and row N
// is the Nth entry.
rt::Queue<Donor> queueOf(const std::vector<DonorRow>& rows) {
    rt::Queue<Donor> queue;
    for (const auto& row : rows) {
        queue.buffer() = Donor{row.id, cp(row.surname), cp(row.name), row.donations};
        queue.add();
    }
    return queue;
}

// Reads ids in row order through the queue's iterator, so a whole ordering can be compared at
// once.
std::vector<int> idsOf(const rt::Queue<Donor>& queue) {
    std::vector<int> ids;
    for (const auto& donor : queue) {
        ids.push_back(donor.id);
    }
    return ids;
}

// Nine rows with repeated surnames (in both cases), names and donation counts, so each sort test
// has ties to break.
const std::vector<DonorRow> donors = {
    {1, "Dado", "Ana", 5}, {2, "Čop", "Ivo", 12},   {3, "Cvitan", "Ana", 5},
    {4, "Čop", "Ana", 30}, {5, "Ćosić", "Mia", 1},  {6, "Cvitan", "Eva", 7},
    {7, "čop", "Ante", 2}, {8, "Žužić", "Ivo", 12}, {9, "Zec", "Ivo", 12},
};

TEST(Queue, SortsTextInCroatianOrderWithCaseRespected) {
    auto queue = queueOf(donors);
    queue.sort(&Donor::surname);
    // C < Č < Ć < D ... Z < Ž; capital Č before small č; equal surnames keep their order.
    EXPECT_EQ(idsOf(queue), (std::vector<int>{3, 6, 2, 4, 7, 5, 1, 9, 8}));
}

TEST(Queue, SortsBySeveralFieldsInMixedDirections) {
    auto queue = queueOf(donors);
    // Keys apply left to right: donations descending, then name ascending, then id descending. For
    // example, the three 12s all named Ivo come out as 9, 8, 2.
    queue.sort(rt::descending(&Donor::donations), &Donor::name, rt::descending(&Donor::id));
    EXPECT_EQ(idsOf(queue), (std::vector<int>{4, 9, 8, 2, 6, 3, 1, 7, 5}));
}

TEST(Queue, SortIsStableForEqualKeys) {
    auto queue = queueOf(donors);
    // Ties keep insertion order: the two 5s stay 1, 3 and the three 12s stay 2, 8, 9.
    queue.sort(&Donor::donations);
    EXPECT_EQ(idsOf(queue), (std::vector<int>{5, 7, 1, 3, 6, 2, 8, 9, 4}));
    // Re-sorting descending keeps the earlier order among ties, so 2, 8, 9 and 1, 3 are not
    // reversed.
    queue.sort(rt::descending(&Donor::donations));
    EXPECT_EQ(idsOf(queue), (std::vector<int>{4, 2, 8, 9, 6, 1, 3, 7, 5}));
}

TEST(Queue, SortsByComputedFieldAndComparator) {
    auto queue = queueOf(donors);
    // A lambda serves as a computed key: remainder 0 (9, 6, 3) comes before 1 (7, 4, 1) and 2 (8,
    // 5, 2), each group by id descending.
    queue.sort([](const Donor& d) { return d.id % 3; }, rt::descending(&Donor::id));
    EXPECT_EQ(idsOf(queue), (std::vector<int>{9, 6, 3, 7, 4, 1, 8, 5, 2}));
    queue.sortBy([](const Donor& a, const Donor& b) { return a.id > b.id; });
    EXPECT_EQ(idsOf(queue), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // Sorting leaves no current row.
    EXPECT_EQ(queue.pointer(), 0U);
}

TEST(Queue, AddSortedPlacesARowAfterItsEquals) {
    rt::Queue<Donor> queue;
    for (const auto& [id, donations] :
         std::vector<std::pair<int, int>>{{1, 5}, {2, 3}, {3, 5}, {4, 9}, {5, 3}, {6, 0}}) {
        queue.buffer() = Donor{id, {}, {}, donations};
        // The new row goes after every row with an equal key and becomes current. For example, id
        // 5 with 3 lands after id 2, giving 2, 5, 1, 3, 4.
        queue.addSorted(&Donor::donations);
        EXPECT_EQ(queue.row(queue.pointer()).id, id);
    }
    EXPECT_EQ(idsOf(queue), (std::vector<int>{6, 2, 5, 1, 3, 4}));
}

TEST(Queue, AddAtPosition) {
    struct Case {
        std::size_t position;
        std::vector<int> expected;
        std::size_t pointer;
    };
    // Position 0 acts like 1, and any position past records() + 1 appends; the pointer ends on the
    // inserted row.
    const std::vector<Case> cases = {
        {0, {9, 1, 2, 3}, 1}, {1, {9, 1, 2, 3}, 1},  {2, {1, 9, 2, 3}, 2},
        {4, {1, 2, 3, 9}, 4}, {99, {1, 2, 3, 9}, 4},
    };
    for (const auto& c : cases) {
        auto queue = queueOf({{1, "A", "", 0}, {2, "B", "", 0}, {3, "C", "", 0}});
        queue.buffer().id = 9;
        queue.add(c.position);
        EXPECT_EQ(idsOf(queue), c.expected) << "position " << c.position;
        EXPECT_EQ(queue.pointer(), c.pointer) << "position " << c.position;
    }
}

TEST(Queue, GetByPositionCopiesTheRowIntoTheBuffer) {
    auto queue = queueOf(donors);
    ASSERT_TRUE(queue.get(4));
    EXPECT_EQ(queue.buffer().id, 4);
    EXPECT_EQ(queue.buffer().surname, cp("Čop"));
    EXPECT_EQ(queue.pointer(), 4U);
    EXPECT_EQ(rt::errorCode(), 0);
}

TEST(Queue, GetOutsideTheRowsFailsWithRecordNotAvailable) {
    auto queue = queueOf(donors);
    ASSERT_TRUE(queue.get(2));
    // Both 0 and one past the end lie outside the 1-based range.
    for (const std::size_t position : {std::size_t{0}, queue.records() + 1, std::size_t{1000}}) {
        rt::clearError();
        EXPECT_FALSE(queue.get(position)) << position;
        EXPECT_EQ(rt::errorCode(), 33) << position;
        EXPECT_EQ(rt::errorText(), "Record Not Available");
        EXPECT_EQ(queue.buffer().id, 2) << "buffer unchanged";
        EXPECT_EQ(queue.pointer(), 2U) << "current row unchanged";
    }
    EXPECT_FALSE(rt::Queue<Donor>{}.get(1));
}

TEST(Queue, GetByKeyFindsTheFirstRowEqualInEveryKeyField) {
    auto queue = queueOf(donors);
    // With the buffer blanked, only the key fields passed to getByKey are compared.
    queue.clearBuffer();
    queue.buffer().surname = cp("Cvitan");
    // Rows 3 and 6 both match; the first in row order is copied and made current.
    ASSERT_TRUE(queue.getByKey(&Donor::surname));
    EXPECT_EQ(queue.buffer().id, 3);
    EXPECT_EQ(queue.pointer(), 3U);

    queue.buffer() = Donor{0, cp("Cvitan"), cp("Eva"), 0};
    ASSERT_TRUE(queue.getByKey(&Donor::surname, &Donor::name));
    EXPECT_EQ(queue.buffer().id, 6);
    EXPECT_EQ(queue.buffer().donations, 7);
    EXPECT_EQ(rt::errorCode(), 0);

    // Trailing blanks do not count, case does.
    queue.buffer() = Donor{0, cp("čop   "), {}, 0};
    ASSERT_TRUE(queue.getByKey(&Donor::surname));
    EXPECT_EQ(queue.buffer().id, 7);
}

TEST(Queue, GetByKeyWithoutMatchFailsAndKeepsTheBuffer) {
    auto queue = queueOf(donors);
    ASSERT_TRUE(queue.get(5));
    queue.buffer().name = cp("Eva");
    // Row 5 is Ćosić Mia and no row is Ćosić Eva, so the lookup fails with 35 and keeps the edited
    // buffer.
    EXPECT_FALSE(queue.getByKey(&Donor::surname, &Donor::name));
    EXPECT_EQ(rt::errorCode(), 35);
    EXPECT_EQ(rt::errorText(), "Record Not Found");
    EXPECT_EQ(queue.buffer().id, 5);
    EXPECT_EQ(queue.buffer().name, cp("Eva"));
    EXPECT_EQ(queue.pointer(), 5U);
}

TEST(Queue, PutAndRemoveWorkOnTheCurrentRow) {
    auto queue = queueOf({{1, "A", "", 0}, {2, "B", "", 0}, {3, "C", "", 0}});
    ASSERT_TRUE(queue.get(2));
    queue.buffer().donations = 40;
    ASSERT_TRUE(queue.put());
    EXPECT_EQ(queue.row(2).donations, 40);

    ASSERT_TRUE(queue.get(1));
    // remove deletes the current row and clears the pointer, so the later remove and put have no
    // row to act on.
    ASSERT_TRUE(queue.remove());
    EXPECT_EQ(idsOf(queue), (std::vector<int>{2, 3}));
    EXPECT_EQ(queue.pointer(), 0U);
    EXPECT_EQ(queue.buffer().id, 1) << "the buffer keeps the removed row";

    EXPECT_FALSE(queue.remove());
    EXPECT_EQ(rt::errorCode(), 33);
    EXPECT_FALSE(queue.put());
    EXPECT_EQ(rt::errorCode(), 33);
    EXPECT_EQ(idsOf(queue), (std::vector<int>{2, 3}));
}

TEST(Queue, FreeEmptiesTheRowsButNotTheBuffer) {
    auto queue = queueOf(donors);
    ASSERT_TRUE(queue.get(3));
    queue.free();
    EXPECT_EQ(queue.records(), 0U);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.pointer(), 0U);
    EXPECT_EQ(queue.buffer().id, 3);
    queue.clearBuffer();
    EXPECT_EQ(queue.buffer().id, 0);
    EXPECT_EQ(queue.buffer().surname, "");
}

TEST(Queue, IsAValue) {
    auto original = queueOf(donors);
    // The copy holds its own rows: sorting it and putting into it leave the original unchanged.
    auto copy = original;
    copy.sort(&Donor::id);
    ASSERT_TRUE(copy.get(1));
    copy.buffer().donations = 99;
    ASSERT_TRUE(copy.put());
    EXPECT_EQ(original.row(1).id, 1);
    EXPECT_EQ(original.row(1).donations, 5);
    EXPECT_EQ(original.records(), copy.records());
}

} // namespace
