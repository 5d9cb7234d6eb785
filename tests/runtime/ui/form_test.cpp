// A form with every kind of control: declaration, display of bound variables through their
// pictures, and what the user's actions do to the variables.

#include "runtime/core/fixed_text.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/window.h"
#include "ui_test_support.h"

#include <cstdint>

namespace uitest {
namespace {

using namespace rt::ui;

// The variables the form binds. Each starts at a value that the display tests read back, and the
// action tests check for changes from it.
struct FormData {
    rt::String<20> name{"Ana"};
    long amount = 0;
    rt::String<2> active{"NE"};
    rt::String<1> sex{"M"};
    long count = 3;
    rt::String<3> group{"A+"};
    rt::String<10> word;
    rt::String<60> note;
    int page = 1;
    long done = 40;
    std::uint8_t level = 1; // a one-byte field under a three-digit picture
    // Set only after the event loop ends, so a test can tell that the procedure has left its loop.
    bool finished = false;
};

// Controls are numbered from 1 in the order they are declared, so adding or moving one shifts the
// numbers that tests expect. Here the Iznos entry is 9, the check box 10, the option 11, the
// second radio 13, the spin 14 and the sheet 17. Each event is logged as its name and control
// number. The loop ends when OK or the Kraj item is accepted.
void formProcedure(FormData& data, EventLog& log) {
    Window w(cp("Obrazac sa svim kontrolama"), {0, 0, 300, 200});
    auto& file = w.menu("&Datoteka");
    auto& quit = w.item("&Kraj", file.id(), "?KRAJ");
    w.item(cp("&Pomoć")); // an item on the bar itself
    w.toolButton("Alat", "?ALAT");
    w.toolString("Traka");
    w.prompt("&Ime:");
    w.entry("@s20", "?IME").use(bind(data.name, "D:IME"));
    w.prompt("&Iznos:");
    w.entry("@n6", "?IZNOS").use(bind(data.amount, "D:IZNOS"));
    w.check("&Aktivan", "?AKTIVAN").setValues("DA", "NE").use(bind(data.active, "D:AKTIVAN"));
    auto& sex = w.option("Spol", "?SPOL").use(bind(data.sex, "D:SPOL"));
    w.radio(cp("&Muško"), sex.id(), "M");
    w.radio(cp("&Žensko"), sex.id(), "Z");
    w.spin("@n3", 1, 10, 1, "?BROJ").use(bind(data.count, "D:BROJ"));
    w.dropList("?GRUPA").setFrom("A+|B+|AB+|0+").use(bind(data.group, "D:GRUPA"));
    w.combo("@s10", "?RIJEC").setFrom("jedan|dva").use(bind(data.word, "D:RIJEC"));
    auto& sheet = w.sheet("?LISTOVI").use(bind(data.page, "D:LIST"));
    auto& first = w.tab("&Prvi", sheet.id());
    auto& second = w.tab("&Drugi", sheet.id());
    w.string(cp("Na prvom listu"), first.id());
    w.text("?NAPOMENA", second.id()).use(bind(data.note, "D:NAPOMENA"));
    w.group("Skupina");
    w.box();
    w.line();
    w.image("logo.png");
    w.progress(0, 100, "?NAPREDAK").use(bind(data.done, "D:NAPREDAK"));
    w.region();
    w.ole("?OLE");
    w.list("?POPIS").setFrom("prvi|drugi").at(0, 150, 100, 40);
    auto& ok = w.button("&U redu", "?OK").setDefault();
    w.prompt("&Razina:");
    w.entry("@n3", "?RAZINA").use(bind(data.level, "D:RAZINA"));
    // The status zone set as 1 here is read back by the tests as status.at(0).
    w.setStatusZones({100, -1});
    w.setStatus(1, "Spreman");
    // Runs until nextEvent yields no event or an Accepted event comes from OK or Kraj.
    while (auto event = w.nextEvent()) {
        log.add(std::string(eventName(event->kind)) + " " + std::to_string(event->control));
        if (event->kind == EventKind::Accepted &&
            (event->control == ok.id() || event->control == quit.id())) {
            break;
        }
    }
    data.finished = true;
}

// Each test starts the form procedure, waits for its window and drops the events logged while the
// form opened. Each test then sees only the events its own actions cause.
class FormTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        start([this] { formProcedure(data, log); });
        form = window("Obrazac");
        log.take();
    }

    // If a test left the form open, pressing Kraj ends the procedure's loop before
    // UiTest::TearDown runs.
    void TearDown() override {
        if (isOpen("Obrazac")) {
            ui->press(form, ui->findPressable(form, "Kraj"));
        }
        UiTest::TearDown();
    }

