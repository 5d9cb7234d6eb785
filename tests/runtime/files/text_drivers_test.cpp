/*
 * Tests the delimited and line text drivers against real files in a temporary folder made for each
 * test. Each test writes bytes, wraps a declaration in a TextFile that binds a driver to an
 * in-memory record, and opens or creates the file. It then either reads rows through a cursor or
 * adds rows from the record, and compares record contents or the file's bytes. The record is
 * shared with the driver: the driver fills it on each cursor step and reads from it on add. So
 * tests set fields before add, and read them right after next, previous or reget.
 */
#include "runtime/core/error.h"
#include "runtime/core/fixed_text.h"
#include "runtime/data/declaration.h"
#include "runtime/data/delimited_driver.h"
#include "runtime/data/driver.h"
#include "runtime/data/expression.h"
#include "runtime/data/line_driver.h"
#include "tests/runtime/files/temp_folder.h"
#include "tests/support/cp.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace rt::data;

// The record the delimited tests bind to: three 8-character fields under one name, L:A, then a
// number. As the expected strings show, a row's first three columns fill A[0] to A[2] and the
// fourth fills NUMBER.
struct ListRecord {
    rt::String<8> A[3];
    std::int32_t NUMBER;
};

// One 10-character field; the line tests expect each line to be cut or padded with blanks to that
// width.
struct LineRecord {
    rt::String<10> LINE;
};

// The name is captured by value, so the returned declaration does not depend on the caller's
// string. The pipe tests pass options such as "/COMMA=124" so that '|' separates the fields.
TableDeclaration listDeclaration(const std::string& name, const std::string& options = "") {
    TableDeclaration t;
    t.label = "LIST";
    t.prefix = "L";
    t.driver = DriverKind::Delimited;
    t.recordSize = sizeof(ListRecord);
    t.fields = {field("L:A", &ListRecord::A), field("L:NUMBER", &ListRecord::NUMBER)};
    t.name = [name] { return name; };
    t.options = options;
    return t;
}

// Same shape as listDeclaration, but for the line driver and with no options.
TableDeclaration lineDeclaration(const std::string& name) {
    TableDeclaration t;
    t.label = "LINES";
    t.prefix = "LN";
    t.driver = DriverKind::Line;
    t.recordSize = sizeof(LineRecord);
    t.fields = {field("LN:LINE", &LineRecord::LINE)};
    t.name = [name] { return name; };
    return t;
}

