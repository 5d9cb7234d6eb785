// Message boxes of both button kinds, pop-up menus and the standard dialogs: the thread
// waits for the answer while its windows take no input.

#include "runtime/core/transaction_guard.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/popup_menu.h"
#include "runtime/ui/standard_dialogs.h"
#include "runtime/ui/window.h"
#include "ui_test_support.h"

#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace uitest {
namespace {

using namespace rt::ui;

// Each test asks from a procedure thread and answers through the driver; answer stays empty until
// the asking call has returned.
class RequestsTest : public UiTest {
protected:
    // Runs `ask` on a thread of its own, from a window that stays open until it returns.
    void askFromWindow(std::function<void()> ask) {
        // The window is opened before the question is asked, so the box has a window to stand
        // over; a box without a caption of its own takes this window's caption.
        start([ask = std::move(ask)] {
            Window w("Pitanja", {0, 0, 80, 40});
            w.button("&Gumb");
            w.open();
            ask();
        });
    }

    // box waits for the asking thread to block, checks that exactly one request is pending, and
    // keeps a copy, so the reference it returns stays valid after the request is answered.
    const MessageBoxSpec& box() {
        idle();
        const auto requests = ui->requests();
        EXPECT_EQ(requests.size(), 1U) << ui->describe();
        last = std::get<MessageBoxSpec>(requests.at(0).spec);
        return last;
    }

