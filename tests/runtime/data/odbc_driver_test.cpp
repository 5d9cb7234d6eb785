/*
 * Runs the record driver against a live database server through the SqlTableTest fixture, which
 * supplies the PERSON, HOLDER and NUMBERED records and the db_ handle used to change tables
 * directly. PERSON covers opening errors, field round trips, duplicate keys and ordered or
 * positioned reads by key. HOLDER runs free SQL statements, reads their rows by field or as cells,
 * and takes bound values. The tests also cover cp1250 text, Croatian collation, escaping under
 * both server modes, auto-numbered keys and reopening after the server kills a session.
 */
#include "runtime/core/text.h"
#include "runtime/data/bound_statement.h"
#include "runtime/data/sql_literal.h"
#include "sql_fixture.h"
#include "tests/support/cp.h"

#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

namespace {

using rt::error::CreatesDuplicateKey;
using rt::error::RecordNotAvailable;
using rt::error::RecordNotFound;

// Reads the whole sequence forward (or backward) and returns the IDs in reading order.
std::vector<int> readAll(bool forward) {
    std::vector<int> ids;
    // The direction is chosen on each pass. The loop ends at the first false, and the check below
    // requires that false to mean end of data, so any other failed read fails the test instead of
    // just giving a short list.
    while (forward ? PERSON.next() : PERSON.previous()) {
        ids.push_back(PERSON->ID);
    }
    EXPECT_EQ(rt::errorCode(), RecordNotAvailable);
    return ids;
}

// An empty subclass that gives these tests their own suite name while reusing the database and
// records that SqlTableTest sets up.
class OdbcDriverTest : public SqlTableTest {};

TEST_F(OdbcDriverTest, OpeningAMissingTableReportsFileNotFound) {
    // The table is dropped on the server behind the driver's back, and PERSON is closed so that
    // the next open has to look the table up again.
    db_->execute("DROP TABLE `" + db_->name() + "`.`person`");
    PERSON.close();
    EXPECT_FALSE(PERSON.open());
    EXPECT_EQ(rt::errorCode(), rt::error::FileNotFound);
}

TEST_F(OdbcDriverTest, OpeningTwiceReportsFileAlreadyOpen) {
    // The test relies on PERSON being open already when it starts, so this open is a second one
    // and is refused.
    EXPECT_FALSE(PERSON.open());
    EXPECT_EQ(rt::errorCode(), rt::error::FileAlreadyOpen);
}

TEST_F(OdbcDriverTest, ATableWithoutADeclaredColumnIsAnInvalidDeclaration) {
    PERSON.close();
    // The record still declares a visits field, so once the column is gone the open is expected to
    // refuse the table rather than read it.
    db_->execute("ALTER TABLE `" + db_->name() + "`.`person` DROP COLUMN `visits`");
    EXPECT_FALSE(PERSON.open());
    EXPECT_EQ(rt::errorCode(), rt::error::InvalidRecordDeclaration);
}

TEST_F(OdbcDriverTest, AddGetPutEraseRoundTripEveryKindOfField) {
    PERSON.clear();
    PERSON->ID = 7;
    PERSON->NAME = "Ana";
    PERSON->CODE = "A7";
    // Every field kind gets a value: text, fixed-width code, a decimal with cents, an 11-digit
    // OIB, a date number and two small integers.
    PERSON->AMOUNT = *rt::Decimal::parse("1234567.89");
    PERSON->OIB = rt::Decimal(12345678903);
    PERSON->BORN = 80000;
    PERSON->VISITS = 65535;
    PERSON->FLAG = 255;
    ASSERT_TRUE(PERSON.add()) << rt::fileError();
    EXPECT_EQ(PERSON.records(), 1);

    PERSON.clear();
    PERSON->ID = 7;
    ASSERT_TRUE(PERSON.get(PE_PRIMARY));
    EXPECT_EQ(PERSON->NAME.view(), "Ana");
    // CODE reads back padded to its full width: "A7" plus eight spaces, ten characters in all.
    EXPECT_EQ(PERSON->CODE.view(), "A7        ");
    EXPECT_EQ(PERSON->AMOUNT.toString(), "1234567.89");
    EXPECT_EQ(PERSON->OIB.toString(), "12345678903");
    EXPECT_EQ(PERSON->BORN, 80000);
    EXPECT_EQ(PERSON->VISITS, 65535);
    EXPECT_EQ(PERSON->FLAG, 255);

    PERSON->NAME = "Ana Marija";
    // The put rewrites the row that was read as ID 7. Afterwards ID 7 is not found and ID 8 holds
    // the new name.
    PERSON->ID = 8; // a key change goes through
    ASSERT_TRUE(PERSON.put()) << rt::fileError();
    PERSON.clear();
    PERSON->ID = 7;
    EXPECT_FALSE(PERSON.get(PE_PRIMARY));
    EXPECT_EQ(rt::errorCode(), RecordNotFound);
    PERSON->ID = 8;
    ASSERT_TRUE(PERSON.get(PE_PRIMARY));
    EXPECT_EQ(PERSON->NAME.view(), "Ana Marija");

    // The erase removes the current row, ID 8, which leaves the table with no records.
    ASSERT_TRUE(PERSON.erase());
    EXPECT_EQ(PERSON.records(), 0);
}

TEST_F(OdbcDriverTest, DuplicateUniqueKeysGiveCreatesDuplicateKey) {
    addPerson(1, "Ivo", "X1");
    addPerson(2, "Ivo", "X2");
    struct Case {
        const char* what;
        std::int32_t id;
        const char* code;
    };
    // The third case fails like the second because the code key compares without regard to case,
    // so "x1" collides with "X1". The code 1062 is the server's own number for a duplicate entry,
    // passed on by fileErrorCode.
    for (const Case c : {Case{"same primary key", 1, "X9"}, Case{"same code", 3, "X1"},
                         Case{"same code in other case", 3, "x1"}}) {
        PERSON.clear();
        PERSON->ID = c.id;
        PERSON->CODE = c.code;
        EXPECT_FALSE(PERSON.add()) << c.what;
        EXPECT_EQ(rt::errorCode(), CreatesDuplicateKey) << c.what;
        EXPECT_EQ(rt::fileErrorCode(), "1062") << c.what;
    }
    // A change that collides is refused as well, and the row stays as it was.
    PERSON.clear();
    PERSON->ID = 2;
    ASSERT_TRUE(PERSON.get(PE_PRIMARY));
    // Moving row 2's code to "X1" collides with row 1. The re-read below shows the stored code is
    // still "X2".
    PERSON->CODE = "X1";
    EXPECT_FALSE(PERSON.put());
    EXPECT_EQ(rt::errorCode(), CreatesDuplicateKey);
    PERSON.clear();
    PERSON->ID = 2;
    ASSERT_TRUE(PERSON.get(PE_PRIMARY));
    EXPECT_EQ(PERSON->CODE.view().substr(0, 2), "X2");
}

// The server names the duplicated value in its message; a value with letters of the code
// page beyond ASCII is still reported as a duplicate key.
TEST_F(OdbcDriverTest, DuplicateKeysWithCroatianLettersGiveCreatesDuplicateKey) {
    // cp turns the literal into the cp1250 bytes that the record fields hold, so the duplicated
    // value contains a letter beyond ASCII.
    const std::string code = cp("Č1");
    addPerson(1, "Ivo", code);
    addPerson(2, "Ana", "A2");
    PERSON.clear();
    PERSON->ID = 3;
    PERSON->CODE = code;
    EXPECT_FALSE(PERSON.add());
    EXPECT_EQ(rt::errorCode(), CreatesDuplicateKey);
    PERSON.clear();
    PERSON->ID = 2;
    ASSERT_TRUE(PERSON.get(PE_PRIMARY));
    PERSON->CODE = code;
    EXPECT_FALSE(PERSON.put());
    EXPECT_EQ(rt::errorCode(), CreatesDuplicateKey);
    EXPECT_EQ(rt::fileErrorCode(), "1062");
}

TEST_F(OdbcDriverTest, DonorsWithoutOibShareTheUniqueKeyAndReadBackZero) {
    // The fifth argument is the OIB. Rows 1 and 2 have a zero OIB, which is stored as NULL, so
    // they do not collide on the unique OIB key. Row 4, which repeats row 3's OIB, does collide.
    addPerson(1, "A", "1", 0, 0);
    addPerson(2, "B", "2", 0, 0);
    addPerson(3, "C", "3", 0, 12345678903);
    PERSON.clear();
    PERSON->OIB = rt::Decimal(12345678903);
    PERSON->ID = 4;
    PERSON->CODE = "4";
    EXPECT_FALSE(PERSON.add());
    EXPECT_EQ(rt::errorCode(), CreatesDuplicateKey);

    // HOLDER counts the NULL OIBs directly on the server. The count of 2 shows that both zero
    // values became NULL.
    ASSERT_TRUE(HOLDER.sql("select count(*) from person where oib is null"));
    ASSERT_TRUE(HOLDER.next());
    EXPECT_EQ(HOLDER->C1.view(), "2");

    PERSON.clear();
    PERSON->ID = 2;
    ASSERT_TRUE(PERSON.get(PE_PRIMARY));
    EXPECT_TRUE(PERSON->OIB.isZero());
    // Exact reads by the key find a donor without OIB and one with it.
    PERSON.clear();
    // The cleared buffer holds a zero OIB. The exact read finds a NULL row, and the test expects
    // ID 1, the lower of the two.
    ASSERT_TRUE(PERSON.get(PE_KOIB));
    EXPECT_EQ(PERSON->ID, 1);
    PERSON.clear();
    PERSON->OIB = rt::Decimal(12345678903);
    ASSERT_TRUE(PERSON.get(PE_KOIB));
    EXPECT_EQ(PERSON->ID, 3);

    PERSON.clear();
    PERSON->ID = 2;
    ASSERT_TRUE(PERSON.get(PE_PRIMARY));
    // A row with a NULL column is still found again for a change.
    PERSON->NAME = "B2";
    EXPECT_TRUE(PERSON.put()) << rt::fileError();
}

TEST_F(OdbcDriverTest, KeyOrderReadsForwardAndBackwardWithEndOfData) {
    // The rows are added out of order so that reading order has to come from the key. BORN is 1000
    // minus ID (995, 997, 991, 999, 993), so descending BORN is ascending ID.
    for (int id : {5, 3, 9, 1, 7}) {
        addPerson(id, "N" + std::to_string(id), "C" + std::to_string(id), 1000 - id);
    }
    // Each fetch size repeats the same three reads. With a size of 2, the five rows span three
    // fetches.
    for (std::size_t fetch : {0u, 1u, 2u}) {
        PERSON.setFetchSize(fetch);
        ASSERT_TRUE(PERSON.set(PE_PRIMARY));
        EXPECT_EQ(readAll(true), (std::vector<int>{1, 3, 5, 7, 9})) << "fetch " << fetch;
        ASSERT_TRUE(PERSON.set(PE_PRIMARY));
        EXPECT_EQ(readAll(false), (std::vector<int>{9, 7, 5, 3, 1})) << "fetch " << fetch;
        // A descending component: BORN descending is ID ascending here.
        ASSERT_TRUE(PERSON.set(PE_KBORN));
        EXPECT_EQ(readAll(true), (std::vector<int>{1, 3, 5, 7, 9})) << "fetch " << fetch;
    }
}

TEST_F(OdbcDriverTest, StartAtAValueReadsFromTheFirstRowAtOrAfterIt) {
    for (int id : {10, 20, 30, 40}) {
        addPerson(id, "N", "C" + std::to_string(id));
    }
    struct Case {
        int value;
        std::vector<int> forward;
        std::vector<int> backward;
    };
    // The cases are an exact hit (20), a gap (25, forward from 30, backward from 20), a value
    // before the first row (5, forward gives everything, backward gives nothing) and a value after
    // the last row (45, the reverse).
    for (const Case& c : {Case{20, {20, 30, 40}, {20, 10}}, Case{25, {30, 40}, {20, 10}},
                          Case{5, {10, 20, 30, 40}, {}}, Case{45, {}, {40, 30, 20, 10}}}) {
        PERSON.clear();
        PERSON->ID = c.value;
        // setFromBuffer takes its starting key from the buffer, and reading moves the buffer. That
        // is why the buffer is cleared and refilled before the backward pass.
        ASSERT_TRUE(PERSON.setFromBuffer(PE_PRIMARY));
        EXPECT_EQ(readAll(true), c.forward) << c.value;
        PERSON.clear();
        PERSON->ID = c.value;
        ASSERT_TRUE(PERSON.setFromBuffer(PE_PRIMARY));
        EXPECT_EQ(readAll(false), c.backward) << c.value;
    }
}

TEST_F(OdbcDriverTest, DuplicateKeyValuesAreReadInPrimaryKeyOrder) {
    for (int id : {4, 2, 3, 1}) {
        addPerson(id, "Same", "C" + std::to_string(id));
    }
    // A fetch size of 1 puts each of the four equal names in its own fetch, so the tie order by
    // primary key must hold across fetches. The lowercase "same" also finds "Same" through the
    // case-blind key.
    PERSON.setFetchSize(1);
    PERSON.clear();
    PERSON->NAME = "same";
    ASSERT_TRUE(PERSON.setFromBuffer(PE_KNAME));
    EXPECT_EQ(readAll(true), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(OdbcDriverTest, ResetToAPositionReadsThatRowFirstInBothDirections) {
    for (int id = 1; id <= 6; ++id) {
        // 'g' - id gives 'f' for ID 1 down to 'a' for ID 6, so name order is the reverse of ID
        // order.
        addPerson(id, std::string(1, static_cast<char>('g' - id)), "C" + std::to_string(id));
    }
    // Name order is 6 (a), 5 (b), 4 (c), 3 (d), 2 (e), 1 (f).
    PERSON.clear();
    PERSON->ID = 4;
    ASSERT_TRUE(PERSON.get(PE_PRIMARY));
    const rt::data::Position at4 = PERSON.position();
    // The reset starts the name-key order at row 4's position. Forward from "c" reads c, d, e, f,
    // which is IDs 4, 3, 2, 1. Backward reads c, b, a, which is IDs 4, 5, 6.
    ASSERT_TRUE(PERSON.reset(PE_KNAME, at4));
    EXPECT_EQ(readAll(true), (std::vector<int>{4, 3, 2, 1}));
    ASSERT_TRUE(PERSON.reset(PE_KNAME, at4));
    EXPECT_EQ(readAll(false), (std::vector<int>{4, 5, 6}));

    // Re-read by position after the buffer moved on.
    PERSON.clear();
    ASSERT_TRUE(PERSON.reget(at4));
    EXPECT_EQ(PERSON->ID, 4);
    EXPECT_EQ(PERSON->NAME.view(), "c");

    // A position of a row that is gone.
    ASSERT_TRUE(PERSON.erase());
    EXPECT_FALSE(PERSON.reget(at4));
    EXPECT_EQ(rt::errorCode(), RecordNotFound);
}

TEST_F(OdbcDriverTest, CaseInsensitiveKeysFollowTheCroatianAlphabet) {
    // The names mix case and use č, ć, đ, š and ž. The expected order puts č and then ć after c, đ
    // after d, š after s and ž after z, and ignores case throughout.
    const std::vector<std::string> names = {"žaba", "Zagreb", "čokolada", "Cvijet", "ćup",
                                            "Đuro", "dan",    "Šime",     "sanja",  "Ana"};
    int id = 1;
    for (const auto& n : names) {
        addPerson(id, cp(n), "C" + std::to_string(id));
        ++id;
    }
    ASSERT_TRUE(PERSON.set(PE_KNAME));
    std::vector<std::string> order;
    while (PERSON.next()) {
        // Converting back to UTF-8 lets the result be compared with the readable literals below.
        order.push_back(rt::cp1250ToUtf8(PERSON->NAME.view()));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Ana", "Cvijet", "čokolada", "ćup", "dan", "Đuro",
                                               "sanja", "Šime", "Zagreb", "žaba"}));
    // An exact read ignores case, Croatian letters included.
    PERSON.clear();
    PERSON->NAME = cp("ČOKOLADA");
    // ID 3 is "čokolada", the third name added, found from an all-uppercase key.
    ASSERT_TRUE(PERSON.get(PE_KNAME));
    EXPECT_EQ(PERSON->ID, 3);
}

TEST_F(OdbcDriverTest, Cp1250TextsPassThroughUnchanged) {
    const std::string text = cp("Čćžšđ ČĆŽŠĐ");
    addPerson(1, text, cp("ŽĐ"));
    PERSON.clear();
    PERSON->ID = 1;
    ASSERT_TRUE(PERSON.get(PE_PRIMARY));
    EXPECT_EQ(std::string(PERSON->NAME.view()), text);
    EXPECT_EQ(std::string(PERSON->CODE.view().substr(0, 2)), cp("ŽĐ"));
    // Through a statement and its rows as well.
    ASSERT_TRUE(HOLDER.sql("select name, hex(name) from person"));
    ASSERT_TRUE(HOLDER.next());
    EXPECT_EQ(std::string(HOLDER->C1.view()), text);
    // The hex of the stored column must equal this fixed byte string, so the server holds exactly
    // the bytes the program sent.
    EXPECT_EQ(std::string(HOLDER->C2.view()), "C8E69E9AF020C8C68E8AD0");
}

TEST_F(OdbcDriverTest, TheSqlPropertySendsStatementsAndReadsTheirRows) {
    addPerson(1, "Ana", "A");
    addPerson(2, "Iva", "B");
    // Statement columns map to C1, C2 and C3 in select order. The NULL in the third column reads
    // as a blank field of 20 spaces.
    ASSERT_TRUE(HOLDER.sql("select name, id, NULL from person order by id"));
    EXPECT_EQ(HOLDER.sqlText(), "select name, id, NULL from person order by id");
    ASSERT_TRUE(HOLDER.next());
    EXPECT_EQ(HOLDER->C1.view(), "Ana");
    EXPECT_EQ(HOLDER->C2.view(), "1");
    EXPECT_EQ(HOLDER->C3.view(), std::string(20, ' '));
    ASSERT_TRUE(HOLDER.next());
    EXPECT_EQ(HOLDER->C1.view(), "Iva");
    EXPECT_FALSE(HOLDER.next());
    EXPECT_EQ(rt::errorCode(), RecordNotAvailable);

    // A statement without rows changes the data; reading then finds no row.
    ASSERT_TRUE(HOLDER.sql("update person set visits = 3 where id = 2"));
    // An UPDATE returns no rows, so next fails at once. The following sum of 3 shows that the
    // update was applied.
    EXPECT_FALSE(HOLDER.next());
    ASSERT_TRUE(HOLDER.sql("select sum(visits) from person"));
    ASSERT_TRUE(HOLDER.next());
    EXPECT_EQ(HOLDER->C1.view(), "3");
    // The holder table itself is untouched.
    EXPECT_EQ(HOLDER.records(), 0);

    // A statement that the server refuses: 90 with the server's code and text.
    EXPECT_FALSE(HOLDER.sql("select nonsense from nowhere"));
    // The error the server refuses with is passed on as FileSystemError. fileErrorCode carries the
    // server's number and fileError carries its text, which names the missing table.
    EXPECT_EQ(rt::errorCode(), rt::error::FileSystemError);
    EXPECT_EQ(rt::fileErrorCode(), "1146");
    EXPECT_NE(rt::fileError().find("nowhere"), std::string::npos);
}

TEST_F(OdbcDriverTest, LongResultsReadInBlocksKeepEveryRowAndCell) {
    // More rows than one block holds, with NULLs, negative decimals, dates and a text as wide
    // as a record's field; then cells wider than a block takes, which are read row by row.
    const std::string rows = "select seq, if(seq % 7 = 0, NULL, concat('r', seq)), "
                             "cast(-seq / 8 as decimal(12, 2)), date('2024-02-28') + "
                             "interval seq day, repeat('x', seq % 256) from seq_1_to_1500";
    // seq_1_to_1500 is the server's sequence table of the numbers 1 to 1500, one row for each.
    ASSERT_TRUE(HOLDER.sql(rows)) << rt::fileError();
    std::vector<std::optional<std::string_view>> cells;
    for (int n = 1; n <= 1500; ++n) {
        // nextCells gives each cell as an optional view, and a NULL is an empty optional. next()
        // instead fills the record fields.
        ASSERT_TRUE(HOLDER.nextCells(cells)) << n;
        ASSERT_EQ(cells.size(), 5U);
        EXPECT_EQ(*cells[0], std::to_string(n));
        if (n % 7 == 0) {
            EXPECT_FALSE(cells[1].has_value()) << n;
        } else {
            EXPECT_EQ(*cells[1], "r" + std::to_string(n));
        }
        // The expected hundredths of -n/8, rounded half away from zero. For n = 3: 300 / 8 = 37
        // remainder 4, rounded to 38, so -0.38 for the exact -0.375.
        const auto units = -(n * 100 / 8 + (n * 100 % 8 >= 4 ? 1 : 0));
        EXPECT_EQ(rt::Decimal::parse(*cells[2])->units(), units) << *cells[2];
        // Each date cell is ten characters long, in the form YYYY-MM-DD.
        EXPECT_EQ(cells[3]->size(), 10U);
        EXPECT_EQ(*cells[4], std::string(static_cast<std::size_t>(n % 256), 'x'));
    }
    EXPECT_FALSE(HOLDER.nextCells(cells));
    EXPECT_EQ(rt::errorCode(), RecordNotAvailable);

    // The same rows into the record buffer, as next() reads them.
    ASSERT_TRUE(HOLDER.sql(rows));
    int read = 0;
    while (HOLDER.next()) {
        ++read;
        EXPECT_EQ(HOLDER->C1.view(), std::to_string(read));
        // Rows that are multiples of seven have a NULL second column, and through next() that NULL
        // is expected to read as empty text.
        EXPECT_EQ(HOLDER->C2.view(), read % 7 == 0 ? std::string() : "r" + std::to_string(read));
    }
    EXPECT_EQ(read, 1500);

    ASSERT_TRUE(HOLDER.sql("select repeat('y', 5000 + seq), seq from seq_1_to_3"));
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(HOLDER.nextCells(cells));
        EXPECT_EQ(*cells[0], std::string(static_cast<std::size_t>(5000 + n), 'y'));
        EXPECT_EQ(*cells[1], std::to_string(n));
    }
    EXPECT_FALSE(HOLDER.nextCells(cells));