// Holds the declaration, the record and the driver made over both. The driver is handed a raw
// pointer into record_, so the object must stay where it is; deleting the copy operations also
// suppresses the implicit moves. By member order, declaration_ and record_ are built before the
// constructor body makes driver_, and driver_ is destroyed first.
template <class Record>
class TextFile {
public:
    // The driver refers to the declaration, so the file keeps its own copy.
    explicit TextFile(TableDeclaration declaration) : declaration_(std::move(declaration)) {
        // The driver's buffer is the record's own bytes. The file name is taken from the
        // declaration's name callback here, and the last string is left empty.
        DriverContext context{declaration_, reinterpret_cast<std::byte*>(&record_),
                              declaration_.name(), ""};
        // Any kind other than Line gets a delimited driver.
        driver_ = declaration_.driver == DriverKind::Line ? makeLineDriver(std::move(context))
                                                          : makeDelimitedDriver(std::move(context));
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    // Lets tests call driver methods as file->open(...).
    Driver* operator->() { return driver_.get(); }
    Record& record() { return record_; }

private:
    TableDeclaration declaration_;
    // Value-initialised, so fields that no row or test sets start empty or 0; the appending test
    // relies on this for "g,,,3".
    Record record_{};
    std::unique_ptr<Driver> driver_;
};

// Every row of the file, forward, each as its fields joined by "/".
std::vector<std::string> readList(TextFile<ListRecord>& file) {
    // An empty CursorSpec has no filter, so every row is visited.
    auto cursor = file->cursor(CursorSpec{});
    EXPECT_TRUE(cursor->startAtBeginning());
    std::vector<std::string> rows;
    while (cursor->next()) {
        const ListRecord& r = file.record();
        rows.push_back(r.A[0].clipped() + "/" + r.A[1].clipped() + "/" + r.A[2].clipped() + "/" +
                       std::to_string(r.NUMBER));
    }
    // A pass that ends normally leaves RecordNotAvailable as the last error; any other code means
    // next stopped for another reason.
    EXPECT_EQ(rt::errorCode(), rt::error::RecordNotAvailable);
    return rows;
}

// Worked rows: the quoted "two\r\nlines" is one field holding a line end, cut to 8 as
// "two\r\nlin". "short" has missing columns that come back empty and 0. A blank before a quoted
// field still gives "b,c". The sixth row's extra columns are dropped, and that row is still
// counted without a final line end, so there are 6 records.
TEST(DelimitedDriver, ReadsQuotedFieldsWithSeparatorsQuotesAndLineEnds) {
    TempFolder folder;
    folder.write("list.csv", "plain,\"a,b\",\"say \"\"hi\"\"\",12\r\n"
                             "\"two\r\nlines\",x,,-3\n"
                             "short\r\n"
                             ",,,\n"
                             "blank, \"b,c\",d,4\n"
                             "too,many,fields,7,extra,more");
    TextFile<ListRecord> file(listDeclaration(folder.name("list.csv")));
    ASSERT_TRUE(file->open(openReadWriteShared)) << rt::errorText();
    EXPECT_EQ(readList(file),
              (std::vector<std::string>{"plain/a,b/say \"hi\"/12", "two\r\nlin/x//-3", "short///0",
                                        "///0", "blank/b,c/d/4", "too/many/fields/7"}));
    EXPECT_EQ(file->records(), 6);
}

// "123456789AB" is cut to its first 8 characters, while the accented words written through cp come
// back whole.
TEST(DelimitedDriver, TextIsCp1250AndLongFieldsAreCut) {
    TempFolder folder;
    folder.write("list.csv", cp("Čćžšđ,ČĆŽŠĐ,123456789AB,1\n"));
    TextFile<ListRecord> file(listDeclaration(folder.name("list.csv")));
    ASSERT_TRUE(file->open(openReadWriteShared));
    EXPECT_EQ(readList(file), (std::vector<std::string>{cp("Čćžšđ/ČĆŽŠĐ/12345678/1")}));
}

// With '|' as the separator, a comma is plain text, so "Društvo, ogranak" is simply cut to 8 as
// "Društvo,". The ";comment" line is read as an ordinary row, and the trailing \x1a byte yields no
// row.
TEST(DelimitedDriver, PipeSeparatedFilesTakeTheSeparatorFromTheOptions) {
    TempFolder folder;
    folder.write("setup.inc",
                 cp("KORNAZIV|Društvo, ogranak|x\r\n;comment|value\r\nPUT| \"a|b\"|y\r\n\x1a"));
    TextFile<ListRecord> file(listDeclaration(folder.name("setup.inc"), "/COMMA=124"));
    ASSERT_TRUE(file->open(openReadWriteShared));
    EXPECT_EQ(readList(file), (std::vector<std::string>{cp("KORNAZIV/Društvo,/x/0"),
                                                        ";comment/value//0", "PUT/a|b/y/0"}));
}

// Quotes are expected only around a field holding the separator or a quote, with inner quotes
// doubled. A leading blank stays unquoted, and a new file gets "\r\n" line ends. A[2] is not set
// again before the second add, so it is still empty.
TEST(DelimitedDriver, AddedRowsAreQuotedOnlyWhereNeeded) {
    TempFolder folder;
    const auto declaration = listDeclaration(folder.name("out.csv"));
    TextFile<ListRecord> file(declaration);
    ASSERT_TRUE(file->create());
    ASSERT_TRUE(file->open(openReadWriteShared));
    file.record().A[0] = "a,b";
    file.record().A[1] = "q\"";
    file.record().A[2] = "";
    file.record().NUMBER = -5;
    ASSERT_TRUE(file->add());
    file.record().A[0] = "plain";
    file.record().A[1] = " lead";
    file.record().NUMBER = 0;
    ASSERT_TRUE(file->add());
    EXPECT_EQ(folder.read("out.csv"), "\"a,b\",\"q\"\"\",,-5\r\nplain, lead,,0\r\n");
    EXPECT_EQ(readList(file), (std::vector<std::string>{"a,b/q\"//-5", "plain/ lead//0"}));
}

// The file uses "\n" and its last line is open. The expected bytes show "\n" inserted before the
// new row and the new row ended with "\n" too.
TEST(DelimitedDriver, AddingKeepsTheFilesLineEndsAndClosesAnOpenLastLine) {
    TempFolder folder;
    folder.write("lf.csv", "a,b,c,1\nd,e,f,2");
    TextFile<ListRecord> file(listDeclaration(folder.name("lf.csv")));
    ASSERT_TRUE(file->open(openReadWriteShared));
    file.record().A[0] = "g";
    file.record().NUMBER = 3;
    ASSERT_TRUE(file->add());
    EXPECT_EQ(folder.read("lf.csv"), "a,b,c,1\nd,e,f,2\ng,,,3\n");
}

// The file mixes "\r\n" and "\n". Calling previous right after startAtBeginning walks from the
// last row back: 3, 2, 1.
TEST(DelimitedDriver, ReadsBackwardsAndFromAPosition) {
    TempFolder folder;
    folder.write("list.csv", "a,,,1\r\nb,,,2\nc,,,3\r\n");
    TextFile<ListRecord> file(listDeclaration(folder.name("list.csv")));
    ASSERT_TRUE(file->open(openReadWriteShared));
    auto cursor = file->cursor(CursorSpec{});
    ASSERT_TRUE(cursor->startAtBeginning());
    std::vector<std::int32_t> backwards;
    while (cursor->previous()) {
        backwards.push_back(file.record().NUMBER);
    }
    EXPECT_EQ(backwards, (std::vector<std::int32_t>{3, 2, 1}));
    EXPECT_EQ(rt::errorCode(), rt::error::RecordNotAvailable);

    // After the backward pass ran off the start, the first next yields row 1 and the second yields
    // row 2, whose position is kept.
    ASSERT_TRUE(cursor->next());
    ASSERT_TRUE(cursor->next());
    const Position second = cursor->position();
    // From a saved position, the first step in either direction returns that row itself before
    // moving on.
    ASSERT_TRUE(cursor->startAtPosition(second));
    ASSERT_TRUE(cursor->previous());
    EXPECT_EQ(file.record().NUMBER, 2);
    ASSERT_TRUE(cursor->previous());
    EXPECT_EQ(file.record().NUMBER, 1);
    ASSERT_TRUE(cursor->startAtPosition(second));
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(file.record().NUMBER, 2);
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(file.record().NUMBER, 3);

    // Zeroed first, so the check proves that reget refilled the record from the file.
    file.record().NUMBER = 0;
    ASSERT_TRUE(file->reget(second));
    EXPECT_EQ(file.record().NUMBER, 2);
}

// The filter is parsed against the declaration, so L:NUMBER binds to the field the driver fills;
// next skips the row where NUMBER is 2.
TEST(DelimitedDriver, FiltersSkipRows) {
    TempFolder folder;
    folder.write("list.csv", "a,,,1\nb,,,2\nc,,,3\n");
    const auto declaration = listDeclaration(folder.name("list.csv"));
    TextFile<ListRecord> file(declaration);
    ASSERT_TRUE(file->open(openReadWriteShared));
    CursorSpec spec;
    spec.filter = parseExpression("L:NUMBER <> 2", Binder(&declaration));
    auto cursor = file->cursor(spec);
    ASSERT_TRUE(cursor->startAtBeginning());
    std::vector<std::int32_t> numbers;
    while (cursor->next()) {
        numbers.push_back(file.record().NUMBER);
    }
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 3}));
}

