// ENTERBYTABCLASS on the headless backend: Enter and the arrows move the focus where the key
// has no meaning of its own, and keep their meaning elsewhere.

#include "runtime/core/fixed_text.h"
#include "runtime/core/thread.h"
#include "runtime/ui/headless/backend.h"
#include "runtime/ui/keys.h"
#include "services/desktop/enter_by_tab.h"
#include "tests/support/cp.h"
#include "tests/support/patience.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using namespace rt::ui;

// Options set up one run of the form. init chooses whether INIT runs at all. leaveArrowsToLists is
// passed to INIT. The excluded control numbers and the tab-stop overrides are queued before INIT.
struct Options {
    bool init = true;
    std::uint8_t leaveArrowsToLists = 0;
    std::vector<int> excluded;
    std::vector<NEXTTABSTOPENTRY> overrides;
};

// The window of the tests; the numbers of its controls in declaration order.
enum : int {
    // Counting from 1, Name is 2, City 4, Note 5, Save 6, Active 7, Sex 8, Male 9, Female 10,
    // Items 11, Count 12 and Close 13. These numbers appear in the recorded events, such as
    // "Accepted 2".
    PromptName = 1,
    Name,
    PromptCity,
    City,
    Note,
    Save,
    Active,
    Sex,
    Male,
    Female,
    Items,
    Count,
    Close
};

// The form thread writes into Seen and the test thread reads it, so the event list is guarded by
// the mutex. The bound fields receive the values of the entry, the text and the radio group.
struct Seen {
    std::mutex mutex;
    std::vector<std::string> events;
    bool taken = false; // TAKEEVENT answered true at least once
    rt::String<10> name;
    rt::String<40> note;
    // Starts at "M", so Male is the selected radio when the window opens.
    rt::String<1> sex{"M"};

    void add(std::string event) {
        const std::lock_guard lock(mutex);
        events.push_back(std::move(event));
    }
    // Returns the events recorded so far and empties the list, so each check sees only what
    // happened since the previous take.
    std::vector<std::string> take() {
        const std::lock_guard lock(mutex);
        return std::exchange(events, {});
    }
};

// Runs on its own thread. It builds the window, fills the manager's queues, opens the window, then
// pumps events until Close is accepted.
void formWithKeyboard(const Options& options, Seen& seen) {
    Window w("Tipkovnica", {0, 0, 200, 200});
    w.prompt("&Ime:");
    w.entry("@s10").use(bind(seen.name, "IME"));
    w.prompt("&Mjesto:");
    w.entry("@s10");
    w.text("?NAPOMENA").use(bind(seen.note, "NAPOMENA"));
    w.button("&Spremi");
    w.check("&Aktivan");
    auto& sex = w.option("Spol").use(bind(seen.sex, "SPOL"));
    w.radio(cp("&Muško"), sex.id(), "M");
    w.radio(cp("&Žensko"), sex.id(), "Z");
    w.list("?STAVKE").at(0, 100, 100, 50).setFrom("a|b|c").setSelected(1);
    w.spin("@n2", 1, 9);
    w.button("&Zatvori");
    ENTERBYTABCLASS manager;
    // The exclusions and overrides go in before INIT, so INIT sees them when it alerts keys; the
    // excluded-control and override tests depend on this order.
    for (const int control : options.excluded) {
        manager.EXCLUDEDCONTROL->buffer().CT = static_cast<std::int16_t>(control);
        manager.EXCLUDEDCONTROL->add();
    }
    for (const auto& entry : options.overrides) {
        manager.NEXTTABSTOPCONTROLQ->buffer() = entry;
        manager.NEXTTABSTOPCONTROLQ->add();
    }
    w.open();
    if (options.init) {
        manager.INIT(options.leaveArrowsToLists);
    } else {
        // Without INIT, Name still alerts Down by itself, so a Down press reaches the loop and
        // shows that TAKEEVENT leaves it alone.
        w.control(Name).alert(key::down); // alerted by the window itself
    }
    while (auto event = w.nextEvent()) {
        // An event the manager handles is counted and skipped, so it is never recorded.
        if (manager.TAKEEVENT()) {
            seen.taken = true;
            continue;
        }
        if (event->kind == EventKind::Accepted || event->kind == EventKind::AlertKey) {
            seen.add(std::string(eventName(event->kind)) + " " + std::to_string(event->control));
        }
        // Accepting Close ends the loop and with it the form thread. TearDown relies on this to
        // let waitUntilAllEnded return.
        if (event->kind == EventKind::Accepted && event->control == Close) {
            break;
        }
    }
}

