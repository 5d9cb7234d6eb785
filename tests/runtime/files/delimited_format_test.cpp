/*
 * Tests the delimited-text reader and writer, the separator option, and how names become local
 * paths. LineReader pulls records or lines from a stream, splitting at the separator outside
 * quotes and tracking a byte offset and an open quote. formatRecord writes the reverse and reads
 * back the same. localPath trims, turns backslashes into slashes, converts to UTF-8 and matches
 * existing files ignoring case. The native-name helpers map a name to one .db file and a table in
 * it.
 */
#include "runtime/data/delimited_format.h"
#include "runtime/data/local_path.h"
#include "tests/runtime/files/temp_folder.h"
#include "tests/support/cp.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using rt::data::text::LineReader;

// Collects every record readRecord yields; fields is refilled on each call and copied, and empty
// input gives no records.
std::vector<std::vector<std::string>> records(const std::string& bytes, char separator) {
    std::istringstream input(bytes);
    LineReader reader(input);
    std::vector<std::vector<std::string>> all;
    std::vector<std::string> fields;
    while (reader.readRecord(fields, separator)) {
        all.push_back(fields);
    }
    return all;
}

using Records = std::vector<std::vector<std::string>>;

TEST(DelimitedFormat, SplitsRecordsAtSeparatorsOutsideQuotes) {
    struct Case {
        std::string bytes;
        Records expected;
    };
    // The cases show several rules. CRLF and LF both end a record, and a doubled quote inside
    // quotes is one quote. A quoted field may span line ends, and a blank line is one empty field.
    // A quote inside an unquoted field is kept, and text after a closing quote joins the field. A
    // 0x1a after the last line end is dropped, but one inside a field stays.
    const std::vector<Case> cases = {
        {"a,b,c\r\n", {{"a", "b", "c"}}},
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"\"a,b\",\"\"\"q\"\"\",x\n", {{"a,b", "\"q\"", "x"}}},
        {"\"two\r\nlines\",x\r\nnext\r\n", {{"two\r\nlines", "x"}, {"next"}}},
        {"\n\n", {{""}, {""}}},
        {",,\n", {{"", "", ""}}},
        {"in\"side,\"x\"tail\n", {{"in\"side", "xtail"}}},
        // Blanks before an opening quote: one quoted field, the blanks dropped.
        {"1, \"Kos, Iva\",x\n", {{"1", "Kos, Iva", "x"}}},
        {"  \"a,b\" ,c\n", {{"a,b ", "c"}}},
        {"a b\"c,d\n", {{"a b\"c", "d"}}},
        {"1,  ,x\n", {{"1", "  ", "x"}}},
        {"\"open quote,runs\nto the end", {{"open quote,runs\nto the end"}}},
        {"lone\rcr,x\n", {{"lone\rcr", "x"}}},
        {"a,b\r\n\x1a", {{"a", "b"}}},
        {"a\x1a,b\n", {{"a\x1a", "b"}}},
        {"", {}},
    };
    // Each case passes its bytes as the failure message, so a failing case is easy to find.
    for (const Case& c : cases) {
        EXPECT_EQ(records(c.bytes, ','), c.expected) << c.bytes;
    }
    // With '|' as separator a comma is plain text, and quotes guard the '|' inside "d|e".
    EXPECT_EQ(records("a|b,c|\"d|e\"\n", '|'), (Records{{"a", "b,c", "d|e"}}));
}

// A record whose quote is never closed runs to the end of the data, and says so.
TEST(DelimitedFormat, TellsARecordWhoseQuoteIsNeverClosed) {
    // "a,\"x\"\"" stays open: the doubled quote after x is an escaped quote, not a close. A quote
    // in the middle of an unquoted field opens nothing.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"a,\"b,c", true},   {"\"open", true},      {"a,\"b\",c", false}, {"a,\"\"\"\"", false},
        {"a,\"x\"\"", true}, {"in\"side,x", false}, {"a, \"b,c", true},
    };
    for (const auto& [bytes, open] : cases) {
        std::istringstream input(bytes);
        LineReader reader(input);
        std::vector<std::string> fields;
        // The record is still returned when its quote never closes; unclosedQuote() is how the
        // caller learns of it.
        ASSERT_TRUE(reader.readRecord(fields, ',')) << bytes;
        EXPECT_EQ(reader.unclosedQuote(), open) << bytes;
    }
}

