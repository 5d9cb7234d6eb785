// The same user actions played on the headless backend and on the Qt widgets give the same
// events, the same values in the variables and the same texts on the screen.

#include "runtime/ui/headless/backend.h"
#include "runtime/ui/headless/user_driver.h"
#include "runtime/ui/keys.h"
#include "test_windows.h"

#include <gtest/gtest.h>

namespace qttest {
namespace {

using rt::ui::key::keyFromName;

// The record of one play on one backend, compared field by field between the two backends.
struct Outcome {
    std::vector<std::string> seen; // shown texts and rows along the way
    std::vector<std::string> events;
    // The procedure's variables after it ended, as text, in a fixed order that the checks index
    // into.
    std::vector<std::string> variables;
};

// Puts each entry on its own indented line for failure messages; an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += "\n    " + line;
    }
    return text;
}

// Plays `play` with the procedure on the backend of `driver`.
template <class Play>
Outcome onBackend(std::shared_ptr<rt::ui::Backend> backend, rt::ui::UserDriver& driver, Play play) {
    // The backend is set before anything starts, so the windows that the play's procedures open
    // land on this backend.
    rt::ui::setBackend(std::move(backend));
    Player player(driver);
    return play(player); // which waits for its procedures to end
}

template <class Play>
std::pair<Outcome, Outcome> onBoth(Play play) {
    // A fresh headless backend is made for each comparison. The Qt backend is the one main()
    // installed and is shared by all tests.
    auto headless = std::make_shared<rt::ui::HeadlessBackend>();
    rt::ui::HeadlessUserDriver headlessDriver(headless);
    // Headless plays first and Qt second; the runs never overlap, because the current backend is
    // switched between them.
    Outcome first = onBackend(headless, headlessDriver, play);
    Outcome second = onBackend(qtBackend(), qtDriver(), play);
    return {std::move(first), std::move(second)};
}

// Each of the three lists is compared whole, and on a mismatch both sides are printed one entry
// per line.
void expectSame(const Outcome& headless, const Outcome& qt) {
    EXPECT_EQ(headless.seen, qt.seen)
        << "headless:" << joined(headless.seen) << "\nqt:" << joined(qt.seen);
    EXPECT_EQ(headless.events, qt.events)
        << "headless:" << joined(headless.events) << "\nqt:" << joined(qt.events);
    EXPECT_EQ(headless.variables, qt.variables)
        << "headless:" << joined(headless.variables) << "\nqt:" << joined(qt.variables);
}

// Drives the form holding every control kind through typing, Tab, clicks, keys, a tab page and
// Enter. It notes shown texts along the way and the variables at the end.
Outcome playForm(Player& p) {
    FormData data;
    EventLog log;
    p.start([&] { formProcedure(data, log); });
    const auto w = p.window("Obrazac sa svim");
    auto& ui = p.ui;
    Outcome outcome;
    // Records a control's shown text under its name; p.shown waits for idle first.
    const auto see = [&](std::string_view control) {
        outcome.seen.push_back(std::string(control) + ": " + p.shown(w, control));
    };
    see("Ime");
    see("Iznos");
    see("?LISTOVI");
    // The name is typed in the code page, so both backends get the same bytes for the Croatian
    // letters.
    ui.type(w, p.control(w, "Ime"), cp("Čđžšć ĆŽŠĐ"));
    p.idle();
    ui.key(w, p.control(w, "Ime"), *keyFromName("Tab"));
    p.idle();
    // Iznos gets "12" here; the Backspace and 7 further down turn it into "17", the value checked
    // at the end.
    ui.type(w, p.control(w, "Iznos"), "12");
    p.idle();
    see("Ime");
    see("Iznos");
    ui.press(w, ui.findPressable(w, "Aktivan"));
    p.idle();
    ui.press(w, ui.findPressable(w, cp("Žensko")));
    p.idle();
    ui.key(w, p.control(w, "spin"), *keyFromName("Up"));
    p.idle();
    ui.type(w, p.control(w, "droplist"), "B+");
    p.idle();
    ui.type(w, p.control(w, "combo"), "dva");
    p.idle();
    ui.selectRow(w, p.control(w, "list"), 2);
    p.idle();
    ui.key(w, p.control(w, "list"), *keyFromName("Down"));
    p.idle();
    // A double click on an image that alerts it.
    ui.key(w, p.control(w, "image"), rt::ui::key::mouseLeft2);
    p.idle();
    ui.chooseTab(w, "Drugi");
    p.idle();
    p.idle();
    // Whether the note is visible is read after switching to the second tab page, as 1 or 0.
    outcome.seen.push_back("note visible: " +
                           std::to_string(ui.isVisible(w, p.control(w, "?NAPOMENA"))));
    ui.type(w, p.control(w, "?NAPOMENA"), cp("Napomena Č"));
    p.idle();
    // A typed key on an entry: the characters arrive one by one.
    ui.key(w, p.control(w, "Iznos"), *keyFromName("Backspace"));
    p.idle();
    ui.key(w, p.control(w, "Iznos"), *keyFromName("7"));
    p.idle();
    for (const auto* control : {"Ime", "Iznos", "Aktivan", "Spol", "spin", "droplist", "combo",
                                "?LISTOVI", "list", "?NAPOMENA", "progress"}) {
        see(control);
    }
    for (const auto& row : p.rows(w, "list")) {
        outcome.seen.push_back("row: " + row);
    }
    // Enter on an entry completes it and presses the default button, which ends the form.
    ui.keyToFocus(w, *keyFromName("Enter"));
    p.idle();
    p.idle();
    p.endAll();
    outcome.events = log.take();
    // This order is the order of the indices the test checks: name, amount, active, sex, count,
    // group, word, note, page.
    outcome.variables = {rt::cp1250ToUtf8(data.name.clipped()),
                         std::to_string(data.amount),
                         data.active.clipped(),
                         data.sex.clipped(),
                         std::to_string(data.count),
                         data.group.clipped(),
                         data.word.clipped(),
                         rt::cp1250ToUtf8(data.note.clipped()),
                         std::to_string(data.page)};
    return outcome;
}