class EnterByTabTest : public ::testing::Test {
protected:
    void SetUp() override { setBackend(ui); }

    void TearDown() override {
        // A test may leave the window open; pressing Close ends the form thread before the wait
        // for every thread.
        if (ui->findWindow("Tipkovnica")) {
            ui->press(window, Close);
        }
        EXPECT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui->describe();
    }

    // The options are stored in the fixture because the form thread reads them through this, after
    // the argument is gone.
    void open(Options options = {}) {
        this->options = std::move(options);
        rt::startThread([this] { formWithKeyboard(this->options, seen); }, 0);
        ASSERT_TRUE(ui->waitIdle(testsupport::patience));
        window = ui->findWindow("Tipkovnica").value().id;
    }

    // Presses the key on the control and answers where the focus is then.
    int press(int control, int code) {
        // Each press waits for the backend to go idle before reading the focus, so the answer
        // reflects every event the key caused.
        ui->key(window, control, code);
        EXPECT_TRUE(ui->waitIdle(testsupport::patience)) << ui->describe();
        return ui->windowProps(window).focus;
    }

    std::shared_ptr<HeadlessBackend> ui = std::make_shared<HeadlessBackend>();
    Options options;
    Seen seen;
    WindowId window = 0;
};

// Each kind of control alerts only the keys it has no use for. An entry takes Enter, Up and Down;
// a multi-line text only Enter; a button the four arrows but not Enter; a check box all five. A
// radio and a spin take only Enter, a list Enter, Left and Right, and prompts and the option group
// take none.
TEST_F(EnterByTabTest, AlertsTheKeysOfEachKindOfControl) {
    open();
    const auto alerted = [&](int control) { return ui->control(window, control).alertedKeys; };
    using Keys = std::set<int>;
    EXPECT_EQ(alerted(Name), (Keys{key::down, key::enter, key::up}));
    EXPECT_EQ(alerted(Note), (Keys{key::enter}));
    EXPECT_EQ(alerted(Save), (Keys{key::up, key::down, key::right, key::left}));
    EXPECT_EQ(alerted(Active), (Keys{key::enter, key::up, key::down, key::right, key::left}));
    EXPECT_EQ(alerted(Male), (Keys{key::enter}));
    EXPECT_EQ(alerted(Items), (Keys{key::enter, key::right, key::left}));
    EXPECT_EQ(alerted(Count), (Keys{key::enter}));
    EXPECT_EQ(alerted(PromptName), Keys{});
    EXPECT_EQ(alerted(Sex), Keys{});
}

TEST_F(EnterByTabTest, EnterAndDownInAnEntryMoveOnAndUpMovesBack) {
    open();
    ui->type(window, Name, "Ana");
    // Enter on Name (2) lands on City (4), passing over the prompt between them.
    EXPECT_EQ(press(Name, key::enter), City);
    EXPECT_EQ(seen.name, "Ana");
    // Typing accepted the entry, and leaving it as Tab does accepts it once more.
    EXPECT_EQ(seen.take(), (std::vector<std::string>{"Accepted 2", "Accepted 2"}));
    EXPECT_EQ(press(City, key::down), Note);
    // Note alerts only Enter, so Up stays inside the text.
    EXPECT_EQ(press(Note, key::up), Note); // a multi-line text keeps its arrows
    EXPECT_EQ(press(City, key::up), Name);
    EXPECT_TRUE(seen.taken);
}

TEST_F(EnterByTabTest, EnterInAMultiLineTextBreaksTheLine) {
    open();
    ui->type(window, Note, "prvi");
    // Enter is not alerted on Note, so it inserts a line break and the focus stays.
    EXPECT_EQ(press(Note, key::enter), Note);
    EXPECT_EQ(ui->control(window, Note).value, "prvi\r\n");
    EXPECT_EQ(press(Note, key::tab), Save);
    EXPECT_EQ(seen.note, "prvi\r\n");
}

