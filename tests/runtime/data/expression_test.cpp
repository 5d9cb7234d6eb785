#include "person_table.h"
#include "runtime/data/expression.h"
#include "runtime/data/field_access.h"
#include "tests/support/cp.h"

#include <gtest/gtest.h>

namespace {

using rt::data::Binder;
using rt::data::Value;

class ExpressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        PERSON.clear();
        PERSON->ID = 42;
        PERSON->NAME = cp("Čović");
        PERSON->CODE = "ab";
        PERSON->AMOUNT = *rt::Decimal::parse("12.50");
        PERSON->BORN = 100;
        binder_.bind("Loc:Godina", year_).bindText("Loc:Text", text_.data, sizeof(text_.data));
    }

    Value eval(const std::string& text) {
        const auto e = rt::data::parseExpression(text, binder_);
        return rt::data::evaluate(*e, personDeclaration(), PERSON.recordBytes());
    }

    std::int32_t year_ = 2024;
    rt::String<10> text_{cp("ović")};
    Binder binder_{&personDeclaration()};
};

TEST_F(ExpressionTest, EvaluatesOverTheRecordAndBoundVariables) {
    struct Case {
        std::string text;
        std::string value;
    };
    for (const Case& c : std::vector<Case>{
             {"pe:id", "42"},
             {"PE:ID + 8 * 2", "58"},
             {"(pe:id - 2) / 8", "5.000000"},
             {"pe:amount * 2", "25.00"},
             {"-pe:born", "-100"},
             {"Loc:Godina", "2024"},
             {"pe:code & '|' & pe:id", "ab|42"},
             {"UPPER(pe:name)", cp("ČOVIĆ")},
             {"LOWER('ŠĐ')", cp("šđ")},
             {"SUB(pe:name, 2, 3)", cp("ovi")},
             {"INSTRING(Loc:Text, pe:name, 1, 1)", "2"},
             {"INSTRING('x', pe:name, 1, 1)", "0"},
             {"LEN(pe:code)", "2"},
             {"pe:id = 42", "1"},
             {"pe:id <> 42", "0"},
             {"pe:id ~= 41", "1"},
             {"pe:id >= 42 AND pe:born < 101", "1"},
             {"pe:id > 42 OR pe:born = 100", "1"},
             {"NOT pe:id = 42", "0"},
             {"~(pe:id = 42)", "0"},
             {"pe:code = 'ab'", "1"},
             {"pe:code = 'AB'", "0"},
             {"UPPER(pe:code) = 'AB'", "1"},
             {"'10' = 10", "1"},
             {"'a''b'", "a'b"},
         }) {
        EXPECT_EQ(eval(cp(c.text)).text(), c.value) << c.text;
    }
}

TEST_F(ExpressionTest, FaultsAreReportedWithTheirCause) {
    for (const char* text : {"pe:nosuch", "pe:id +", "UPPER(pe:name", "'open", "NOSUCH(1)",
                             "SUB(pe:name, 1)", "pe:id pe:id", "da:id = 1", "#"}) {
        EXPECT_THROW(rt::data::parseExpression(text, binder_), rt::data::ExpressionError) << text;
    }
}

TEST_F(ExpressionTest, NamesOfOtherTablesResolveOnlyThroughBindings) {
    // "org:id" must not fall to the view's own ID.
    EXPECT_THROW(rt::data::parseExpression("org:id = 1", binder_), rt::data::ExpressionError);
    std::int32_t org = 42;
    binder_.bind("ORG:ID", org);
    EXPECT_EQ(eval("pe:id = org:id").text(), "1");
}

TEST_F(ExpressionTest, OrderTextsSplitIntoTermsWithDirections) {
    const auto terms = rt::data::parseOrder("+UPPER(pe:name),-pe:id, pe:born", binder_);
    ASSERT_EQ(terms.size(), 3u);
    EXPECT_FALSE(terms[0].descending);
    EXPECT_EQ(terms[0].expression->kind, rt::data::Expression::Kind::Call);
    EXPECT_TRUE(terms[1].descending);
    EXPECT_FALSE(terms[2].descending);
    EXPECT_THROW(rt::data::parseOrder("+pe:id,,", binder_), rt::data::ExpressionError);

    const auto& decl = personDeclaration();
    const auto key = rt::data::keyOrder(decl, decl.keys[PE_KBORN.index]);
    ASSERT_EQ(key.size(), 2u);
    EXPECT_TRUE(key[0].descending);
    EXPECT_EQ(key[1].expression->name, "UPPER"); // a text of a case-insensitive key
}

TEST_F(ExpressionTest, SqlTranslationBindsEveryValue) {
    const auto column = [](std::size_t f) {
        return "`" + personDeclaration().fields[f].column + "`";
    };
    struct Case {
        std::string text;
        std::string sql;
        std::vector<std::string> parameters;
    };
    for (const Case& c : std::vector<Case>{
             {"pe:born = Loc:Godina", "(`born_on` = ?)", {"2024"}},
             {"(INSTRING('AB',UPPER(pe:name),1,1))", "LOCATE(?,UPPER(`name`),?)", {"AB", "1"}},
             {"SUB(UPPER(pe:code),1,2) = 'X\"'",
              "(SUBSTRING(UPPER(`code`),?,?) = ?)",
              {"1", "2", "X\""}},
             {"NOT pe:id = 1 OR pe:name & Loc:Text = ''",
              "((NOT (`id` = ?)) OR (CONCAT(`name`,?) = ?))",
              {"1", cp("ović"), ""}},
         }) {
        const auto fragment = rt::data::toSql(*rt::data::parseExpression(c.text, binder_), column);
        EXPECT_EQ(fragment.text, c.sql) << c.text;
        std::vector<std::string> parameters;
        for (const auto& p : fragment.parameters) {
            parameters.push_back(p.text());
        }
        EXPECT_EQ(parameters, c.parameters) << c.text;
    }
}

TEST(ValueTest, ComparesNumbersExactlyAndTextsInCroatianOrder) {
    using rt::data::Number;
    EXPECT_EQ(rt::data::compareValues(Value(Number{250, 2}), Value(Number{25, 1})), 0);
    EXPECT_LT(rt::data::compareValues(Value(Number{-1, 0}), Value(Number{0, 0})), 0);
    EXPECT_LT(rt::data::compareValues(Value(cp("Cvijet")), Value(cp("Čačak"))), 0);
    EXPECT_EQ(rt::data::compareValues(Value(std::string("ab  ")), Value(std::string("ab"))), 0);
    EXPECT_EQ(Value(std::string(" 12.5x")).number().units, 125);
    EXPECT_EQ(Value(Number{-5, 2}).text(), "-0.05");
}

} // namespace