// Expected codes: opening a missing file gives FileNotFound, and opening twice gives
// FileAlreadyOpen. An add on a read-only open gives AccessDenied, and a put before any row was
// read gives FileSystemError. Asking for records after close returns no value with FileNotOpen,
// and creating inside a missing folder gives FileNotFound.
TEST(DelimitedDriver, OpenAndWriteErrors) {
    TempFolder folder;
    TextFile<ListRecord> missing(listDeclaration(folder.name("missing.csv")));
    EXPECT_FALSE(missing->open(openReadWriteShared));
    EXPECT_EQ(rt::errorCode(), rt::error::FileNotFound);

    folder.write("list.csv", "a,b,c,1\n");
    TextFile<ListRecord> file(listDeclaration(folder.name("list.csv")));
    ASSERT_TRUE(file->open(openReadOnlyShared));
    EXPECT_FALSE(file->open(openReadOnlyShared));
    EXPECT_EQ(rt::errorCode(), rt::error::FileAlreadyOpen);
    EXPECT_FALSE(file->add());
    EXPECT_EQ(rt::errorCode(), rt::error::AccessDenied);
    EXPECT_FALSE(file->put());
    EXPECT_EQ(rt::errorCode(), rt::error::FileSystemError);
    ASSERT_TRUE(file->close());
    EXPECT_FALSE(file->records().has_value());
    EXPECT_EQ(rt::errorCode(), rt::error::FileNotOpen);

    TextFile<ListRecord> nowhere(listDeclaration(folder.name("no-folder/list.csv")));
    EXPECT_FALSE(nowhere->create());
    EXPECT_EQ(rt::errorCode(), rt::error::FileNotFound);
}

