/*
 * Checks the shell's user functions against a real lozinke table: logging in by name and password,
 * the check for another user with the same name and password, and the upgrade that widens the
 * password column and hashes passwords stored in the clear. Every test goes through the shared
 * LOZINKE record buffer, which SetUp opens after the base fixture and which findUser leaves
 * holding what it read. Rows come either from addUser, which stores a hash, or from raw SQL that
 * mimics older or broken data.
 */
#include "services/datamodel/datamodel_files.h"
#include "shell/passwords.h"
#include "shell/users.h"
#include "shell_database.h"
#include "temporary_folder.h"
#include "tests/support/cp.h"

namespace {

class UsersTest : public ShellDatabaseTest {
protected:
    void SetUp() override {
        ShellDatabaseTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Set before LOZINKE is opened, to a folder that belongs to this test alone.
        GLO_MJESTORADA = folder_.path().string();
        ASSERT_TRUE(LOZINKE.open()) << rt::fileError();
    }

    void addUser(std::uint32_t id, const std::string& name, const std::string& password,
                 const std::string& display) {
        // Clears the buffer so that no field of the previous user is saved with this one.
        LOZINKE.clear();
        LOZINKE->ID = id;
        LOZINKE->KORIME = name;
        // Stores the hash of userPasswordForm(password), so the password is reduced to the same
        // form the lookups use; the tests below expect a password in any case to match.
        LOZINKE->LOZINKA = shell::hashPassword(shell::userPasswordForm(password));
        LOZINKE->NAZIV = display;
        ASSERT_TRUE(LOZINKE.add()) << rt::errorText() << " " << rt::fileError();
    }

