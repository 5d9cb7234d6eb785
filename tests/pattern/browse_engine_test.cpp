// The browse and form engines configured over other tables than the award categories: two
// tabs with a text order, the incremental and the entry locator, the thumb of an order
// without stops, a range that follows a variable, a window's own button, and inserts of two
// workstations at once.

#include "pattern/browse.h"
#include "pattern/form.h"
#include "runtime/core/picture.h"
#include "runtime/ui/keys.h"
#include "tests/support/register_window_test.h"

namespace registerstest {
namespace {

namespace key = rt::ui::key;
using Rows = std::vector<std::string>;

// The county shown by the settlements list below; read and set on the list's thread.
std::int32_t shownCounty = 1;

// A form over one table whose new rows are numbered through the code key; the unique-key pair
// names the key that a duplicate is reported under.
pattern::FormConfig countyForm() {
    pattern::FormConfig c;
    c.name = "TESTZUPANIJA";
    c.caption = cp("Unos/Promjena županije");
    c.table = &ZUPANIJE;
    c.fields = {{cp("Šifra županije:"),
                 "ZUP:SIFRAZUPANIJE",
                 "@n6",
                 pattern::FormFieldKind::Entry,
                 {},
                 true,
                 40},
                {"Naziv:", "ZUP:NAZIV", "@s150", pattern::FormFieldKind::Entry, {}, false, 200}};
    c.numberField = "ZUP:SIFRAZUPANIJE";
    c.numberKey = ZUP_KSIFRAZUPANIJE.index;
    c.uniqueKeys = {{ZUP_KSIFRAZUPANIJE.index, "ZUP:KSifraZupanije"}};
    return c;
}

// Two tabs over the counties. The code order, listed first, is the one the list opens in. The name
// order sorts on UPPER of the name so case is ignored, and it has an incremental locator with its
// own entry field.
pattern::BrowseConfig countyList() {
    using pattern::BrowseOrder;
    using pattern::LocatorKind;
    pattern::BrowseConfig c;
    c.caption = cp("Pregled županija");
    c.table = &ZUPANIJE;
    c.columns = {{cp("Šifra"), "ZUP:SIFRAZUPANIJE", "@n6", 30, rt::ui::Align::Right, ""},
                 {"Naziv", "ZUP:NAZIV", "@s150", 200, rt::ui::Align::Left, ""}};
    BrowseOrder byCode;
    byCode.tab = cp("Šifra");
    byCode.number = 2;
    byCode.key = ZUP_KSIFRAZUPANIJE.index;
    byCode.orderText = "+ZUP:SifraZupanije";
    byCode.locator = LocatorKind::Step;
    byCode.locatorField = "ZUP:SIFRAZUPANIJE";
    BrowseOrder byName;
    byName.tab = "Naziv";
    byName.number = 1;
    byName.key = ZUP_KNAZIV.index;
    byName.orderText = "+UPPER(ZUP:Naziv)";
    byName.locator = LocatorKind::Incremental;
    byName.locatorField = "ZUP:NAZIV";
    byName.locatorEntry = pattern::LocatorEntry{"Naziv:", "@s150"};
    c.orders = {byCode, byName};
    // Insert opens the county form; the workstation test relies on each opened form taking its own
    // number.
    c.form = [] { pattern::Form(countyForm()).run(); };
    c.enterByTab = true;
    return c;
}

// Settlements whose range follows shownCounty: the range lambda reads the variable on every use,
// and the view binds Loc:Zupanija to it. The filter hides rows with PTT 00000.
pattern::BrowseConfig settlementsOfACounty() {
    pattern::BrowseConfig c;
    c.caption = cp("Naselja županije");
    c.table = &NASELJA;
    c.columns = {{cp("Šifra"), "NAS:SIFRANASELJA", "@n6", 30, rt::ui::Align::Right, ""},
                 {"Naselje", "NAS:NAZIVNASELJA", "@s50", 100, rt::ui::Align::Left, ""},
                 {cp("Županija"), "NAS:SIFRAZUPANIJE", "@n3", 20, rt::ui::Align::Right, ""}};
    pattern::BrowseOrder byCounty;
    byCounty.tab = cp("Županija");
    byCounty.key = NAS_KSIFRAZUPANIJE.index;
    byCounty.filter = "NAS:PTT <> '00000'";
    byCounty.range = pattern::BrowseRange{"NAS:SIFRAZUPANIJE", "NAS:SifraZupanije = Loc:Zupanija",
                                          [] { return rt::data::Value(shownCounty); }};
    c.orders = {byCounty};
    c.bindView = [](pattern::Browse&, rt::data::View& view) {
        view.bind("Loc:Zupanija", shownCounty);
    };
    c.addControls = [](pattern::Browse&, rt::ui::Window& w) {
        w.button(cp("Druga županija"), "?Druga").at(4, 3, 60, 14);
    };
    // Takes only the acceptance of the extra button; returning false leaves every other event to
    // the engine.
    c.takeEvent = [](pattern::Browse& browse, const rt::ui::Event& e) {
        if (e.kind != rt::ui::EventKind::Accepted || e.control != browse.window().idOf("?Druga")) {
            return false;
        }
        shownCounty = 2;
        // Re-reads the page so the range applies the county just set.
        browse.refreshWindow();
        return true;
    };
    return c;
}

// First names with their sex: the form adds its row on save and the database numbers it.
pattern::FormConfig namePairForm() {
    pattern::FormConfig c;
    c.name = "TESTUCENJESPOLA";
    c.caption = "Ime i spol";
    c.table = &UCENJESPOLA;
    c.fields = {{"Ime:", "UCS:IME", "@s150", pattern::FormFieldKind::Entry, {}, false, 150},
                {"Spol", "UCS:SPOL", "", pattern::FormFieldKind::Option, {"M", "Z"}, false, 40}};
    c.numberField = "UCS:IDP";
    c.numberKey = UCS_KIDP.index;
    // The name key is unique as well, so saving a name already present is refused with a message
    // naming UCS:KIme.
    c.uniqueKeys = {{UCS_KIDP.index, "UCS:KIdp"}, {UCS_KIME.index, "UCS:KIme"}};
    // Opening the form reserves no number; the row is inserted only on save, and the database
    // assigns its idp.
    c.reservation = pattern::Reservation::OnSave;
    return c;
}

// The optional filter goes to the only order; the last test passes one that names a field the
// table lacks.
pattern::BrowseConfig namePairList(std::string filter = {}) {
    pattern::BrowseConfig c;
    c.caption = "Imena i spol";
    c.table = &UCENJESPOLA;
    c.columns = {{"Ime", "UCS:IME", "@s30", 100, rt::ui::Align::Left, ""},
                 {"Spol", "UCS:SPOL", "@s1", 20, rt::ui::Align::Left, ""}};
    pattern::BrowseOrder byName;
    byName.tab = "Ime";
    byName.key = UCS_KIME.index;
    byName.filter = std::move(filter);
    c.orders = {byName};
    c.form = [] { pattern::Form(namePairForm()).run(); };
    return c;
}

// The 21 counties, inserted with codes 1 to 21 in this order.
const char* const counties[] = {
    "Zagrebačka",
    "Krapinsko-zagorska",
    "Sisačko-moslavačka",
    "Karlovačka",
    "Varaždinska",
    "Koprivničko-križevačka",
    "Bjelovarko-bilogorska",
    "Primorsko-goranska",
    "Ličko-senjska",
    "Virovitičko-podravska",
    "Požeško-slavonska",
    "Brodsko-posavska",
    "Zadarska",
    "Osječko-baranjska",
    "Šibensko-kninska",
    "Vukovarsko-srijemska",
    "Splitsko-dalmatinska",
    "Istarska",
    "Dubrovačko-neretvanska",
    "Međimurska",
    "Grad Zagreb",
};

class BrowseEngineTest : public RegisterWindowTest {
protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        // A skipped base setup leaves no database to insert into.
        if (IsSkipped()) {
            return;
        }
        std::string values;
        for (std::size_t i = 0; i < std::size(counties); ++i) {
            // Builds "(1,'Zagrebačka'),(2,'Krapinsko-zagorska'),..." with a comma before every
            // tuple but the first.
            values += (i == 0 ? "(" : ",(") + std::to_string(i + 1) + ",'" + counties[i] + "')";
        }
        sql("INSERT INTO zupanije (sifrazupanije, naziv) VALUES " + values);
    }

