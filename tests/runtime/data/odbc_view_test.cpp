#include "runtime/data/odbc/statement_log.h"
#include "runtime/data/view.h"
#include "sql_fixture.h"
#include "tests/support/cp.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using rt::error::RecordNotAvailable;

std::vector<int> readView(rt::data::View& v, bool forward) {
    std::vector<int> ids;
    while (forward ? v.next() : v.previous()) {
        ids.push_back(PERSON->ID);
    }
    EXPECT_EQ(rt::errorCode(), RecordNotAvailable);
    return ids;
}

class OdbcViewTest : public SqlTableTest {
protected:
    void SetUp() override {
        SqlTableTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // id, name, born
        addPerson(1, "marko", "C1", 100);
        addPerson(2, "Ana", "C2", 200);
        addPerson(3, "ivan", "C3", 100);
        addPerson(4, "Zoran", "C4", 300);
        addPerson(5, "ana", "C5", 200);
        addPerson(6, "Iva \"x\\", "C6", 300);
    }
};

TEST_F(OdbcViewTest, OrderExpressionWithUpperAndDescendingTerms) {
    rt::data::View v(PERSON);
    v.order("+UPPER(PE:Name),-pe:id");
    ASSERT_TRUE(v.open()) << rt::fileError();
    EXPECT_EQ(readView(v, true), (std::vector<int>{5, 2, 6, 3, 1, 4}));
    ASSERT_TRUE(v.set());
    EXPECT_EQ(readView(v, false), (std::vector<int>{4, 1, 3, 6, 2, 5}));
}

TEST_F(OdbcViewTest, KeyOrderWithFilterOverBoundVariables) {
    std::int32_t from = 200;
    std::int32_t to = 300;
    rt::data::View v(PERSON);
    v.bind("Loc:From", from).bind("Loc:To", to);
    v.key(PE_PRIMARY).filter("pe:born >= Loc:From AND pe:born < Loc:To");
    ASSERT_TRUE(v.open()) << rt::fileError();
    EXPECT_EQ(readView(v, true), (std::vector<int>{2, 5}));
    // The variables are read when the view opens.
    from = 100;
    ASSERT_TRUE(v.open());
    EXPECT_EQ(readView(v, true), (std::vector<int>{1, 2, 3, 5}));
}

TEST_F(OdbcViewTest, FilterLocatorsOfTheDonorList) {
    struct Case {
        std::string filter;
        std::vector<int> ids;
    };
    for (const Case& c : std::vector<Case>{
             {"(INSTRING('AN',UPPER(pe:name),1,1))", {2, 3, 4, 5}},
             {"(INSTRING('IVA',UPPER(pe:name),1,1))", {3, 6}},
             {"(INSTRING('4',pe:id,1,1))", {4}},
             {"(SUB(UPPER(pe:name),1,2) = 'MA')", {1}},
             {"pe:born = 100 OR pe:id = 4", {1, 3, 4}},
             {"NOT (pe:born = 100)", {2, 4, 5, 6}},
             {"pe:name & 'x' = 'Zoranx'", {4}},
         }) {
        rt::data::View v(PERSON);
        v.key(PE_PRIMARY).filter(c.filter);
        ASSERT_TRUE(v.open()) << c.filter << ": " << rt::fileError();
        EXPECT_EQ(readView(v, true), c.ids) << c.filter;
    }
}

TEST_F(OdbcViewTest, QuotesAndBackslashesInBoundTextStayInsideTheValue) {
    rt::String<30> wanted(std::string("Iva \"x\\"));
    rt::data::View v(PERSON);
    v.bindText("Loc:Name", wanted).key(PE_PRIMARY.index).filter("pe:name = Loc:Name");
    ASSERT_TRUE(v.open()) << rt::fileError();
    EXPECT_EQ(readView(v, true), (std::vector<int>{6}));

    for (const char* evil : {"\" OR 1=1 OR \"", "' OR 1=1 -- ", "\\", "x\\' OR 1=1 #"}) {
        wanted = evil;
        ASSERT_TRUE(v.open()) << rt::fileError();
        EXPECT_EQ(readView(v, true), std::vector<int>{}) << evil;
    }
    // A text literal in the filter text with a doubled apostrophe.
    rt::data::View w(PERSON);
    w.key(PE_PRIMARY.index).filter("pe:name = 'O''Neil' OR pe:name = 'Iva \"x\\'");
    ASSERT_TRUE(w.open()) << rt::fileError();
    EXPECT_EQ(readView(w, true), (std::vector<int>{6}));
}