    // Waits until the UI is idle before taking the log, so that the events of the last action are
    // in it.
    std::vector<std::string> events() {
        idle();
        return log.take();
    }

    FormData data;
    EventLog log;
    WindowId form = 0;
};

// Control numbers run from 1 to the number of controls with no gaps. Parent 1 is the Datoteka
// menu, while the bar's own item and the tool button hang from the menuBarParent and toolBarParent
// markers.
TEST_F(FormTest, DeclaresEveryKindOfControlInOrder) {
    const auto controls = ui->controls(form);
    std::string kinds;
    for (const auto& control : controls) {
        kinds += std::string(kindName(control.kind)) + " ";
    }
    EXPECT_EQ(kinds, "menu item item button string prompt entry prompt entry check option radio "
                     "radio spin droplist combo sheet tab tab string text group box line image "
                     "progress region ole list button prompt entry ");
    EXPECT_EQ(controls.front().id, 1);
    EXPECT_EQ(controls.back().id, static_cast<int>(controls.size()));
    EXPECT_EQ(controls[1].parent, 1);             // the item in its menu
    EXPECT_EQ(controls[2].parent, menuBarParent); // the item on the bar
    EXPECT_EQ(controls[3].parent, toolBarParent);
    EXPECT_EQ(ui->windowProps(form).status.at(0).text, "Spreman");
}

// A control is found by its equate, by its kind and number, by its variable's name, or by its
// text (a prompt's text stands for the control it labels); a reference to none is told.
TEST_F(FormTest, FindsAControlByEachKindOfReference) {
    // Looks up ids by equate, so the expected results do not depend on control numbers.
    const auto controls = ui->controls(form);
    const auto idOf = [&](std::string_view equate) {
        for (const auto& control : controls) {
            if (control.equate == equate) {
                return control.id;
            }
        }
        return 0;
    };
    // Case and surrounding spaces are ignored. A bare kind finds the first control of that kind
    // and kind:N finds the Nth one. D:name finds a control by its bound variable. A prompt's text,
    // with or without & and colon, finds the entry it labels. An unknown equate, a number past the
    // count, a number that is not a number, an unknown text or an empty reference each throw.
    const struct {
        const char* reference;
        const char* equate; // of the control found; "" where none is found
    } cases[] = {
        {"?iznos", "?IZNOS"},
        {"  ?IME ", "?IME"},
        {"entry", "?IME"},
        {"entry:2", "?IZNOS"},
        {"entry:3", "?RAZINA"},
        {"D:iznos", "?IZNOS"},
        {"Iznos", "?IZNOS"},
        {"&Iznos:", "?IZNOS"},
        {"aktivan", "?AKTIVAN"},
        {"?NEMA", ""},
        {"entry:9", ""},
        {"entry:x", ""},
        {"Nema", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        // An empty expected equate marks a reference that must throw DriverError.
        if (*c.equate == '\0') {
            EXPECT_THROW(ui->findControl(form, c.reference), DriverError);
        } else {
            EXPECT_EQ(ui->findControl(form, c.reference), idOf(c.equate));
        }
    }
}

// Values are shown padded to their picture width: @s20 shows "Ana" in 20 places, @n6 shows 0 in
// six and the spin's @n3 shows 3 in three. The droplist's selected row counts from 1, so "A+" is
// row 1.
TEST_F(FormTest, ShowsBoundVariablesThroughTheirPictures) {
    EXPECT_EQ(shown(form, "Ime"), "Ana                 ");
    EXPECT_EQ(shown(form, "?IZNOS"), "     0");
    EXPECT_EQ(shown(form, "Aktivan"), "NE");
    EXPECT_EQ(shown(form, "D:SPOL"), "M");
    EXPECT_EQ(shown(form, "spin"), "  3");
    EXPECT_EQ(shown(form, "droplist"), "A+");
    EXPECT_EQ(shown(form, "sheet"), "Prvi");
    EXPECT_EQ(shown(form, "progress"), "40");
    EXPECT_EQ(shown(form, "image"), "logo.png");
    EXPECT_EQ(ui->control(form, control(form, "droplist")).list.selected, 1);
    // The option reads as its value or as its chosen radio's text.
    const auto readings = ui->readings(form, control(form, "Spol"));
    EXPECT_EQ(readings, (std::vector<std::string>{"M", cp("Muško")}));
}

// Typing into an entry logs Selected and then Accepted for control 9. The variable gets 1234, and
// the entry shows it again through @n6 as " 1,234", with a thousands comma.
TEST_F(FormTest, TypedTextGoesIntoTheVariableThroughThePicture) {
    ui->type(form, control(form, "Iznos"), "1234");
    EXPECT_EQ(events(), (std::vector<std::string>{"Selected 9", "Accepted 9"}));
    EXPECT_EQ(data.amount, 1234);
    EXPECT_EQ(shown(form, "Iznos"), " 1,234");

    ui->type(form, control(form, "Ime"), cp("Đuro"));
    idle();
    EXPECT_EQ(data.name, cp("Đuro"));
}

// key::decimal on the name entry adds a comma after "Ana" rather than a point.
TEST_F(FormTest, TheKeypadDecimalKeyTypesTheLayoutsDecimalComma) {
    ui->key(form, control(form, "Ime"), key::decimal);
    idle();
    EXPECT_EQ(shown(form, "Ime"), "Ana,");
}

TEST_F(FormTest, TextThatDoesNotFitThePictureIsRejectedAndTold) {
    ui->type(form, control(form, "Iznos"), "12x");
    idle();
    // Before the procedure gets the event, the person is told what is wrong, on the thread of
    // the window, which takes no input until the box is answered.
    const auto told = ui->findMessage(cp("U polju \"Iznos\" nije broj: \"12x\""));
    ASSERT_TRUE(told.has_value()) << ui->describe();
    const auto& shownBox = std::get<MessageBoxSpec>(told->spec);
    EXPECT_EQ(shownBox.caption, "Neispravan unos");
    EXPECT_EQ(shownBox.icon, Icon::Exclamation);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"Selected 9"}));
    ui->answerMessage("OK");
    EXPECT_EQ(events(), (std::vector<std::string>{"Rejected 9"}));
    // A refused text leaves the variable at its old value, 0.
    EXPECT_EQ(data.amount, 0);
    // The rejected text stays on the screen until the program displays again.
    EXPECT_EQ(shown(form, "Iznos"), "12x");
}