TEST(DelimitedFormat, ReadsLinesWithEitherLineEnd) {
    // Each letter is one byte after cp, so the offsets count bytes. "Čćžšđ" plus CRLF ends at 7,
    // plus 5 letters and LF ends at 13, the empty line ends at 14, and "last" ends at 18 with no
    // line end.
    std::istringstream input(cp("Čćžšđ\r\nČĆŽŠĐ\n\nlast"));
    LineReader reader(input);
    std::vector<std::string> lines;
    std::string line;
    std::vector<std::uint64_t> offsets;
    while (reader.readLine(line)) {
        lines.push_back(line);
        // offset() is taken after each line, so it points past that line's end.
        offsets.push_back(reader.offset());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{cp("Čćžšđ"), cp("ČĆŽŠĐ"), "", "last"}));
    EXPECT_EQ(offsets, (std::vector<std::uint64_t>{7, 13, 14, 18}));
}

TEST(DelimitedFormat, FormatsRecordsQuotingOnlyWhereNeeded) {
    const std::vector<std::string_view> fields = {"plain", "a,b",        "say \"hi\"",
                                                  "",      "two\nlines", "x|y"};
    // Only fields holding the separator, a quote or a line end are quoted, with inner quotes
    // doubled. An empty field stays bare, and "x|y" is quoted only when '|' is the separator.
    EXPECT_EQ(rt::data::text::formatRecord(fields, ','),
              "plain,\"a,b\",\"say \"\"hi\"\"\",,\"two\nlines\",x|y");
    EXPECT_EQ(rt::data::text::formatRecord(fields, '|'),
              "plain|a,b|\"say \"\"hi\"\"\"||\"two\nlines\"|\"x|y\"");
    // What is written reads back as it was.
    EXPECT_EQ(records(rt::data::text::formatRecord(fields, ',') + "\r\n", ','),
              (Records{{fields.begin(), fields.end()}}));
}

TEST(DelimitedFormat, SeparatorComesFromTheCommaOption) {
    // The value after /COMMA= is a decimal character code (124 is '|', 59 is ';'). The option is
    // found among others in any case, and a non-number falls back to ','.
    EXPECT_EQ(rt::data::text::separatorFromOptions(""), ',');
    EXPECT_EQ(rt::data::text::separatorFromOptions("/COMMA=124"), '|');
    EXPECT_EQ(rt::data::text::separatorFromOptions("/quickscan /comma=59"), ';');
    EXPECT_EQ(rt::data::text::separatorFromOptions("/COMMA=x"), ',');
}

TEST(LocalPath, NamesBecomePosixPathsInUtf8) {
    EXPECT_EQ(rt::data::localPath("meni.inc"), std::filesystem::path("meni.inc"));
    // Surrounding blanks are trimmed and backslashes become slashes.
    EXPECT_EQ(rt::data::localPath("  Podloge\\tmp.xls  "),
              std::filesystem::path("Podloge/tmp.xls"));
    // The code-page name from cp comes back as a UTF-8 path.
    EXPECT_EQ(rt::data::localPath(cp("Šifre.csv")), std::filesystem::path("Šifre.csv"));
}

TEST(LocalPath, AnExistingFileIsFoundWhateverTheCaseOfItsName) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "Podloge");
    folder.write("Podloge/Šifre.csv", "x");
    // Each part of the path is matched to the existing entry ignoring case, and the path returned
    // has the names as they are on disk.
    EXPECT_EQ(rt::data::localPath(cp(folder.name("PODLOGE/ŠIFRE.CSV"))),
              folder.path() / "Podloge" / "Šifre.csv");
    // No such file: the name is kept as written, for a file about to be created.
    EXPECT_EQ(rt::data::localPath(folder.name("PODLOGE/NEW.CSV")),
              folder.path() / "PODLOGE/NEW.CSV");
}

TEST(LocalPath, NativeNamesMapToOneDbFileWithTables) {
    using rt::data::nativeFilePath;
    using rt::data::splitNativeName;
    // ".db" is added to a bare name, and a name already ending in .db is kept.
    EXPECT_EQ(nativeFilePath("KOR"), std::filesystem::path("KOR.db"));
    // Text after "\!" names a table inside the file; only the part before it makes the file name.
    EXPECT_EQ(nativeFilePath("File.upg\\!Version"), std::filesystem::path("File.upg.db"));
    EXPECT_EQ(nativeFilePath("archive.db"), std::filesystem::path("archive.db"));
    EXPECT_EQ(splitNativeName("File.upg\\!Version").table, "Version");
    EXPECT_EQ(splitNativeName("File.upg\\!Version").file, "File.upg");
    // A name without "\!" uses the table "records".
    EXPECT_EQ(splitNativeName("KOR").table, "records");
}

} // namespace