    // Only a statement's result is read as cells.
    ASSERT_TRUE(PERSON.set());
    // PERSON is reading a table rather than the result of a statement, so nextCells refuses.
    EXPECT_FALSE(PERSON.nextCells(cells));
    EXPECT_EQ(rt::errorCode(), rt::error::FileSystemError);
}

TEST_F(OdbcDriverTest, EscapedLiteralsKeepQuotesAndBackslashesInside) {
    for (const std::string& evil :
         {std::string("a\"b"), std::string("x\\"), std::string("it's \\\" or 1=1 -- "),
          std::string("nul\0x", 5), cp("Đ\"\\'\n\r\x1a")}) {
        ASSERT_TRUE(HOLDER.sql("select " + rt::data::sqlStringLiteral(evil) + ", 'end'"))
            << rt::fileError();
        ASSERT_TRUE(HOLDER.next());
        // For texts with no NUL, find returns npos and the whole text is expected. For "nul\0x",
        // only "nul" is expected back.
        EXPECT_EQ(std::string(HOLDER->C1.view()), evil.substr(0, evil.find('\0')));
        EXPECT_EQ(HOLDER->C2.view(), "end");
    }
}

TEST_F(OdbcDriverTest, BoundParametersStayValuesWhateverTheyHold) {
    addPerson(1, "Ana", "A");
    addPerson(2, "O'Brien", "B");
    addPerson(3, "50%", "C");
    using rt::data::Value;
    struct Case {
        std::string needle;
        std::string names;
    };
    for (const Case& c : {Case{"an", "Ana"}, Case{"'", "O'Brien"}, Case{"%", "50%"},
                          Case{"\\\" ', or 1=1 -- ", ""}, Case{"", "Ana,O'Brien,50%"}}) {
        ASSERT_TRUE(HOLDER.sql("select name from person where locate(?, name) > 0 or ? = '' "
                               "order by id",
                               {Value(c.needle), Value(c.needle)}))
            << rt::fileError();
        std::string names;
        while (HOLDER.next()) {
            // The field is padded, so it is trimmed before the names are joined.
            names += (names.empty() ? "" : ",") + std::string(rt::trim(HOLDER->C1.view()));
        }
        EXPECT_EQ(names, c.names) << c.needle;
    }
    // A number, and a statement without rows.
    ASSERT_TRUE(HOLDER.sql("update person set visits = ? where id = ?",
                           {Value(std::int64_t{7}), Value(std::int64_t{2})}));
    EXPECT_FALSE(HOLDER.next());
    ASSERT_TRUE(HOLDER.sql("select visits from person where id = ?", {Value(std::int64_t{2})}));
    ASSERT_TRUE(HOLDER.next());
    EXPECT_EQ(HOLDER->C1.view().substr(0, 1), "7");
    // sqlText keeps the statement with its placeholders, not with the bound values written in.
    EXPECT_EQ(HOLDER.sqlText(), "select visits from person where id = ?");
}