    void openCounties() {
        // Each call starts another browse, so the workstation test can open two lists.
        startProcedure([] { pattern::Browse(countyList()).run(); });
        list = window("Pregled županija");
    }
    void keyIn(int code, char character = 0) { keyInList(list, code, character); }
    void typeInList(char c) { keyIn(rt::ui::key::keyOfCharacter(c), c); }
    std::string selectedRow() { return RegisterWindowTest::selectedRow(list); }
    int thumb() {
        // Waits for pending work first, so the thumb is read once it has settled.
        idle();
        return ui->control(list, control(list, "list")).list.thumb;
    }

    rt::ui::WindowId list = 0;
};

TEST_F(BrowseEngineTest, TheFirstTabChoosesTheOrderAndAnotherTabLocatesTheSelectedRow) {
    openCounties();
    EXPECT_EQ(rows(list).front(), "     1|Zagrebačka");
    EXPECT_EQ(rows(list).at(9), "    10|Virovitičko-podravska");
    // Rows are counted from 1 here, so 3 selects Sisačko-moslavačka, which the name order then
    // locates.
    ui->selectRow(list, control(list, "list"), 3);
    ui->chooseTab(list, "Naziv");
    // By name, without regard to case, with the Croatian letters in their places, located at
    // the row selected before; only eight names follow it, so two come before.
    EXPECT_EQ(rows(list),
              Rows({"    11|Požeško-slavonska", "     8|Primorsko-goranska",
                    "     3|Sisačko-moslavačka", "    17|Splitsko-dalmatinska",
                    "    15|Šibensko-kninska", "     5|Varaždinska", "    10|Virovitičko-podravska",
                    "    16|Vukovarsko-srijemska", "    13|Zadarska", "     1|Zagrebačka"}));
    EXPECT_EQ(selectedRow(), "     3|Sisačko-moslavačka");
    // Going back to the code tab locates the same row, now at the top with code 4 after it.
    ui->chooseTab(list, cp("Šifra"));
    EXPECT_EQ(rows(list).front(), "     3|Sisačko-moslavačka");
    EXPECT_EQ(rows(list).at(1), "     4|Karlovačka");
}

TEST_F(BrowseEngineTest, TheIncrementalLocatorFindsTheTypedBeginning) {
    openCounties();
    ui->chooseTab(list, "Naziv");
    // 'S' finds the first name beginning with S in the case-free order, and "Sp" then narrows to
    // Splitsko-dalmatinska. Backspace shortens the locator and locates again.
    typeInList('S');
    EXPECT_EQ(selectedRow(), "     3|Sisačko-moslavačka");
    typeInList('p');
    EXPECT_EQ(selectedRow(), "    17|Splitsko-dalmatinska");
    EXPECT_EQ(shown(list, "entry"), "Sp");
    keyIn(key::backspace);
    EXPECT_EQ(selectedRow(), "     3|Sisačko-moslavačka");
    EXPECT_EQ(shown(list, "entry"), "S");
    keyIn(key::down); // scrolling empties the locator
    EXPECT_EQ(shown(list, "entry"), "");
    // Zadarska sorts before Zagrebačka, so 'Z' finds it. A backspace on an already empty locator
    // leaves it empty.
    typeInList('Z');
    EXPECT_EQ(selectedRow(), "    13|Zadarska");
    keyIn(key::backspace);
    keyIn(key::backspace); // nothing left to remove
    EXPECT_EQ(shown(list, "entry"), "");
}

TEST_F(BrowseEngineTest, AnAcceptedLocatorEntryLocatesItsTextAndReturnsToTheList) {
    openCounties();
    ui->chooseTab(list, "Naziv");
    idle();
    // Accepting "vu" in the entry locates from there and hands focus back to the list, which is
    // checked after idle.
    ui->type(list, control(list, "entry"), "vu");
    EXPECT_EQ(selectedRow(), "    16|Vukovarsko-srijemska");
    EXPECT_EQ(rows(list).back(), "     1|Zagrebačka"); // two names follow it
    idle();
    EXPECT_EQ(ui->windowProps(list).focus, control(list, "list"));
}

TEST_F(BrowseEngineTest, TheThumbOfAnOrderWithoutStopsIsMiddleTopOrBottom) {
    openCounties();
    // In an order without stops the thumb has only three places: 0 at the start of the data, 100
    // at its end and 50 anywhere else.
    keyIn(key::down);
    EXPECT_EQ(thumb(), 50);
    keyIn(key::end);
    EXPECT_EQ(thumb(), 100);
    keyIn(key::pgUp);
    EXPECT_EQ(thumb(), 50);
    keyIn(key::pgUp); // only one row more came: the start of the data
    EXPECT_EQ(thumb(), 0);
    // Dragging acts only at the ends: 40 leaves the first page in place, while 100 jumps to the
    // last row by code.
    ui->dragThumb(list, control(list, "list"), 40); // other positions do nothing here
    EXPECT_EQ(rows(list).front(), "     1|Zagrebačka");
    ui->dragThumb(list, control(list, "list"), 100);
    EXPECT_EQ(rows(list).back(), "    21|Grad Zagreb");
}

TEST_F(BrowseEngineTest, ARangeFollowsItsVariableAndAFilterNarrowsIt) {
    // Skriveno belongs to county 1, but its PTT of 00000 keeps it out through the filter.
    sql("INSERT INTO naselja (sifranaselja, nazivnaselja, ptt, sifrazupanije) VALUES "
        "(1, 'Samobor', '10430', 1), (2, 'Velika Gorica', '10410', 1), (3, 'Zabok', '49210', 2),"
        "(4, 'Skriveno', '00000', 1), (5, 'Krapina', '49000', 2), (6, 'Zaprešić', '10290', 1)");
    shownCounty = 1;
    startProcedure([] { pattern::Browse(settlementsOfACounty()).run(); });
    list = window("Naselja županije");
    EXPECT_EQ(rows(list),
              Rows({"     1|Samobor|  1", "     2|Velika Gorica|  1", "     6|Zaprešić|  1"}));
    // The button switches shownCounty to 2, and the refreshed page shows that county with its
    // first row selected.
    ui->press(list, control(list, "?Druga"));
    EXPECT_EQ(rows(list), Rows({"     3|Zabok|  2", "     5|Krapina|  2"}));
    EXPECT_EQ(selectedRow(), "     3|Zabok|  2");
}

TEST_F(BrowseEngineTest, TwoWorkstationsInsertingAtOnceGetConsecutiveNumbers) {
    openCounties();
    const auto first = list;
    // Each list opens a form, and each form takes the next code at once: 22 for the first and 23
    // for the second.
    ui->press(first, ui->findPressable(first, "Unos"));
    const auto firstForm = window("Unos");
    openCounties();
    const auto second = list;
    ASSERT_NE(first, second);
    ui->press(second, ui->findPressable(second, "Unos"));
    idle();
    rt::ui::WindowId secondForm = 0;
    // Both forms carry the caption Unos, so the second is found as the one whose id differs from
    // the first's.
    for (const auto& w : ui->windows()) {
        if (w.caption == "Unos" && w.id != firstForm) {
            secondForm = w.id;
        }
    }
    ASSERT_NE(secondForm, 0U) << ui->describe();
    EXPECT_EQ(rt::trim(shown(firstForm, "Šifra županije")), "22");
    EXPECT_EQ(rt::trim(ui->shownText(secondForm, control(secondForm, "Šifra županije"))), "23");
    ui->type(secondForm, control(secondForm, "Naziv"), "Nova");
    ui->press(secondForm, ui->findPressable(secondForm, "Spremi"));
    // Only the second form saves. Cancelling the first leaves no row 22, so 23 is the only code
    // above 21.
    ui->press(firstForm, ui->findPressable(firstForm, "Odustani"));
    idle();
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(sifrazupanije) FROM zupanije WHERE sifrazupanije > 21"),
              "23");
    ui->close(first);
    ui->close(second);
}

