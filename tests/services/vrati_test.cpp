// VRATI: a scalar query through QXSELECT.

#include "database_fixture.h"
#include "runtime/ui/message_box.h"
#include "services/donor_rules/vrati.h"

#include <gtest/gtest.h>

namespace {

using namespace services_test;

class VratiTest : public DatabaseTest {};

struct QueryCase {
    const char* name;
    const char* statement;
    std::string answer;
};

class VratiAnswerTest : public DatabaseTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(VratiAnswerTest, AnswersTheFirstColumnOfTheFirstRow) {
    sql("insert into zupanije (sifrazupanije, naziv) values (1, '  Grad Zagreb  '), (2, "
        "'Istarska')");
    std::string answer = "unset";
    const auto boxes = runner.run([&] { answer = VRATI(GetParam().statement); });
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(answer, GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, VratiAnswerTest,
    ::testing::Values(QueryCase{"CountOverAnEmptyTable", "select count(*) from davatelji", "0"},
                      QueryCase{"CountOfRows", "select count(*) from zupanije", "2"},
                      QueryCase{"FirstRowTrimmed",
                                "select naziv from zupanije order by sifrazupanije", "Grad Zagreb"},
                      QueryCase{"NoRow", "select naziv from zupanije where sifrazupanije = 9", ""},
                      QueryCase{"NullIsEmpty", "select max(id) from davatelji", ""},
                      QueryCase{"SumOfNumbers", "select sum(sifrazupanije) from zupanije", "3"},
                      QueryCase{"CutAt150Characters", "select repeat('x', 200)",
                                std::string(150, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VratiTest, ARefusedStatementIsShownAndGivesAnEmptyAnswer) {
    std::string answer = "unset";
    const auto boxes = runner.run([&] { answer = VRATI("select nema from nigdje"); });
    EXPECT_EQ(answer, "");
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text, "select nema from nigdje");
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_EQ(boxes[0].icon, rt::ui::Icon::None);
    EXPECT_EQ(boxes[0].buttons, std::vector<int>{rt::ui::button::ok});
}

TEST_F(VratiTest, AServerThatCannotBeReachedIsSaidPlainlyWithoutTheStatement) {
    std::string answer = "unset";
    const auto boxes = runner.run([&] {
        const std::string connection = VRATI("select connection_id()");
        // The connection is lost, and connecting anew fails: the database has gone.
        sql("KILL CONNECTION " + connection);
        sql("DROP DATABASE `" + db->name() + "`");
        answer = VRATI("select count(*) from zupanije");
    });
    EXPECT_EQ(answer, "");
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_TRUE(boxes[0].text.starts_with("Nema veze s bazom podataka!|")) << boxes[0].text;
    EXPECT_EQ(boxes[0].text.find("select"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].caption, "Baza podataka");
    EXPECT_EQ(boxes[0].icon, rt::ui::Icon::Stop);
}

TEST_F(VratiTest, LeavesQxselectOpenWithoutCountingAUser) {
    bool open = false;
    int used = -1;
    std::string second;
    runner.run([&] {
        VRATI("select 1");
        open = QXSELECT.isOpen();
        used = QXSELECT.used();
        second = VRATI("select 2");
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(used, 0);
    EXPECT_EQ(second, "2");
}

} // namespace