    MessageBoxSpec last;
    std::optional<int> answer;
};

TEST_F(RequestsTest, StandardButtonsAnswerTheValueOfTheButtonPressed) {
    askFromWindow([this] {
        // Button values add up to the set of buttons, and the last argument picks the default:
        // here No, the second button, at index 1.
        answer = message("Dali ste sigurni|da zelite odustati?", "Odustajanje", Icon::Question,
                         button::yes + button::no, button::no);
    });
    const auto& shownBox = box();
    EXPECT_EQ(shownBox.caption, "Odustajanje");
    EXPECT_EQ(shownBox.icon, Icon::Question);
    ASSERT_EQ(shownBox.buttons.size(), 2U);
    EXPECT_EQ(shownBox.buttons[0].label, "&Yes");
    EXPECT_EQ(shownBox.defaultIndex, 1);
    ASSERT_TRUE(ui->findMessage("Dali ste sigurni|da").has_value());

    // The window of the asking thread takes no input while the box is open.
    const WindowId asking = window("Pitanja");
    // Pressing a control of the blocked window throws a DriverError instead of reaching the
    // window.
    EXPECT_THROW(ui->press(asking, control(asking, "Gumb")), DriverError);
    ui->answerMessage("yes");
    idle();
    EXPECT_EQ(answer, button::yes);
}

TEST_F(RequestsTest, TheDefaultOfAStandardBoxIsTheFirstButtonUnlessGiven) {
    // A default of 0 picks the first button; a box with no buttons at all gets OK alone.
    const auto box = messageBoxSpec("t", "c", Icon::Exclamation, button::retry + button::cancel, 0);
    ASSERT_EQ(box.buttons.size(), 2U);
    EXPECT_EQ(box.buttons[0].value, button::retry);
    EXPECT_EQ(box.defaultIndex, 0);
    EXPECT_EQ(messageBoxSpec("t", "c", Icon::None, 0, 0).buttons.at(0).value, button::ok);

    askFromWindow([this] {
        answer = message("Spremiti?", "Update Cancelled", Icon::Question,
                         button::yes + button::no + button::cancel, button::no);
    });
    this->box();
    // answerMessageDefault presses whichever button is the default, here No.
    ui->answerMessageDefault();
    idle();
    EXPECT_EQ(answer, button::no);
}

TEST_F(RequestsTest, ButtonTextsAnswerThePositionOfTheButtonPressed) {
    struct Case {
        const char* buttons;
        const char* pressed;
        int position;
    };
    // With text buttons the answer is the 1-based position of the label pressed; matching ignores
    // spaces and the ampersand, so " - NE - " presses the first button of " -NE- | -DA-".
    for (const Case& c : {Case{"---DA---|---NE---", "---NE---", 2}, Case{" -NE- | -DA-", "-DA-", 2},
                          Case{" -NE- | -DA-", " - NE - ", 1}, Case{"&Nastavi", "Nastavi", 1}}) {
        answer.reset();
        askFromWindow([this, &c] {
            answer = message("Upisati akcija?", "Upis akcija", Icon::Question, c.buttons);
        });
        box();
        ui->answerMessage(c.pressed);
        idle();
        EXPECT_EQ(answer, c.position) << c.buttons << " / " << c.pressed;
    }
    askFromWindow([this] { answer = message("x", "y", Icon::None, "A|B"); });
    box();
    // A label that no button carries throws, and the box stays open for a real answer.
    EXPECT_THROW(ui->answerMessage("C"), DriverError);
    ui->answerMessage("B");
    idle();
}

// Esc on a question answers the choice that changes nothing, for every set of buttons the
// program asks with; a box with no such choice stays open.
TEST_F(RequestsTest, EscOnAQuestionAnswersItsSafeChoice) {
    struct Case {
        std::variant<int, const char*> buttons;
        int escaped; // the answer; 0: the box stays open
    };
    // The choice that changes nothing is No or Cancel where present, OK for a lone OK, the button
    // reading NE in any case and padding for text buttons, and a lone text button;
    // abort/retry/ignore and two neutral texts have none.
    const Case cases[] = {
        {button::yes + button::no, button::no},
        {button::yes + button::no + button::cancel, button::cancel},
        {button::ok + button::cancel, button::cancel},
        {button::retry + button::cancel, button::cancel},
        {button::ok, button::ok},
        {button::abort + button::retry + button::ignore, 0},
        {"DA|NE", 2},
        {"---DA--- |---NE---", 2},
        {"---DA---| ---NE--- ", 2},
        {"--DA-- | --NE--", 2},
        {" -NE- | -DA-", 1},
        {"Da |Ne", 2},
        {"&Nastavi", 1},
        {"Prvi|Drugi", 0},
    };
    for (const Case& c : cases) {
        answer.reset();
        askFromWindow([this, &c] {
            answer =
                std::holds_alternative<int>(c.buttons)
                    ? message("Pitanje?", "Upit", Icon::Question, std::get<int>(c.buttons))
                    : message("Pitanje?", "Upit", Icon::Question, std::get<const char*>(c.buttons));
        });
        box();
        ui->keyToMessage(key::esc);
        idle();
        // A box that Esc cannot answer stays pending, so it is closed with its default before the
        // next case starts.
        if (c.escaped == 0) {
            EXPECT_FALSE(answer.has_value());
            ASSERT_EQ(ui->requests().size(), 1U);
            ui->answerMessageDefault();
            idle();
        } else {
            EXPECT_EQ(answer, c.escaped);
        }
        EXPECT_TRUE(ui->requests().empty());
    }
}

// Keys on a box as on the active window: Enter presses the default, Tab moves to the next
// button and Enter or Space presses it, Alt with a button's letter presses that button.
TEST_F(RequestsTest, KeysOnABoxPressItsButtons) {
    struct Case {
        std::vector<int> keys;
        int answered;
    };
    // Every case starts from the same box with No as the default, so Tab moves from No to Cancel
    // and Shift+Tab moves from No to Yes.
    const Case cases[] = {
        {{key::enter}, button::no},
        {{key::tab, key::enter}, button::cancel},
        {{key::shiftTab, key::space}, button::yes},
        {{key::alt + 'Y'}, button::yes},
    };
    for (const Case& c : cases) {
        answer.reset();
        askFromWindow([this] {
            answer = message("Spremiti?", "Update Cancelled", Icon::Question,
                             button::yes + button::no + button::cancel, button::no);
        });
        box();
        for (const int code : c.keys) {
            ui->keyToMessage(code);
        }
        idle();
        EXPECT_EQ(answer, c.answered) << c.keys.front();
    }
}

// A box without a caption of its own is titled by the window it stands over.
TEST_F(RequestsTest, ABoxWithoutACaptionTakesItsWindowsCaption) {
    // message with only a text gets a lone OK button and no caption of its own.
    askFromWindow([this] { answer = message("Spremljeno"); });
    EXPECT_EQ(box().caption, "Pitanja");
    ui->keyToMessage(key::enter);
    idle();
    EXPECT_EQ(answer, button::ok);
}

TEST_F(RequestsTest, PopupItemsAreParsedWithTheirMarks) {
    // A leading ~ disables an item, a leading - or + makes it checkable, unchecked or checked, and
    // a lone - is a separator; the marks are stripped from the text but the ampersand is kept.
    const auto items =
        parsePopupItems("&Unos|&Promjena|-|~&Odabir|-No Zoom|+Page Width|" + std::string(31, '-'));
    // Separators take position 0 and are skipped in the count, so ~&Odabir, after one separator,
    // is at position 3.
    ASSERT_EQ(items.size(), 7U);
    EXPECT_EQ(items[0].text, "&Unos");
    EXPECT_EQ(items[0].position, 1);
    EXPECT_TRUE(items[2].separator);
    EXPECT_EQ(items[2].position, 0);
    EXPECT_EQ(items[3].text, "&Odabir");
    EXPECT_FALSE(items[3].enabled);
    EXPECT_EQ(items[3].position, 3);
    EXPECT_TRUE(items[4].checkable && !items[4].checked);
    EXPECT_EQ(items[4].text, "No Zoom");
    EXPECT_TRUE(items[5].checkable && items[5].checked);
    // A line of minus signs is an item of its own (with room for a check mark).
    EXPECT_EQ(items[6].position, 6);
    // As with -No Zoom, the first minus sign is taken as the mark, which leaves 30 of the 31 as
    // the text.
    EXPECT_EQ(items[6].text, std::string(30, '-'));
}

TEST_F(RequestsTest, APopupMenuAnswersThePositionOfTheChosenItem) {
    askFromWindow([this] { answer = popup("&Unos|&Promjena|&Brisanje|-|&Pregled|-|~&Odabir"); });
    idle();
    // Choosing a disabled item or one the menu lacks throws, and the menu stays open for the next
    // choice.
    EXPECT_THROW(ui->choosePopup("Odabir"), DriverError);
    EXPECT_THROW(ui->choosePopup("Nema"), DriverError);
    ui->choosePopup("Pregled");
    idle();
    // Pregled is the fourth item once the separator before it is not counted.
    EXPECT_EQ(answer, 4);

    askFromWindow([this] { answer = popup(cp("Naselja|Općine|Županije")); });
    idle();
    ui->dismissPopup();
    idle();
    // Dismissing the menu without a choice answers 0.
    EXPECT_EQ(answer, 0);
}

TEST_F(RequestsTest, FileFiltersIgnoreCase) {
    // The filter text alternates description and patterns, separated by |.
    const auto filters = parseFileFilters("Excel datoteke|*.xls;*.xlsx|CSV|*.csv");
    ASSERT_EQ(filters.size(), 2U);
    EXPECT_EQ(filters[0].description, "Excel datoteke");
    EXPECT_EQ(filters[0].patterns, "*.xls;*.xlsx");
    struct Case {
        const char* name;
        const char* patterns;
        bool matches;
    };
    // Each pattern in the ;-separated list must match the whole name, case aside; ? stands for
    // exactly one character and * for any run of characters.
    for (const Case& c :
         {Case{"UVOZ.XLSX", "*.xls;*.xlsx", true}, Case{"uvoz.Csv", "*.csv", true},
          Case{"uvoz.csv.bak", "*.csv", false}, Case{"a.txt", "*.*", true},
          Case{"popis1.csv", "popis?.CSV", true}, Case{"popis12.csv", "popis?.csv", false}}) {
        EXPECT_EQ(matchesFileFilter(c.name, c.patterns), c.matches) << c.name << " " << c.patterns;
    }
}

TEST_F(RequestsTest, StandardDialogsReturnTheUsersChoice) {
    std::optional<std::string> file;
    bool fontChosen = false;
    bool colorChosen = true;
    FontSpec font{"Arial", 10, {}, fontStyle::regular};
    Color color = colors::red;
    std::string printer = "stari";
    bool printerChosen = false;
    // All four dialogs are asked one after another on one thread, and each must be answered before
    // the next request appears, hence the idle after each answer.
    askFromWindow([&] {
        file = fileDialog("Odaberite datoteku", "CSV|*.csv");
        fontChosen = fontDialog("Font", font);
        colorChosen = colorDialog("Boja", color);
        printerChosen = printerDialog("Printer", printer);
    });
    idle();
    const auto requests = ui->requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(std::get<FileDialogSpec>(requests[0].spec).filters.at(0).patterns, "*.csv");
    ui->answerFile("/tmp/uvoz.csv");
    idle();
    ui->answerFont(FontSpec{"Verdana", 12, colors::blue, fontStyle::bold});
    idle();
    // Cancelling the colour dialog makes it return false and leaves color as it was.
    ui->answerColor(std::nullopt);
    idle();
    ui->answerPrinter("PDF");
    idle();
    EXPECT_EQ(file, "/tmp/uvoz.csv");
    EXPECT_TRUE(fontChosen);
    EXPECT_EQ(font.face, "Verdana");
    EXPECT_EQ(font.style, fontStyle::bold);
    EXPECT_FALSE(colorChosen);
    EXPECT_EQ(color, colors::red);
    EXPECT_TRUE(printerChosen);
    EXPECT_EQ(printer, "PDF");
}

// A thread that holds a transaction open never asks a person: every question it puts anyway is
// reported (to the test program's handler, which here records instead of failing), whatever
// kind it is; once the transaction has ended the same questions are not.
TEST_F(RequestsTest, AQuestionPutWhileATransactionIsOpenIsReported) {
    std::mutex mutex;
    std::vector<std::string> reported;
    // onTransactionBreach returns the handler it replaces, which is put back at the end; the new
    // handler may run on the asking thread, hence the mutex.
    auto previous = rt::onTransactionBreach([&](const std::string& request) {
        const std::scoped_lock lock(mutex);
        reported.push_back(request);
    });
    // The same two questions are asked once inside a transaction and once outside; both rounds
    // still wait for answers, but only the first may be reported.
    for (const bool open : {true, false}) {
        askFromWindow([open] {
            rt::markTransactionOpen(open);
            message("Upis nije uspio", "Greška");
            popup("Jedan|Dva");
            rt::markTransactionOpen(false);
        });
        box();
        ui->answerMessage("OK");
        idle();
        // The pop-up menu becomes pending only after the message box has been answered.
        ASSERT_EQ(ui->requests().size(), 1U) << ui->describe();
        ui->choosePopup("Dva");
        idle();
    }
    rt::onTransactionBreach(std::move(previous));
    const std::scoped_lock lock(mutex);
    EXPECT_EQ(reported,
              (std::vector<std::string>{"message box \"Greška\": Upis nije uspio", "pop-up menu"}));
}

TEST_F(RequestsTest, BeepAndWaitCursorReachTheBackend) {
    rt::ThreadId thread = 0;
    bool shownMeanwhile = false;
    askFromWindow([&] {
        thread = rt::currentThreadId();
        beep();
        {
            // While two nested wait cursors live the cursor shows; once both scopes have ended it
            // is hidden again.
            const WaitCursor waiting;
            const WaitCursor nested;
            shownMeanwhile = ui->waitCursorShown(thread);
        }
    });
    idle();
    // Each beep is counted by the backend, so one call shows as 1.
    EXPECT_EQ(ui->beeps(), 1);
    EXPECT_TRUE(shownMeanwhile);
    EXPECT_FALSE(ui->waitCursorShown(thread));
}

} // namespace
} // namespace uitest