TEST(SameResults, FormWithEveryKindOfControl) {
    // onBoth runs playForm on each backend in turn, and the structured binding names the two
    // outcomes.
    const auto [headless, qt] = onBoth(playForm);
    expectSame(headless, qt);
    // And the results are the ones a user expects.
    ASSERT_EQ(qt.variables.size(), 9u);
    EXPECT_EQ(qt.variables[0], "Čđžšć ĆŽŠĐ");
    EXPECT_EQ(qt.variables[1], "17");
    EXPECT_EQ(qt.variables[2], "DA");
    EXPECT_EQ(qt.variables[3], "Z");
    EXPECT_EQ(qt.variables[4], "4");
    EXPECT_EQ(qt.variables[5], "B+");
    EXPECT_EQ(qt.variables[6], "dva");
    EXPECT_EQ(qt.variables[7], "Napomena Č");
    EXPECT_EQ(qt.variables[8], "2");
    // The image's double click must appear among the events as an AlertKey entry ending in "key
    // 5".
    EXPECT_NE(std::find_if(qt.events.begin(), qt.events.end(),
                           [](const std::string& event) {
                               return event.starts_with("AlertKey") && event.ends_with("key 5");
                           }),
              qt.events.end())
        << "the double click on the image" << joined(qt.events);
}

// Opens the message twice, answering first with the second button and then with the first.
Outcome playMessage(Player& p) {
    FormData data;
    EventLog log;
    p.start([&] { formProcedure(data, log); });
    const auto w = p.window("Obrazac sa svim");
    p.ui.press(w, p.ui.findPressable(w, "Poruka"));
    Outcome outcome;
    p.idle();
    const auto box = p.ui.findMessage(cp("Želite li"));
    // The message is looked up once, after idle, without polling.
    outcome.seen.push_back(box ? "message open" : "no message");
    // The form takes no input while its thread's message box is open.
    try {
        // Pressing a form button while the box is open must throw DriverError. If the press goes
        // through, that is recorded instead, and the expected list no longer matches.
        p.ui.press(w, p.ui.findPressable(w, "U redu"));
        outcome.seen.push_back("pressed under the message box");
    } catch (const rt::ui::DriverError&) {
        outcome.seen.push_back("form blocked");
    }
    p.answer("Želite li", "---NE---");
    // data.answer is the chosen button's position counted from 1: ---NE--- is second, so 2, and
    // ---DA--- is first, so 1.
    outcome.seen.push_back("answer " + std::to_string(data.answer));
    p.ui.press(w, p.ui.findPressable(w, "Poruka"));
    p.answer("Želite li", "---DA---");
    outcome.seen.push_back("answer " + std::to_string(data.answer));
    p.ui.press(w, p.ui.findPressable(w, "Kraj"));
    p.endAll();
    outcome.events = log.take();
    return outcome;
}

TEST(SameResults, MessageBoxAnswersTheButtonsPosition) {
    const auto [headless, qt] = onBoth(playMessage);
    expectSame(headless, qt);
    EXPECT_EQ(qt.seen,
              (std::vector<std::string>{"message open", "form blocked", "answer 2", "answer 1"}));
}

