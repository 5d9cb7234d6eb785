/*
 * Tests the text helpers behind SQL access that need no server. Literals are escaped, identifiers
 * are backquoted, and an ODBC owner string is split into data source, user, password and database.
 * Connection strings are built from those parts, and a read position of key and order values is
 * encoded to text and decoded back.
 */
#include "runtime/data/odbc/owner.h"
#include "runtime/data/odbc/position.h"
#include "runtime/data/sql_literal.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlLiteralTest, EscapesEverySpecialByte) {
    struct Case {
        std::string text;
        std::string literal;
    };
    // The cases show that quote, apostrophe, backslash, NUL, newline, carriage return and the byte
    // 0x1a are escaped with a backslash. Bytes above 127 pass unchanged, and an empty text gives
    // just the two quotes.
    for (const Case& c : std::vector<Case>{
             {"", "\"\""},
             {"abc", "\"abc\""},
             {"a\"b", "\"a\\\"b\""},
             {"it's", "\"it\\'s\""},
             {"c:\\dir\\", "\"c:\\\\dir\\\\\""},
             {std::string("a\0b", 3), "\"a\\0b\""},
             {"l1\nl2\r", "\"l1\\nl2\\r\""},
             {"\x1a", "\"\\Z\""},
             {"\xC8\xE6", "\"\xC8\xE6\""},
         }) {
        EXPECT_EQ(rt::data::sqlStringLiteral(c.text), c.literal);
    }
}

TEST(SqlLiteralTest, QuotesIdentifiers) {
    // A backquote inside the name is doubled.
    EXPECT_EQ(rt::data::sqlIdentifier("a`b"), "`a``b`");
    // Each dot-separated part is quoted on its own.
    EXPECT_EQ(rt::data::sqlQualifiedName("vomar.davatelji"), "`vomar`.`davatelji`");
    EXPECT_EQ(rt::data::sqlQualifiedName("davatelji"), "`davatelji`");
}

TEST(OdbcOwnerTest, SplitsTheOwnerString) {
    struct Case {
        std::string owner;
        std::string dsn, user, password, database;
    };
    // Each part is trimmed of blanks, and parts that are not given come back empty. The password
    // may hold commas, semicolons and braces. It runs up to the last ",database=", so an earlier
    // "DATABASE=b" stays inside it.
    for (const Case& c : std::vector<Case>{
             {"vomar,ivo,tajna,database=baza", "vomar", "ivo", "tajna", "baza"},
             {" vomar , ivo ,ta,j;n}a,database= baza ", "vomar", "ivo", "ta,j;n}a", "baza"},
             {"vomar,ivo,x,DATABASE=b,database=c", "vomar", "ivo", "x,DATABASE=b", "c"},
             {"vomar,ivo,,database=b", "vomar", "ivo", "", "b"},
             {"vomar,ivo,pw", "vomar", "ivo", "pw", ""},
             {"vomar", "vomar", "", "", ""},
         }) {
        const auto o = rt::data::parseOdbcOwner(c.owner);
        ASSERT_TRUE(o) << c.owner;
        EXPECT_EQ(o->dataSource, c.dsn) << c.owner;
        EXPECT_EQ(o->user, c.user) << c.owner;
        EXPECT_EQ(o->password, c.password) << c.owner;
        EXPECT_EQ(o->database, c.database) << c.owner;
    }
    // An empty data source, even one made only of blanks, is refused.
    EXPECT_FALSE(rt::data::parseOdbcOwner(" ,ivo,pw,database=x"));
}

TEST(OdbcOwnerTest, ConnectionStringsBraceEveryValueAndHideThePassword) {
    // The password holds both ';' and '}', the two characters that could end a braced value.
    const rt::data::OdbcOwner o{"vomar", "ivo", "a;b}c", "baza"};
    // Each value is braced and a '}' inside is doubled ("a;b}c" becomes "{a;b}}c}"), so ';' cannot
    // end it early.
    EXPECT_EQ(rt::data::odbcConnectionString(o),
              "DSN={vomar};UID={ivo};PWD={a;b}}c};DATABASE={baza};CHARSET=cp1250;");
    const std::string shown = rt::data::odbcConnectionStringForDisplay(o);
    EXPECT_EQ(shown.find("a;b"), std::string::npos);
    EXPECT_NE(shown.find("PWD=***"), std::string::npos);
}

TEST(PositionTest, EncodesAndDecodesKeyAndOrderValues) {
    using rt::data::Value;
    // The key text holds ':', ';' and even "K1;", showing that such characters inside a value do
    // not confuse decoding.
    const std::vector<Value> key = {Value(std::int64_t{42}), Value(std::string("a:b;K1;"))};
    // Number{-305, 2} is -305 with two decimals, which reads back as "-3.05".
    const std::vector<Value> order = {Value(std::string("")), Value(rt::data::Number{-305, 2})};
    const auto decoded = rt::data::decodePosition(rt::data::encodePosition(key, order));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->key.size(), 2u);
    EXPECT_EQ(decoded->key[0].text(), "42");
    EXPECT_TRUE(decoded->key[0].isNumber());
    EXPECT_EQ(decoded->key[1].text(), "a:b;K1;");
    ASSERT_EQ(decoded->order.size(), 2u);
    EXPECT_EQ(decoded->order[1].text(), "-3.05");
    // Each malformed text, from empty to truncated or unknown markers, gives no position rather
    // than a partial one.
    for (const char* bad : {"", "K1;", "K1;T5:ab", "K0;O0;x", "X"}) {
        EXPECT_FALSE(rt::data::decodePosition(bad)) << bad;
    }
}

} // namespace