// The @n3 picture allows 300, but the bound variable is one byte. The message therefore gives 255,
// the type's largest value, and the level stays 1 while the entry still shows 300. Typing 255
// afterwards is stored.
TEST_F(FormTest, ANumberThePictureTakesButTheFieldCannotHoldIsToldWithItsLargestValue) {
    ui->type(form, control(form, "Razina"), "300");
    idle();
    const auto told = ui->findMessage(
        cp("U polju \"Razina\" broj je prevelik: \"300\"|Najveći broj koji polje prima je 255."));
    ASSERT_TRUE(told.has_value()) << ui->describe();
    ui->answerMessage("OK");
    EXPECT_EQ(data.level, 1);
    EXPECT_EQ(shown(form, "Razina"), "300");

    ui->type(form, control(form, "Razina"), "255");
    idle();
    EXPECT_EQ(data.level, 255);
}

TEST_F(FormTest, SpinBoxRejectsValuesOutsideItsRangeAndStepsWithArrows) {
    // A number beyond the range is the window's to bring within it: no box, the event says so.
    ui->type(form, control(form, "spin"), "11");
    idle();
    // No message box appears even though 11 lies outside the spin's range of 1 to 10.
    EXPECT_FALSE(
        ui->findMessage(cp("Upisano broj je izvan dopuštenog raspona: \"11\"")).has_value())
        << ui->describe();
    // The spin, control 14, gets Selected and then Rejected, and the count keeps its 3.
    EXPECT_EQ(events(), (std::vector<std::string>{"Selected 14", "Rejected 14"}));
    EXPECT_EQ(data.count, 3);

    ui->type(form, control(form, "spin"), "7");
    EXPECT_EQ(events(), (std::vector<std::string>{"Accepted 14"}));
    EXPECT_EQ(data.count, 7);
    // Up steps the spin by its step of 1, from 7 to 8. It is logged as NewSelection, not Accepted.
    ui->key(form, control(form, "spin"), key::up);
    EXPECT_EQ(events(), (std::vector<std::string>{"NewSelection 14"}));
    EXPECT_EQ(data.count, 8);
}