// Moves through the list in immediate mode by keys, thumb, header, clicks and pop-up menu. After
// each step it records the ?STANJE text and the rows.
Outcome playList(Player& p) {
    ListData data;
    EventLog log;
    p.start([&] { numberListProcedure(data, log); });
    const auto w = p.window("Popis brojeva");
    auto& ui = p.ui;
    const int list = p.control(w, "list");
    Outcome outcome;
    // Each step adds its name and the ?STANJE text, then every visible row indented by two spaces;
    // rowsAfter relies on that indent.
    const auto see = [&](std::string_view step) {
        outcome.seen.push_back(std::string(step) + ": " + p.shown(w, "?STANJE"));
        for (const auto& row : p.rows(w, "list")) {
            outcome.seen.push_back("  " + row);
        }
    };
    see("opened");
    for (const auto* name : {"Down", "PgDn", "End", "Up", "PgUp", "Home"}) {
        ui.key(w, list, *keyFromName(name));
        p.idle();
        see(name);
    }
    ui.dragThumb(w, list, 50);
    p.idle();
    see("thumb 50");
    ui.headerDoubleClick(w, list, 1);
    p.idle();
    see("header");
    ui.selectRow(w, list, 3);
    p.idle();
    see("row 3");
    ui.doubleClickRow(w, list, 2);
    p.idle();
    see("double click");
    ui.rightClickRow(w, list, 4);
    p.idle();
    // choosePopup answers the menu opened by the right click on row 4. The next right click's menu
    // is dismissed instead.
    ui.choosePopup("Promjena");
    see("pop-up");
    ui.rightClickRow(w, list, 1);
    p.idle();
    ui.dismissPopup();
    p.idle();
    see("pop-up dismissed");
    // The window grows to 180 high, so the list shows more rows; the test counts them.
    ui.resize(w, {0, 0, 200, 180});
    p.idle();
    see("taller");
    ui.press(w, ui.findPressable(w, "Zatvori"));
    p.idle();
    p.idle();
    outcome.events = log.take();
    outcome.variables = {data.state.clipped()};
    return outcome;
}

TEST(SameResults, ListInImmediateMode) {
    const auto [headless, qt] = onBoth(playList);
    expectSame(headless, qt);
    // Taller by half: the list shows 9 rows of the page instead of 6.
    const auto rowsAfter = [&](std::string_view step) {
        auto at = std::find_if(qt.seen.begin(), qt.seen.end(),
                               [&](const std::string& line) { return line.starts_with(step); });
        int rows = 0;
        while (at != qt.seen.end() && ++at != qt.seen.end() && at->starts_with("  ")) {
            ++rows;
        }
        return rows;
    };
    EXPECT_EQ(rowsAfter("opened:"), 6) << joined(qt.seen);
    EXPECT_EQ(rowsAfter("taller:"), 9) << joined(qt.seen);
}

// Unfolds and folds a tree list by its expanders, recording the selected row and the rows after
// each step. Row numbers count from 1, and selected 0 means no row is selected.
Outcome playTree(Player& p) {
    EventLog log;
    p.start([&] { treeListProcedure(log); });
    const auto w = p.window("Stablo");
    auto& ui = p.ui;
    const int list = p.control(w, "?STABLO");
    Outcome outcome;
    // see waits for idle itself, so the steps below need no p.idle of their own.
    const auto see = [&](std::string_view step) {
        p.idle();
        outcome.seen.push_back(std::string(step) + ": selected " +
                               std::to_string(ui.control(w, list).list.selected));
        for (const auto& row : p.rows(w, "?STABLO")) {
            outcome.seen.push_back("  " + row);
        }
    };
    see("opened");
    ui.clickExpander(w, list, 2); // "Povrće"
    see("unfolded");
    ui.clickExpander(w, list, 3); // "Korjenasto", under it
    see("nested unfolded");
    // Clicking a leaf's expander must throw DriverError.
    try {
        ui.clickExpander(w, list, 4); // "Mrkva": a leaf has no expander
        outcome.seen.push_back("a leaf's expander clicked");
    } catch (const rt::ui::DriverError&) {
        outcome.seen.push_back("a leaf has no expander");
    }
    // Clicking row 2's expander again folds it and hides its nested rows; the selection stays on
    // row 2.
    ui.clickExpander(w, list, 2);
    see("folded");
    ui.selectRow(w, list, 1); // a click on the text only selects
    see("row 1");
    ui.press(w, ui.findPressable(w, "Zatvori"));
    p.idle();
    p.idle();
    outcome.events = log.take();
    return outcome;
}

// In the rows, + marks a folded branch and - an unfolded one, and each deeper level is indented
// further. Clicking an expander also selects its row.
TEST(SameResults, TreeListExpanders) {
    const auto [headless, qt] = onBoth(playTree);
    expectSame(headless, qt);
    EXPECT_EQ(qt.seen, (std::vector<std::string>{"opened: selected 0",
                                                 "  + Voće",
                                                 "  + Povrće",
                                                 "unfolded: selected 2",
                                                 "  + Voće",
                                                 "  - Povrće",
                                                 "     + Korjenasto",
                                                 "       Kupus",
                                                 "nested unfolded: selected 3",
                                                 "  + Voće",
                                                 "  - Povrće",
                                                 "     - Korjenasto",
                                                 "          Mrkva",
                                                 "       Kupus",
                                                 "a leaf has no expander",
                                                 "folded: selected 2",
                                                 "  + Voće",
                                                 "  + Povrće",
                                                 "row 1: selected 1",
                                                 "  + Voće",
                                                 "  + Povrće"}))
        << joined(qt.seen);
}

} // namespace
} // namespace qttest