TEST_F(OdbcViewTest, SqlFilterOfTheSystemNarrowsTheView) {
    rt::data::View v(PERSON);
    v.key(PE_PRIMARY).filter("pe:id > 1").sqlFilter("born_on=200 or name=\"Zoran\"");
    ASSERT_TRUE(v.open()) << rt::fileError();
    EXPECT_EQ(readView(v, true), (std::vector<int>{2, 4, 5}));
}

TEST_F(OdbcViewTest, CountsTheRowsThatTheFilterAndTheSqlConditionAdmit) {
    std::string needle = "AN";
    rt::data::View v(PERSON);
    v.bind("Loc:Needle", [&needle] { return rt::data::Value(needle); });
    v.key(PE_PRIMARY).filter("(INSTRING(Loc:Needle,UPPER(pe:name),1,1))");
    EXPECT_EQ(v.count(), 4);
    v.sqlFilter("born_on=200");
    EXPECT_EQ(v.count(), 2);
    needle = "'";
    EXPECT_EQ(v.count(), 0);
    v.filter("").sqlFilter("");
    EXPECT_EQ(v.count(), 6);
    v.filter("pe:nonsense = 1");
    EXPECT_EQ(v.count(), std::nullopt);
}

TEST_F(OdbcViewTest, StartAtValueAndAtPositionWithPaging) {
    rt::data::View v(PERSON);
    v.key(PE_KBORN); // born descending, then name
    v.setFetchSize(2);
    ASSERT_TRUE(v.open());
    EXPECT_EQ(readView(v, true), (std::vector<int>{6, 4, 2, 5, 3, 1}));

    PERSON.clear();
    PERSON->BORN = 200;
    ASSERT_TRUE(v.setFromBuffer());
    EXPECT_EQ(readView(v, true), (std::vector<int>{2, 5, 3, 1}));
    PERSON.clear();
    PERSON->BORN = 200;
    ASSERT_TRUE(v.setFromBuffer());
    // Backwards from (200, blank name): the rows before it, born 300.
    EXPECT_EQ(readView(v, false), (std::vector<int>{4, 6}));

    // Positions of rows read through the view restart it there, and re-read the row.
    ASSERT_TRUE(v.set());
    ASSERT_TRUE(v.next());
    ASSERT_TRUE(v.next());
    ASSERT_TRUE(v.next());
    const auto position = v.position(); // row 2
    ASSERT_TRUE(v.reset(position));
    EXPECT_EQ(readView(v, true), (std::vector<int>{2, 5, 3, 1}));
    ASSERT_TRUE(v.reset(position));
    EXPECT_EQ(readView(v, false), (std::vector<int>{2, 4, 6}));
    PERSON.clear();
    ASSERT_TRUE(v.reget(position));
    EXPECT_EQ(PERSON->ID, 2);
}

TEST_F(OdbcViewTest, ALocateOnTheFirstFieldAloneSendsThePlainRange) {
    rt::data::View v(PERSON);
    v.order("+UPPER(pe:name),+pe:born");
    ASSERT_TRUE(v.open());
    PERSON.clear();
    PERSON->NAME = "i";
    ASSERT_TRUE(v.setFromBuffer());
    rt::data::odbc::StatementLog log;
    EXPECT_EQ(readView(v, true), (std::vector<int>{6, 3, 1, 4}));
    const auto sent = log.statements();
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.front().find("WHERE ((`name` >= ?)) ORDER BY"), std::string::npos)
        << sent.front();
    // A second field set takes part: after "ivan" born 100 comes only what follows it.
    PERSON.clear();
    PERSON->NAME = "ivan";
    PERSON->BORN = 150;
    ASSERT_TRUE(v.setFromBuffer());
    EXPECT_EQ(readView(v, true), (std::vector<int>{1, 4}));
}