TEST_F(OdbcDriverTest, LiteralsAndBoundValuesFollowTheServersEscapingMode) {
    using rt::data::LiteralEscapes;
    // "\\'" (a backslash then a quote) means different things in the two modes, so a literal built
    // for the wrong mode would not read back as the same text.
    const std::vector<std::string> evil = {"a\"b", "x\\", "it's \\\" or 1=1 --x", "\\'",
                                           cp("Đ\"\\'\n\r")};
    struct Mode {
        const char* sqlMode;
        LiteralEscapes escapes;
    };
    // With an empty sql_mode the server treats a backslash as an escape. NO_BACKSLASH_ESCAPES
    // leaves only doubled quotes. serverLiteralEscapes must report the mode just set.
    for (const Mode& mode : {Mode{"", LiteralEscapes::Backslash},
                             Mode{"NO_BACKSLASH_ESCAPES", LiteralEscapes::QuotesOnly}}) {
        ASSERT_TRUE(HOLDER.sql(std::string("SET SESSION sql_mode = '") + mode.sqlMode + "'"));
        ASSERT_EQ(rt::data::serverLiteralEscapes(HOLDER), mode.escapes) << mode.sqlMode;
        for (const std::string& text : evil) {
            ASSERT_TRUE(
                HOLDER.sql("select " + rt::data::sqlStringLiteral(text, mode.escapes) + ", 'end'"))
                << mode.sqlMode << " " << text << " " << rt::fileError();
            ASSERT_TRUE(HOLDER.next());
            EXPECT_EQ(HOLDER->C1.clipped(), text) << mode.sqlMode;
            EXPECT_EQ(HOLDER->C2.view(), "end");

            ASSERT_TRUE(HOLDER.sql("select ?", {rt::data::Value(text)})) << rt::fileError();
            ASSERT_TRUE(HOLDER.next());
            EXPECT_EQ(HOLDER->C1.clipped(), text) << mode.sqlMode;

            // A statement as shown, with its values written in, reads back the same.
            rt::data::BoundStatement bound;
            bound << "select " << rt::data::Value(text);
            // shown writes the bound value into the text as a literal escaped for the given mode.
            // Running that text must therefore read back the same value.
            ASSERT_TRUE(HOLDER.sql(bound.shown(mode.escapes))) << rt::fileError();
            ASSERT_TRUE(HOLDER.next());
            EXPECT_EQ(HOLDER->C1.clipped(), text) << mode.sqlMode;
        }
    }
}

