/*
 * Tests for how typed passwords are put into their stored form and checked against salted hashes.
 * The user form is upper-cased and loses only its trailing blanks, while the administrator form
 * keeps its case. Hashing the same word twice gives different strings, yet each one verifies that
 * word. Text stored in the clear never verifies anything. The built-in defaults are checked
 * against their words.
 */
#include "services/datamodel/datamodel_files.h"
#include "shell/passwords.h"
#include "shell/program_settings.h"
#include "temporary_folder.h"
#include "tests/support/cp.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordsTest, UserFormIsUpperCaseWithoutTrailingBlanks) {
    struct Case {
        std::string typed;
        std::string form;
    };
    // Leading blanks survive while trailing ones go, the Croatian letters are upper-cased too, and
    // an empty entry stays empty.
    for (const Case& c :
         {Case{"tajna", "TAJNA"}, Case{"Tajna  ", "TAJNA"}, Case{"  tajna", "  TAJNA"},
          Case{cp("čćžšđ"), cp("ČĆŽŠĐ")}, Case{"", ""}}) {
        EXPECT_EQ(shell::userPasswordForm(c.typed), c.form) << c.typed;
    }
}

TEST(PasswordsTest, AdministratorFormKeepsTheCase) {
    EXPECT_EQ(shell::adminPasswordForm("Zelvanor  "), "Zelvanor");
}

// Verification is exact on the typed side: a different case, a trailing blank or an empty word
// fails. On the stored side, trailing blanks from a fixed-width column are tolerated.
TEST(PasswordsTest, HashVerifiesOnlyItsOwnPasswordAndIsSaltedEachTime) {
    const std::string first = shell::hashPassword("TAJNA");
    const std::string second = shell::hashPassword("TAJNA");
    EXPECT_NE(first, second);
    EXPECT_TRUE(shell::isPasswordHash(first));
    EXPECT_LT(first.size(), shell::passwordHashCapacity);
    EXPECT_TRUE(shell::verifyPassword(first, "TAJNA"));
    EXPECT_TRUE(shell::verifyPassword(first + "   ", "TAJNA")) << "a blank-padded column";
    EXPECT_FALSE(shell::verifyPassword(first, "tajna"));
    EXPECT_FALSE(shell::verifyPassword(first, "TAJNA "));
    EXPECT_FALSE(shell::verifyPassword(first, ""));
}

TEST(PasswordsTest, ClearTextIsNoHashAndVerifiesNothing) {
    // Even when the stored text equals the typed one, or is only the "$argon2id" prefix, nothing
    // verifies.
    for (const char* stored : {"", "tajna", "TAJNA", "$argon2id"}) {
        EXPECT_FALSE(shell::verifyPassword(stored, stored)) << stored;
    }
    EXPECT_FALSE(shell::isPasswordHash("tajna"));
}

// The administrator default accepts only the exact case given, while the default user "a" has "a"
// as its password in user form.
TEST(PasswordsTest, BuiltInDefaultsAreTheHashesOfTheirWords) {
    const TemporaryFolder folder;
    GLO_MJESTORADA = folder.path().string();
    EXPECT_TRUE(shell::verifyPassword(shell::administratorPasswordHash(),
                                      shell::adminPasswordForm("zelvanor")));
    EXPECT_FALSE(shell::verifyPassword(shell::administratorPasswordHash(),
                                       shell::adminPasswordForm("ZELVANOR")));
    EXPECT_EQ(shell::defaultUserName(), "a");
    EXPECT_TRUE(
        shell::verifyPassword(shell::defaultUserPasswordHash(), shell::userPasswordForm("a")));
}

} // namespace