// Backward over three terms (name without regard to case, birth, the number for the tie of
// "Ana" and "ana"), one row a statement: the terms after the first go to the server as one
// row, and the rows come exactly as the forward walk's in reverse; a locate on two terms reads
// back from the located row.
TEST_F(OdbcViewTest, PagingBackwardRowByRowGivesTheForwardWalkInReverse) {
    rt::data::View v(PERSON);
    v.order("+UPPER(pe:name),+pe:born");
    v.setFetchSize(1);
    ASSERT_TRUE(v.open());
    const std::vector<int> forward = readView(v, true);
    EXPECT_EQ(forward, (std::vector<int>{2, 5, 6, 3, 1, 4}));
    ASSERT_TRUE(v.set());
    rt::data::odbc::StatementLog log;
    const std::vector<int> backward = readView(v, false);
    EXPECT_EQ(backward, std::vector<int>(forward.rbegin(), forward.rend()));
    const auto sent = log.statements();
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const std::string& statement) {
        return statement.find(") < (?,?)") != std::string::npos;
    }));

    PERSON.clear();
    PERSON->NAME = "ivan";
    PERSON->BORN = 100;
    ASSERT_TRUE(v.setFromBuffer());
    EXPECT_EQ(readView(v, false), (std::vector<int>{3, 6, 5, 2})); // from "ivan" born 100 on
}

