// The storage of fetched rows outlives the view that fetched them: a list reopens its view for
// every locate and every new order, and the rows of its next page fill the cells the last
// view left behind instead of taking new ones. Counted with a replaced operator new (its own
// test program), on this thread only.

#include "runtime/data/view.h"
#include "sql_fixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <string>

namespace {
thread_local long allocations = 0;
} // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class OdbcRowStorageTest : public SqlTableTest {
protected:
    void SetUp() override {
        SqlTableTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Names longer than a string keeps without a storage of its own.
        for (int id = 1; id <= 60; ++id) {
            addPerson(id, "A rather long name number " + std::to_string(100 + id),
                      "C" + std::to_string(id));
        }
    }

    // The allocations of this thread while a view opened anew in `order` reads `rows` rows.
    static long allocationsOfAPage(const char* order, int rows) {
        rt::data::View v(PERSON);
        v.order(order);
        v.setFetchSize(static_cast<std::size_t>(rows));
        const long before = allocations;
        EXPECT_TRUE(v.open()) << rt::fileError();
        for (int i = 0; i < rows; ++i) {
            EXPECT_TRUE(v.next()) << order << " row " << i + 1;
        }
        v.close();
        return allocations - before;
    }
};

// Two page sizes read in a view opened anew, alternating two orders as a list's header does;
// once each statement has been prepared, 40 rows take no more allocations than 10 do, give or
// take a few (not one or more per row, as when every view fetched into new cells).
TEST_F(OdbcRowStorageTest, AViewOpenedAnewFillsTheCellsOfTheLastViewsRows) {
    for (const char* order : {"+PE:NAME", "-PE:ID"}) {
        allocationsOfAPage(order, 40);
        allocationsOfAPage(order, 10);
    }
    const long small = allocationsOfAPage("+PE:NAME", 10);
    const long large = allocationsOfAPage("-PE:ID", 40);
    EXPECT_LT(large - small, 10) << "10 rows: " << small << " allocations, 40 rows: " << large;
}

} // namespace