TEST_F(OdbcDriverTest, AutoNumberedFieldsReceiveTheDatabaseNumber) {
    // NUMBERED is created and opened here. The two adds leave IDP unset and receive the database's
    // numbers, and the buffer then holds the last one, 2.
    ASSERT_TRUE(NUMBERED.create()) << rt::fileError();
    ASSERT_TRUE(NUMBERED.open());
    for (const char* text : {"one", "two"}) {
        NUMBERED.clear();
        NUMBERED->TEXT = text;
        ASSERT_TRUE(NUMBERED.add()) << rt::fileError();
    }
    EXPECT_EQ(NUMBERED->IDP, 2u);
    // A number given by the program is kept.
    NUMBERED.clear();
    // A number set by the program, 10, is stored as given. Row 2 is then read back by its number
    // to check that it is unchanged.
    NUMBERED->IDP = 10;
    NUMBERED->TEXT = "ten";
    ASSERT_TRUE(NUMBERED.add());
    NUMBERED.clear();
    NUMBERED->IDP = 2;
    ASSERT_TRUE(NUMBERED.get(0));
    EXPECT_EQ(NUMBERED->TEXT.clipped(), "two");
}

} // namespace

namespace {

TEST_F(OdbcDriverTest, AConnectionClosedByTheServerIsReplacedAtTheNextOpen) {
    addPerson(1, "Ana", "A");
    // connection_id() gives the server session that HOLDER's statements run on. Killing it through
    // db_ leaves the driver holding a dead connection.
    ASSERT_TRUE(HOLDER.sql("select connection_id()"));
    ASSERT_TRUE(HOLDER.next());
    const std::string id = HOLDER->C1.str();
    ASSERT_TRUE(db_->execute("KILL CONNECTION " + id)) << rt::fileError();
    // Closing every table of this thread makes the next open connect again instead of reusing the
    // killed session.
    rt::data::TableBase::closeAllOnThisThread();
    ASSERT_TRUE(PERSON.open()) << rt::fileErrorCode() << " " << rt::fileError();
    EXPECT_EQ(PERSON.records(), 1);
}

} // namespace
