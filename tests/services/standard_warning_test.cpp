// STANDARDWARNING as the user sees it, the error it reports, RISAVEERROR and the end of the
// program after the fatal messages.

#include "procedure_runner.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/data/connection_failure.h"
#include "runtime/ui/message_box.h"
#include "services/messages/standard_warning.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace services_test;
namespace button = rt::ui::button;

// ERRORTEXT: the description padded to 150 characters.
std::string padded(std::string text) {
    text.resize(150, ' ');
    return text;
}

class StandardWarningTest : public ::testing::Test {
protected:
    ProcedureRunner runner;
};

TEST_F(StandardWarningTest, ShowsTheMessageWithTheCurrentErrorAndReturnsTheButton) {
    int answer = 0;
    const auto boxes = runner.run([&] {
        rt::setError(rt::error::RecordNotFound);
        answer = STANDARDWARNING(17, "naselja");
    });
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].caption, "Delete Operation Error");
    EXPECT_EQ(boxes[0].text, "An error (" + padded("Record Not Found (35)") +
                                 ") was experienced when attempting to delete a record from the "
                                 "file naselja.");
    EXPECT_EQ(boxes[0].icon, rt::ui::Icon::Exclamation);
    EXPECT_EQ(boxes[0].buttons, std::vector<int>{button::ok});
    EXPECT_EQ(answer, button::ok);
}

struct AnswerCase {
    int id;
    const char* press;
    int result;
};

class StandardWarningAnswerTest : public StandardWarningTest,
                                  public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(StandardWarningAnswerTest, ReturnsTheValueOfTheButtonPressed) {
    int answer = 0;
    const auto boxes =
        runner.run([&] { answer = STANDARDWARNING(GetParam().id); }, always(GetParam().press));
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(answer, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, StandardWarningAnswerTest,
    ::testing::Values(AnswerCase{16, "Yes", button::yes}, AnswerCase{16, "No", button::no},
                      AnswerCase{18, "Cancel", button::cancel}, AnswerCase{23, "No", button::no},
                      AnswerCase{25, "Retry", button::retry}, AnswerCase{32, "OK", button::ok},
                      AnswerCase{33, "Cancel", button::cancel}, AnswerCase{2, "Yes", button::yes}));

TEST_F(StandardWarningTest, DefaultButtonsAreThoseOfTheList) {
    std::vector<int> answers;
    runner.run([&] {
        for (const int id : {16, 23, 29, 33, 37}) {
            answers.push_back(STANDARDWARNING(id, "Down"));
        }
    });
    EXPECT_EQ(answers,
              (std::vector<int>{button::cancel, button::no, button::yes, button::no, button::yes}));
}

TEST_F(StandardWarningTest, TheShorterFormsPassEmptyTexts) {
    const auto boxes = runner.run([] {
        rt::clearError();
        STANDARDWARNING(8, "Iznos");
        STANDARDWARNING(8);
    });
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[0].text, "Vrijednost od Iznos mora biti manja od  .");
    EXPECT_EQ(boxes[1].text, "Vrijednost od  mora biti manja od  .");
}

TEST_F(StandardWarningTest, ASavedErrorIsReportedOnceDespiteTheRollbackAfterIt) {
    const auto boxes = runner.run([] {
        rt::setError(rt::error::CreatesDuplicateKey);
        RISAVEERROR();
        rt::setError(rt::error::FileNotOpen); // what a rollback may leave
        STANDARDWARNING(14);
        STANDARDWARNING(14);
    });
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[0].text, "An error was experienced during the update of record.  Error: " +
                                 padded("Creates Duplicate Key (40)") + ".");
    EXPECT_EQ(boxes[1].text, "An error was experienced during the update of record.  Error: " +
                                 padded("File Not Open (37)") + ".");
}

TEST_F(StandardWarningTest, AFileSystemErrorIsDescribedInTheDriversOwnWords) {
    const auto boxes = runner.run([] {
        rt::setFileSystemError("1146", "Table 'vomar.akcije' doesn't exist");
        STANDARDWARNING(30, "vomar.akcije");
        rt::setFileSystemError("1205", "Lock wait timeout exceeded");
        RISAVEERROR();
        rt::clearError();
        STANDARDWARNING(14);
    });
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[0].text, "Datoteku: (vomar.akcije) ne mogu otvoriti   Greska: " +
                                 padded("Table 'vomar.akcije' doesn't exist (1146)") + ".");
    EXPECT_NE(boxes[1].text.find(rt::utf8ToCp1250("Podatke koje spremate upravo mijenja druga "
                                                  "radna stanica; pokušajte ponovno za "
                                                  "trenutak. (1205)")),
              std::string::npos)
        << boxes[1].text;
}