// Only "setup_vm.inc" exists, so asking for "SETUP_VM.INC" is expected to find it by ignoring
// case.
TEST(DelimitedDriver, FileNamesIgnoreCaseWhenNoExactSpellingExists) {
    TempFolder folder;
    folder.write("setup_vm.inc", "A|1\n");
    TextFile<ListRecord> file(listDeclaration(folder.name("SETUP_VM.INC"), "/COMMA=124"));
    ASSERT_TRUE(file->open(openReadWriteShared)) << rt::errorText();
    EXPECT_EQ(readList(file), (std::vector<std::string>{"A/1//0"}));
}

// Both "\r\n" and "\n" end a line, and commas and quotes stay plain text. The long line is cut to
// 10, the empty line is all blanks, and the open last line is still read. str() keeps the padding
// blanks, unlike clipped().
TEST(LineDriver, ReadsWholeLinesWithEitherLineEndAndCutsThem) {
    TempFolder folder;
    folder.write("answer.txt", "first, \"line\"\r\nsecond line is long\n\nlast");
    TextFile<LineRecord> file(lineDeclaration(folder.name("answer.txt")));
    ASSERT_TRUE(file->open(openReadWriteShared));
    auto cursor = file->cursor(CursorSpec{});
    ASSERT_TRUE(cursor->startAtBeginning());
    std::vector<std::string> lines;
    while (cursor->next()) {
        lines.push_back(file.record().LINE.str());
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{"first, \"li", "second lin", "          ", "last      "}));
}

// The expected bytes show each added line written without the record's trailing blanks and ended
// with "\r\n".
TEST(LineDriver, CreatesAndAppendsLinesWithoutTrailingBlanks) {
    TempFolder folder;
    TextFile<LineRecord> file(lineDeclaration(folder.name("batfile.bat")));
    ASSERT_TRUE(file->create());
    ASSERT_TRUE(file->open(openReadWriteShared));
    file.record().LINE = cp("Čćžš a");
    ASSERT_TRUE(file->add());
    file.record().LINE = "b, \"c\"";
    ASSERT_TRUE(file->add());
    EXPECT_EQ(folder.read("batfile.bat"), cp("Čćžš a") + "\r\nb, \"c\"\r\n");
    EXPECT_EQ(file->records(), 2);
}

} // namespace