    TemporaryFolder folder_;
};

TEST_F(UsersTest, DefaultUserLogsInWithItsOneCharacterInAnyCase) {
    ASSERT_TRUE(shell::addDefaultUser());
    for (const char* name : {"a", "A"}) {
        for (const char* password : {"a", "A"}) {
            EXPECT_TRUE(shell::findUser(name, password)) << name << "/" << password;
            EXPECT_EQ(LOZINKE->NAZIV.clipped(), "Osnovni korisnik");
        }
    }
    EXPECT_FALSE(shell::findUser("a", "b"));
    EXPECT_FALSE(shell::findUser("b", "a"));
    // The default user's password is stored only as an argon2id hash, in exactly one row.
    EXPECT_EQ(column("SELECT COUNT(*) FROM lozinke WHERE lozinka LIKE '$argon2id$%'"),
              std::vector<std::string>{"1"});
}

TEST_F(UsersTest, NamesMatchWithoutCaseAndTrailingBlanksButWithLeadingOnes) {
    addUser(1, cp("Žana"), cp("šifra"), "Zana Z.");
    addUser(2, "marko", "prva", "Marko 1");
    addUser(3, "MARKO", "druga", "Marko 2");
    struct Case {
        std::string name;
        std::string password;
        const char* display; // nullptr: no user
    };
    // Trailing blanks are ignored, but a leading blank refuses the login. For "marko" and "MARKO",
    // which are equal without case, the password picks the user: "prva" gives user 1 and "DRUGA"
    // gives user 2.
    for (const Case& c :
         {Case{cp("žana"), cp("ŠIFRA"), "Zana Z."}, Case{cp("ŽANA  "), cp("Šifra  "), "Zana Z."},
          Case{cp(" Žana"), cp("šifra"), nullptr}, Case{"Marko", "prva", "Marko 1"},
          Case{"marko", "DRUGA", "Marko 2"}, Case{"marko", "treca", nullptr},
          Case{"", "", nullptr}}) {
        // The login's buffer holds the typed name and no full name when the search begins.
        LOZINKE.clear();
        LOZINKE->KORIME = c.name;
        const bool found = shell::findUser(c.name, c.password);
        EXPECT_EQ(found, c.display != nullptr) << c.name << "/" << c.password;
        // On a refusal, NAZIV stays empty and KORIME keeps the typed name.
        if (found && c.display != nullptr) {
            EXPECT_EQ(LOZINKE->NAZIV.clipped(), c.display);
        } else {
            // A refused login shows nothing of the users read, a known name's full name least.
            EXPECT_EQ(LOZINKE->NAZIV.clipped(), "") << c.name << "/" << c.password;
            EXPECT_EQ(LOZINKE->KORIME.clipped(), rt::clip(c.name)) << c.name;
        }
    }
}

TEST_F(UsersTest, SameNameWithTheSamePasswordIsTakenWhateverTheCase) {
    addUser(1, "Marko", "Tajna", "Marko");
    EXPECT_TRUE(shell::userWithPasswordExists("MARKO", "tajna", 0));
    // The third argument is an id to leave out, so a user never counts as its own duplicate.
    EXPECT_FALSE(shell::userWithPasswordExists("MARKO", "tajna", 1)) << "the user itself";
    EXPECT_FALSE(shell::userWithPasswordExists("Marko", "druga", 0));
    EXPECT_FALSE(shell::userWithPasswordExists("Ivo", "Tajna", 0));
}

TEST_F(UsersTest, HostileNamesFindOnlyThemselvesWhateverTheServersEscapingMode) {
    addUser(1, "ana", "x", "Ana");
    const std::vector<std::string> hostile = {"zz\" OR 1=1 #", "zz' OR 1=1 #", "zz\\\" OR 1=1 #",
                                              "zz\\' OR ''='", "\\"};
    std::uint32_t id = 10;
    // Each name is tried under the server's default quoting and again with backslashes taken
    // literally.
    for (const char* mode : {"", "NO_BACKSLASH_ESCAPES"}) {
        ASSERT_TRUE(QXSELECT.sql(std::string("SET SESSION sql_mode = '") + mode + "'"))
            << rt::fileError();
        for (const std::string& name : hostile) {
            EXPECT_FALSE(shell::userWithPasswordExists(name, "x", 0)) << mode << " " << name;
        }
        // The name holds a backslash, both quotes and the mode, so each pass adds a different
        // user, with ids 11 and then 12.
        const std::string own = std::string("own\\\"'") + mode;
        addUser(++id, own, "y", "Own");
        EXPECT_TRUE(shell::userWithPasswordExists(own, "y", 0)) << mode;
        EXPECT_FALSE(shell::userWithPasswordExists(own, "y", id)) << mode;
    }
}

TEST_F(UsersTest, OlderTableIsWidenedAndItsClearPasswordsHashed) {
    ASSERT_TRUE(LOZINKE.close());
    // Narrows the column to 20 characters, as in an older table, so that the upgrade has to widen
    // it.
    ASSERT_TRUE(db_->execute("ALTER TABLE lozinke MODIFY lozinka CHAR(20) NOT NULL DEFAULT ''"));
    ASSERT_TRUE(db_->execute(
        "INSERT INTO lozinke VALUES (1, 'Ivo', 'Tajna', 'Ivo I.'), (2, 'ana', '', 'Ana A.')"));
    ASSERT_TRUE(LOZINKE.open()) << rt::fileError();
    shell::upgradeUsersTable();
    EXPECT_EQ(column("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE "
                     "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'lozinke' AND COLUMN_NAME = "
                     "'lozinka'"),
              std::vector<std::string>{"128"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM lozinke WHERE lozinka LIKE '$argon2id$%'"),
              std::vector<std::string>{"2"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM lozinke WHERE lozinka LIKE '%ajna%'"),
              std::vector<std::string>{"0"});
    EXPECT_TRUE(shell::findUser("ivo", "TAJNA"));
    // The empty password of "ana" was hashed as well, which is why the count above is 2.
    EXPECT_TRUE(shell::findUser("Ana", ""));
    // A second upgrade changes nothing.
    const auto before = column("SELECT lozinka FROM lozinke ORDER BY id");
    shell::upgradeUsersTable();
    EXPECT_EQ(column("SELECT lozinka FROM lozinke ORDER BY id"), before);
}

TEST_F(UsersTest, ARowWithoutANameIsNeverHashedAndNeverLogsAnyoneIn) {
    // What an insert that was cut off leaves: the reserved number and nothing else.
    ASSERT_TRUE(db_->execute("INSERT INTO lozinke VALUES (7, '', '', '')"));
    // A name of blanks only, with an empty password, stored through the same path as any other
    // user.
    addUser(8, "  ", "", "Blanks");
    shell::upgradeUsersTable();
    EXPECT_EQ(column("SELECT lozinka FROM lozinke WHERE id = 7"), std::vector<std::string>{""});
    for (const char* name : {"", " ", "   "}) {
        EXPECT_FALSE(shell::findUser(name, "")) << "[" << name << "]";
    }
}

} // namespace