// A failure because the server cannot be reached is said in plain words with what was not
// done, once in the user's turn: the failures that follow from it are not shown again.
TEST_F(StandardWarningTest, AServerThatCannotBeReachedIsSaidOnceWithWhatWasNotDone) {
    const auto boxes = runner.run([] {
        rt::setFileSystemError("2006", "MySQL server has gone away");
        RISAVEERROR();
        rt::clearError();
        STANDARDWARNING(14);
        rt::setError(rt::error::FileNotOpen);
        STANDARDWARNING(34, "Update", "katpriznanja");
        rt::setFileSystemError("2013", "Lost connection to server during query");
        STANDARDWARNING(35, "katpriznanja");
    });
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text, rt::utf8ToCp1250("Nema veze s bazom podataka!|Novi podatak nije "
                                              "upisan.|Poslužitelj baze podataka više nije "
                                              "dostupan. (2006)"));
}

// A change whose commit's reply was lost and whose outcome the server could not be asked
// about is told as the lost server, saying that whether it was saved is not known; its
// SQLSTATE is kept as it came, not read as the number 8007.
TEST_F(StandardWarningTest, AChangeWhoseCommitOutcomeIsNotKnownIsToldSoInWords) {
    const auto boxes = runner.run([] {
        rt::setFileSystemError(std::string(rt::data::commitOutcomeUnknownState),
                               rt::utf8ToCp1250("Veza s poslužiteljem baze podataka prekinuta "
                                                "je prije potvrde upisa."));
        RISAVEERROR();
        rt::clearError();
        STANDARDWARNING(15, "davatelji");
    });
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text.rfind(rt::utf8ToCp1250("Nema veze s bazom podataka!|Nije poznato je "
                                                   "li upis spremljen"),
                                  0),
              0U)
        << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("(08007)"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].text.find("An error"), std::string::npos) << boxes[0].text;
}