// Pressing the check box stores "DA", the first of its values. Pressing Žensko logs Selected on
// the radio, 13, but Accepted on the option, 11, and the option's variable gets the radio's value
// "Z".
TEST_F(FormTest, CheckBoxAndRadiosSetTheirValues) {
    ui->press(form, ui->findPressable(form, "Aktivan"));
    idle();
    EXPECT_EQ(data.active, "DA");
    ui->press(form, ui->findPressable(form, cp("Žensko")));
    EXPECT_EQ(events(), (std::vector<std::string>{"Selected 10", "Accepted 10", "Selected 13",
                                                  "Accepted 11"}));
    EXPECT_EQ(data.sex, "Z");
    // Right moves within the group of radios: back to the first, going round.
    ui->keyToFocus(form, key::right);
    idle();
    EXPECT_EQ(data.sex, "M");
}

// The droplist takes typed text that matches a row. selectRow counts from 1, so row 2 gives "dva".
// The combo also takes text that is not among its rows.
TEST_F(FormTest, DropListAndComboTakeAChosenRow) {
    ui->type(form, control(form, "droplist"), "AB+");
    idle();
    EXPECT_EQ(data.group, "AB+");
    ui->selectRow(form, control(form, "combo"), 2);
    idle();
    EXPECT_EQ(data.word, "dva");
    ui->type(form, control(form, "combo"), "tri");
    idle();
    EXPECT_EQ(data.word, "tri");
}

// Ctrl+Tab and Ctrl+PgDn step to the next tab, with Shift or PgUp back, from anywhere but a
// list (which pages with PgDn and PgUp); on the sheet itself the arrows step.
TEST_F(FormTest, KeysStepTheSheetsTabs) {
    // The cases run in sequence on one form, so each expected tab follows from the tab left by the
    // case before. Ctrl+Shift+PgDn, Ctrl+Alt+Tab, Right outside the sheet and Ctrl+PgDn on the
    // list all leave the tab where it was.
    const struct {
        const char* on;
        int code;
        const char* tab; // shown after the key
    } cases[] = {
        {"Ime", key::ctrl + key::tab, "Drugi"},
        {"Ime", key::ctrl + key::shift + key::tab, "Prvi"},
        {"Ime", key::ctrl + key::pgDn, "Drugi"},
        {"Ime", key::ctrl + key::pgUp, "Prvi"},
        {"list", key::ctrl + key::pgDn, "Prvi"},
        {"Ime", key::ctrl + key::shift + key::pgDn, "Prvi"},
        {"Ime", key::ctrl + key::alt + key::tab, "Prvi"},
        {"Ime", key::right, "Prvi"},
        {"sheet", key::right, "Drugi"},
        {"sheet", key::left, "Prvi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.on) + " " + key::keyName(c.code));
        ui->key(form, control(form, c.on), c.code);
        EXPECT_EQ(shown(form, "sheet"), c.tab);
    }
}

// Choosing a tab logs TabChanging and then NewSelection on the sheet, 17, and stores 2 in the
// bound page. It shows the second tab's text control and hides the string that belongs to the
// first tab.
TEST_F(FormTest, ChoosingATabAnnouncesTheChangeThenSelects) {
    EXPECT_FALSE(ui->isVisible(form, control(form, "text")));
    ui->chooseTab(form, "Drugi");
    EXPECT_EQ(events(), (std::vector<std::string>{"TabChanging 17", "NewSelection 17"}));
    EXPECT_EQ(data.page, 2);
    EXPECT_EQ(shown(form, "sheet"), "Drugi");
    EXPECT_TRUE(ui->isVisible(form, control(form, "text")));
    EXPECT_FALSE(ui->isVisible(form, control(form, "string:2")));
}

// Enter in an entry presses the default OK button, which ends the loop; finished is then set and
// the window is gone.
TEST_F(FormTest, EnterInAnEntryAcceptsItAndPressesTheDefaultButton) {
    ui->key(form, control(form, "Ime"), key::enter);
    idle();
    EXPECT_TRUE(data.finished);
    EXPECT_FALSE(isOpen("Obrazac"));
}

// An option cannot be typed into and a text control cannot be pressed; for each of these the
// driver throws DriverError instead of acting.
TEST_F(FormTest, ActionsTheControlCannotTakeAreRefused) {
    EXPECT_THROW(ui->type(form, control(form, "Spol"), "x"), DriverError);
    EXPECT_THROW(ui->press(form, control(form, "?NAPOMENA")), DriverError);
}

// findPressable matches the item's text together with its ampersand. Pressing Kraj in the Datoteka
// menu ends the loop just as OK does.
TEST_F(FormTest, MenuItemOfTheBarEndsTheLoop) {
    ui->press(form, ui->findPressable(form, "&Kraj"));
    idle();
    EXPECT_TRUE(data.finished);
    EXPECT_FALSE(isOpen("Obrazac"));
}

} // namespace
} // namespace uitest