TEST_F(EnterByTabTest, EnterOnAButtonPressesItAndArrowsMoveOn) {
    open();
    // Enter is not alerted on a button, so it presses Save (6) and leaves the focus there.
    EXPECT_EQ(press(Save, key::enter), Save);
    EXPECT_EQ(seen.take(), std::vector<std::string>{"Accepted 6"});
    EXPECT_EQ(press(Save, key::right), Active);
    EXPECT_EQ(press(Active, key::left), Save);
}

TEST_F(EnterByTabTest, DownAndEnterOnACheckBoxMoveOn) {
    open();
    // Down on Active (7) lands on Male (9), passing over the option group (8), which takes no
    // keys.
    EXPECT_EQ(press(Active, key::down), Male);
    EXPECT_EQ(press(Active, key::enter), Male);
    EXPECT_EQ(press(Active, key::up), Save);
}

TEST_F(EnterByTabTest, RightOnARadioMovesWithinTheGroupAndEnterMovesOn) {
    open();
    // Right is left to the radio, so it selects Female within the group and the bound value
    // becomes "Z".
    EXPECT_EQ(press(Male, key::right), Female);
    EXPECT_EQ(seen.sex, "Z");
    EXPECT_EQ(press(Female, key::enter), Items);
}

TEST_F(EnterByTabTest, UpInAListMovesWithinItAndLeftMovesToThePreviousControl) {
    open();
    // Up and Down stay in the list and move its selection, which starts at 1: Down makes it 2, Up
    // brings it back to 1.
    EXPECT_EQ(press(Items, key::down), Items);
    EXPECT_EQ(ui->control(window, Items).list.selected, 2);
    EXPECT_EQ(press(Items, key::up), Items);
    EXPECT_EQ(ui->control(window, Items).list.selected, 1);
    // Left lands on Male, not on Female, which is declared just before Items. Male is the selected
    // radio here.
    EXPECT_EQ(press(Items, key::left), Male);
    EXPECT_EQ(press(Items, key::right), Count);
}

TEST_F(EnterByTabTest, ListsKeepLeftAndRightWhenAsked) {
    // With leaveArrowsToLists set to 1 the list keeps Left for itself, while Enter still moves on
    // to Count.
    open(Options{true, 1, {}, {}});
    EXPECT_FALSE(ui->control(window, Items).alertedKeys.contains(key::left));
    EXPECT_EQ(press(Items, key::left), Items);
    EXPECT_EQ(press(Items, key::enter), Count);
}

TEST_F(EnterByTabTest, TakeEventBeforeInitHandlesNothing) {
    // Without INIT, the Down that Name alerts arrives as "AlertKey 2", the focus stays, and
    // TAKEEVENT never answers true.
    open(Options{false, 0, {}, {}});
    EXPECT_EQ(press(Name, key::down), Name);
    EXPECT_EQ(seen.take(), std::vector<std::string>{"AlertKey 2"});
    EXPECT_FALSE(seen.taken);
}

TEST_F(EnterByTabTest, AnExcludedControlKeepsItsOwnKeys) {
    // Only the excluded control loses its alerts; City, the next entry, still alerts its three
    // keys.
    open(Options{true, 0, {Name}, {}});
    EXPECT_TRUE(ui->control(window, Name).alertedKeys.empty());
    EXPECT_EQ(press(Name, key::down), Name);
    EXPECT_EQ(ui->control(window, City).alertedKeys.size(), 3U);
}

TEST_F(EnterByTabTest, TabOrderOverridesLeadTabAndShiftTab) {
    // The override pair makes Name alert Tab and Close alert Shift+Tab, so both directions follow
    // it instead of the window's order.
    open(Options{true, 0, {}, {NEXTTABSTOPENTRY{Name, Close}}});
    EXPECT_TRUE(ui->control(window, Name).alertedKeys.contains(key::tab));
    EXPECT_TRUE(ui->control(window, Close).alertedKeys.contains(key::shiftTab));
    EXPECT_EQ(press(Name, key::tab), Close);
    EXPECT_EQ(press(Close, key::shiftTab), Name);
    // Enter goes through Tab, and so through the override as well.
    EXPECT_EQ(press(Name, key::enter), Close);
}

} // namespace