TEST_F(BrowseEngineTest, AFormThatAddsOnSaveTakesTheDatabasesNumber) {
    sql("INSERT INTO ucenjespola (ime, spol) VALUES ('Ivan', 'M')");
    startProcedure([] { pattern::Browse(namePairList()).run(); });
    list = window("Imena i spol");
    ui->press(list, ui->findPressable(list, "Unos"));
    auto form = window("Unos");
    // Opening the form inserts nothing, and cancelling it still leaves one row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ucenjespola"), "1"); // nothing reserved
    ui->press(form, ui->findPressable(form, "Odustani"));
    idle();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ucenjespola"), "1");

    ui->press(list, ui->findPressable(list, "Unos"));
    form = window("Unos");
    ui->type(form, control(form, "Ime"), "Ana");
    ui->press(form, ui->findPressable(form, "Z"));
    ui->press(form, ui->findPressable(form, "Spremi"));
    idle();
    // Once saved, Ana gets idp 2 from the database and is listed first by name and selected.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', idp, ime, spol) FROM ucenjespola WHERE ime = 'Ana'"),
              "2|Ana|Z");
    EXPECT_EQ(rows(list), Rows({"Ana|Z", "Ivan|M"}));
    EXPECT_EQ(selectedRow(), "Ana|Z");

    ui->press(list, ui->findPressable(list, "Unos"));
    form = window("Unos");
    // "ivan" differs from Ivan only in case, yet saving is refused with the name key's message.
    // The form stays open, its cancel is confirmed with Yes, and the count stays 2.
    ui->type(form, control(form, "Ime"), "ivan");
    ui->press(form, ui->findPressable(form, "Spremi"));
    ASSERT_TRUE(message("Kljuc:UCS:KIme")) << ui->describe();
    answer("OK");
    EXPECT_TRUE(isOpen("Unos"));
    ui->press(form, ui->findPressable(form, "Odustani"));
    answer("Yes");
    idle();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ucenjespola"), "2");
}

TEST_F(BrowseEngineTest, AFilterThatCannotBeReadIsReportedAndTheListGoesOnWithoutIt) {
    sql("INSERT INTO ucenjespola (ime, spol) VALUES ('Ivan', 'M'), ('Ana', 'Z')");
    // The filter names a field the table lacks. Its message is answered up to ten times, and the
    // list then shows both rows unfiltered.
    startProcedure([] { pattern::Browse(namePairList("UCS:Nema = 1")).run(); });
    ASSERT_TRUE(message("tekućeg pregleda")) << ui->describe();
    // Every reset of the view on the way to the first page tells it again.
    for (int shown = 0; shown < 10 && message("tekućeg pregleda"); ++shown) {
        answer("OK");
    }
    list = window("Imena i spol");
    EXPECT_EQ(rows(list), Rows({"Ana|Z", "Ivan|M"}));
}

} // namespace
} // namespace registerstest
