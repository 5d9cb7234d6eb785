// The users list LOZINKE and its form LOZINKEUNOS on the browse and form engines: the step
// locators of both orders and the ditto of the form, which never copies a password.

#include "runtime/ui/keys.h"
#include "shell/passwords.h"
#include "shell/users_list.h"
#include "tests/support/register_window_test.h"

namespace registerstest {
namespace {

namespace key = rt::ui::key;
using Rows = std::vector<std::string>;

class UsersListTest : public RegisterWindowTest {
protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Stored in the clear: the list hashes them before it shows the table.
        sql("INSERT INTO lozinke (id, korime, lozinka, naziv) VALUES (1, 'a', 'a', "
            "'Osnovni korisnik'), (2, 'Marko', 'm', 'Marko Marić'), (3, 'ivan', 'i', "
            "'Ivan Ivić'), (4, 'Ana', 'x', 'Ana Anić'), (5, 'Zvonko', 'z', 'Zvonko Zvonić')");
        startProcedure(LOZINKE_BROWSE);
        list = window("Pregled datoteke: Lozinke file");
        ASSERT_NE(list, 0U);
    }

    void keyIn(char typed) { keyInList(list, typed, typed); }
    // The user name of the selected row.
    std::string selectedName() { return selectedCell(list, 1); }
    void ditto(rt::ui::WindowId form, std::string_view field) {
        ui->key(form, control(form, field), key::ctrl + 'H');
    }
    std::string storedPassword(int id) {
        return scalar("SELECT lozinka FROM lozinke WHERE id = " + std::to_string(id));
    }

    rt::ui::WindowId list = 0;
};

struct LocatorStep {
    char typed;
    const char* selected; // the user name then selected
};

TEST_F(UsersListTest, TheStepLocatorOfTheUserOrderFindsNamesInAnyCase) {
    ui->chooseTab(list, "Korisnik");
    EXPECT_EQ(firstCells(list), Rows({"1", "4", "3", "2", "5"})); // a, Ana, ivan, Marko, Zvonko
    const LocatorStep steps[] = {
        {'m', "Marko"},  // the first name from M on
        {'b', "ivan"},   // no name begins with B: the first one after it
        {'A', "a"},      // the first of the names that begin with A
        {'a', "Ana"},    // the selected name begins with A: one row down
        {'z', "Zvonko"}, //
        {'z', "Zvonko"}, // the last row stays
    };
    for (const auto& step : steps) {
        keyIn(step.typed);
        EXPECT_EQ(selectedName(), step.selected) << "after " << step.typed;
    }
}

TEST_F(UsersListTest, TheStepLocatorOfTheNumberOrderFindsNumbers) {
    EXPECT_EQ(firstCells(list), Rows({"1", "2", "3", "4", "5"}));
    const LocatorStep steps[] = {{'3', "ivan"}, {'9', "Zvonko"}, {'1', "a"}, {'4', "Ana"}};
    for (const auto& step : steps) {
        keyIn(step.typed);
        EXPECT_EQ(selectedName(), step.selected) << "after " << step.typed;
    }
}

TEST_F(UsersListTest, DittoCopiesTheLastSavedUserButNeverItsPassword) {
    pressIn(list, "Unos");
    auto form = window("Unos");
    ASSERT_NE(form, list);
    EXPECT_EQ(field(form, "?LOZ:ID"), ""); // the save gives the number
    type(form, "?LOZ:KORIME", "Petra");
    type(form, "?LOZ:LOZINKA", "Prva1");
    type(form, "?LOZ:NAZIV", "Petra Perić");
    pressIn(form, "Spremi");
    EXPECT_FALSE(isOpen("Unos"));
    EXPECT_EQ(scalar("SELECT korime FROM lozinke WHERE id = 6"), "Petra");

    pressIn(list, "Unos");
    form = window("Unos");
    EXPECT_EQ(field(form, "?LOZ:ID"), "");
    const std::pair<const char*, const char*> copies[] = {
        {"?LOZ:KORIME", "Petra"}, {"?LOZ:LOZINKA", ""}, {"?LOZ:NAZIV", "Petra Perić"}};
    for (const auto& [name, copied] : copies) {
        ditto(form, name);
        EXPECT_EQ(field(form, name), copied) << name;
    }
    // The same name with another password is another user.
    type(form, "?LOZ:LOZINKA", "druga2");
    pressIn(form, "Spremi");
    EXPECT_FALSE(isOpen("Unos"));
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', korime, naziv) FROM lozinke WHERE id = 7"),
              cp("Petra|Petra Perić"));
    const std::string stored = storedPassword(7);
    EXPECT_TRUE(shell::verifyPassword(stored, shell::userPasswordForm("DRUGA2")));
    EXPECT_FALSE(shell::verifyPassword(stored, shell::userPasswordForm("Prva1")));
}

TEST_F(UsersListTest, ChangingOnlyThePasswordAsksBeforeItIsGivenUp) {
    keyIn('2');
    pressIn(list, "Promjena");
    const auto form = window("Promjena");
    ASSERT_NE(form, list);
    EXPECT_EQ(field(form, "?LOZ:LOZINKA"), "");
    type(form, "?LOZ:LOZINKA", "nova");
    pressIn(form, "Odustani");
    ASSERT_TRUE(message("Dali ste sigurni").has_value());
    answer("No");
    EXPECT_TRUE(isOpen("Promjena"));
    pressIn(form, "Spremi");
    EXPECT_FALSE(isOpen("Promjena"));
    EXPECT_TRUE(shell::verifyPassword(storedPassword(2), shell::userPasswordForm("NOVA")));
}

} // namespace
} // namespace registerstest