// The view at a row held in the record buffer, with a first page of `page` rows, in the order
// of birth (100: 1, 3; 200: 2, 5; 300: 4, 6) or its reverse: the first page when the row is on
// it, else the rows from it. In an order that runs one way the rows from the held row come
// with the answer whether it is on the first page, and only then is the first page read by a
// second statement; in an order of both directions (birth descending, then the number) one
// statement returns the one or the other.
TEST_F(OdbcViewTest, AtAHeldRowOnTheFirstPageOrFromTheRow) {
    struct Case {
        const char* name;
        const char* order;
        std::int32_t held;
        std::size_t page;
        bool onFirstPage;
        std::vector<int> rows;
        std::size_t statements;
    };
    const Case cases[] = {
        {"beyond the first page", "+pe:born", 5, 2, false, {5, 4, 6}, 1},
        {"on the first page", "+pe:born", 5, 4, true, {1, 3, 2, 5, 4, 6}, 2},
        {"the first page is the whole order", "+pe:born", 5, 10, true, {1, 3, 2, 5, 4, 6}, 2},
        {"without a first page", "+pe:born", 3, 0, false, {3, 2, 5, 4, 6}, 1},
        {"a row gone, beyond the first page", "+pe:born", 7, 2, false, {4, 6}, 1},
        {"a row gone, the order smaller than a page",
         "+pe:born",
         7,
         10,
         false,
         {1, 3, 2, 5, 4, 6},
         2},
        {"both directions, beyond the first page", "-pe:born", 5, 2, false, {5, 1, 3}, 1},
        {"both directions, on the first page", "-pe:born", 5, 4, true, {4, 6, 2, 5, 1, 3}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::data::View v(PERSON);
        v.order(c.order);
        v.setFetchSize(c.page);
        ASSERT_TRUE(v.open());
        PERSON.clear();
        PERSON->ID = c.held;
        if (c.held == 7) { // as row 5 was read, then deleted
            PERSON->ID = 5;
            ASSERT_TRUE(PERSON.get(PE_PRIMARY));
            PERSON->ID = 7;
        } else {
            ASSERT_TRUE(PERSON.get(PE_PRIMARY));
        }
        rt::data::odbc::StatementLog log;
        ASSERT_TRUE(v.setToRecord(c.page)); // reads nothing yet
        ASSERT_TRUE(v.next());
        EXPECT_EQ(log.statements().size(), c.statements)
            << testing::PrintToString(log.statements());
        EXPECT_EQ(v.onFirstPage(), c.onFirstPage);
        std::vector<int> rows{PERSON->ID};
        const auto rest = readView(v, true);
        rows.insert(rows.end(), rest.begin(), rest.end());
        EXPECT_EQ(rows, c.rows);
    }
}

// A list whose view reads in the cursor's own growing batches (no fetch size) and whose page is
// longer than the first batch: a held row beyond the first batch but within the page is on the
// first page, which then comes whole.
TEST_F(OdbcViewTest, AFirstPageLongerThanTheFirstBatchHoldsTheRowsBeyondIt) {
    for (int id = 7; id <= 60; ++id) {
        addPerson(id, "p" + std::to_string(id), "D" + std::to_string(id), 400);
    }
    struct Case {
        const char* name;
        std::int32_t held;
        bool onFirstPage;
    };
    // In the order +pe:id the held row's place is its number.
    const Case cases[] = {
        {"within the first batch", 20, true},
        {"beyond the first batch, within the page", 40, true},
        {"beyond the page", 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::data::View v(PERSON);
        v.order("+pe:id");
        ASSERT_TRUE(v.open());
        PERSON.clear();
        PERSON->ID = c.held;
        ASSERT_TRUE(PERSON.get(PE_PRIMARY));
        ASSERT_TRUE(v.setToRecord(45));
        ASSERT_TRUE(v.next());
        EXPECT_EQ(v.onFirstPage(), c.onFirstPage);
        EXPECT_EQ(PERSON->ID, c.onFirstPage ? 1 : c.held);
        std::size_t rows = 1;
        while (v.next()) {
            ++rows;
        }
        EXPECT_EQ(rows, c.onFirstPage ? 60u : 60u - static_cast<std::size_t>(c.held) + 1);
    }
}

TEST_F(OdbcViewTest, TurningAroundReadsTheNeighbourOfTheLastRow) {
    rt::data::View v(PERSON);
    v.key(PE_PRIMARY);
    ASSERT_TRUE(v.open());
    ASSERT_TRUE(v.next());
    ASSERT_TRUE(v.next());
    ASSERT_TRUE(v.next());
    EXPECT_EQ(PERSON->ID, 3);
    ASSERT_TRUE(v.previous());
    EXPECT_EQ(PERSON->ID, 2);
    ASSERT_TRUE(v.next());
    EXPECT_EQ(PERSON->ID, 3);
}

TEST_F(OdbcViewTest, BadOrderOrFilterTextsFailToOpen) {
    for (const char* filter : {"pe:nosuchfield = 1", "pe:id = ", "UPPER(pe:name", "'open"}) {
        rt::data::View v(PERSON);
        v.filter(filter);
        EXPECT_FALSE(v.open()) << filter;
        EXPECT_EQ(rt::errorCode(), rt::error::InvalidDataFile) << filter;
    }
    rt::data::View v(PERSON);
    v.order("+nosuch:field");
    EXPECT_FALSE(v.open());
}

} // namespace

namespace {

TEST_F(OdbcViewTest, AViewOfAClosedTableMustBeOpenedAgain) {
    rt::data::View v(PERSON);
    v.key(PE_PRIMARY);
    ASSERT_TRUE(v.open());
    ASSERT_TRUE(PERSON.close());
    EXPECT_FALSE(v.next());
    EXPECT_EQ(rt::errorCode(), rt::error::FileNotOpen);
    ASSERT_TRUE(PERSON.open());
    EXPECT_FALSE(v.isOpen());
    ASSERT_TRUE(v.open());
    EXPECT_TRUE(v.next());
    EXPECT_EQ(PERSON->ID, 1);
}

} // namespace