// A write or read that met another workstation's save (the rows held past the lock wait, or a
// deadlock) is told in the person's words, without the English frame and its padding, with
// what was not done and the message's own buttons and question; kept by RISAVEERROR or the
// thread's own error alike.
TEST_F(StandardWarningTest, AWriteThatMetAnotherSaveIsToldInWordsWithTheMessagesButtons) {
    const std::string lockWait = "Podatke koje spremate upravo mijenja druga radna stanica; "
                                 "pokušajte ponovno za trenutak. (1205)";
    const std::string deadlock = "Druga radna stanica istodobno je spremala iste podatke; ovo "
                                 "spremanje je poništeno, pokušajte ponovno. (1213)";
    const struct {
        int id;
        const char* code;
        bool kept;
        std::string text;
        std::vector<int> buttons;
    } cases[] = {
        {15, "1205", true, "Promjena nije spremljena.|" + lockWait, {button::ok}},
        {14, "1205", false, "Novi podatak nije upisan.|" + lockWait, {button::ok}},
        {17, "1213", true, "Podatak nije obrisan.|" + deadlock, {button::ok}},
        {31, "1205", true, "Promjena nije spremljena.|" + lockWait, {button::ok}},
        {16,
         "1205",
         false,
         "Promjena nije spremljena.|" + lockWait + "|Želite li pokušati ponovno?",
         {button::yes, button::no, button::cancel}},
        {18,
         "1213",
         false,
         "Podatak nije obrisan.|" + deadlock + "|Želite li pokušati ponovno?",
         {button::yes, button::no, button::cancel}},
        {25,
         "1205",
         false,
         "Novi broj nije dodijeljen.|" + lockWait + "|Želite li pokušati ponovno?",
         {button::retry, button::cancel}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto boxes = runner.run([&c] {
            rt::setFileSystemError(c.code, "Lock wait timeout exceeded; try restarting "
                                           "transaction");
            if (c.kept) {
                RISAVEERROR();
                rt::clearError();
            }
            STANDARDWARNING(c.id, c.id == 31 ? "Put" : "opcine", "opcine");
        });
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_EQ(rt::cp1250ToUtf8(boxes[0].text), c.text);
        EXPECT_EQ(boxes[0].caption, "");
        EXPECT_EQ(boxes[0].buttons, c.buttons);
    }
}

// The question whether to try again (16 after a change, 18 after a delete) holds no error of its
// own: right after a message that told a meeting with another workstation's save it tells the
// same meeting in words, with its question and buttons; after any other message, or a second
// time, it is the standard question.
TEST_F(StandardWarningTest, TheQuestionAfterAToldMeetingTellsItInWords) {
    const std::string lockWait = "Podatke koje spremate upravo mijenja druga radna stanica; "
                                 "pokušajte ponovno za trenutak. (1205)";
    const std::string deadlock = "Druga radna stanica istodobno je spremala iste podatke; ovo "
                                 "spremanje je poništeno, pokušajte ponovno. (1213)";
    const std::string changeAsked =
        "An error was experienced changing this record.  Do you want to try to save again?";
    const struct {
        const char* name;
        int told;                 // the message of the failure
        const char* code;         // its driver code
        std::vector<int> between; // messages shown between it and the question
        int asked;
        std::string text; // the question's text
    } cases[] = {
        {"change",
         15,
         "1205",
         {},
         16,
         "Promjena nije spremljena.|" + lockWait + "|Želite li pokušati ponovno?"},
        {"delete",
         17,
         "1213",
         {},
         18,
         "Podatak nije obrisan.|" + deadlock + "|Želite li pokušati ponovno?"},
        {"another failure", 15, "1062", {}, 16, changeAsked},
        {"a message between", 15, "1205", {35}, 16, changeAsked},
        {"asked twice", 15, "1205", {16}, 16, changeAsked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto boxes = runner.run([&c] {
            rt::setFileSystemError(c.code, "the server's text");
            RISAVEERROR();
            rt::clearError();
            STANDARDWARNING(c.told, "opcine");
            for (const int id : c.between) {
                STANDARDWARNING(id, "opcine");
            }
            STANDARDWARNING(c.asked);
        });
        ASSERT_EQ(boxes.size(), 2U + c.between.size());
        EXPECT_EQ(rt::cp1250ToUtf8(boxes.back().text), c.text);
        EXPECT_EQ(boxes.back().buttons,
                  (std::vector<int>{button::yes, button::no, button::cancel}));
    }
}

TEST_F(StandardWarningTest, Message15ShowsTheChangeByAnotherStationWhateverTheText) {
    const auto boxes = runner.run([] {
        rt::setError(rt::error::RecordChangedByAnotherStation);
        RISAVEERROR();
        STANDARDWARNING(15, "naselja");
        rt::clearError();
        STANDARDWARNING(15, "UcenjeSpola");
    });
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[0].text, "This record was changed by another station.");
    EXPECT_EQ(boxes[1].text, "This record was changed by another station.");
}

TEST_F(StandardWarningTest, AnIdOutsideTheListShowsNothing) {
    int answer = -1;
    const auto boxes = runner.run([&] { answer = STANDARDWARNING(39, "x"); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(answer, 0);
}

TEST(SavedErrorTest, EachThreadKeepsItsOwn) {
    rt::setError(rt::error::CreatesDuplicateKey);
    RISAVEERROR();
    services::SavedError seenElsewhere;
    services::DescribedError describedElsewhere;
    std::thread other([&] {
        seenElsewhere = services::savedError();
        rt::setError(rt::error::RecordNotFound);
        describedElsewhere = services::describeLastError();
    });
    other.join();
    EXPECT_EQ(seenElsewhere.code, 0);
    EXPECT_EQ(describedElsewhere.text, "Record Not Found (35)");
    EXPECT_EQ(services::savedError().code, rt::error::CreatesDuplicateKey);
    EXPECT_EQ(services::describeLastError().text, "Creates Duplicate Key (40)");
}

TEST(SavedErrorTest, KeepsTheDriversCodeAsANumberAndCutsTextsAt255) {
    rt::setError(rt::error::FileSystemError, "1205", std::string(300, 'x'));
    RISAVEERROR();
    const auto saved = services::savedError();
    EXPECT_EQ(saved.code, 90);
    EXPECT_EQ(saved.fileCode, 1205);
    EXPECT_EQ(saved.fileCodeText, "1205");
    EXPECT_EQ(saved.fileText.size(), 255U);
}

// The fatal messages end the program with exit code 0 after one last message.
using StandardWarningDeathTest = StandardWarningTest;

TEST_F(StandardWarningDeathTest, MessageTwoAnsweredNoEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ProcedureRunner child;
            child.run([] { STANDARDWARNING(2, "KOR"); }, always("No"));
        },
        ::testing::ExitedWithCode(0), "Neispravan klju");
}

TEST_F(StandardWarningDeathTest, MessageFourEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ProcedureRunner child;
            child.run([] { STANDARDWARNING(4, "ETIKETE"); });
        },
        ::testing::ExitedWithCode(0), "kod kreiranja!");
}

} // namespace
