#pragma once

// The program's users (table LOZINKE): the default user of an empty table, the look-up of a
// user by name and password, and the upgrade of an older table whose passwords stand in the
// clear.
//
// Passwords are stored only as hashes (passwords.h) of their upper-case form, so a password
// matches in any letter case. A user name matches without regard to letter case as well; its
// leading blanks count, its trailing blanks do not. The tables LOZINKE (and, for the column
// check, QXSELECT) are open on the calling thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

inline constexpr std::string_view defaultUserDisplayName = "Osnovni korisnik";

// Makes the password column wide enough for a hash when an older table has it narrower.
void widenPasswordColumn();

// Replaces every password of the table that stands in the clear by the hash of its upper-case
// form, so those users still log in with their old password. Rows without a user name are
// left as they are.
void hashClearPasswords();

// Both of the above.
void upgradeUsersTable();

// Adds the default user (number 1, name and password hash from the program settings,
// display name "Osnovni korisnik"). False, with the error set, when the add fails; also when
// the settings file cannot be used or its hash is malformed (error 90 with that message as
// the driver's text), so that an unreadable file never brings back the built-in password.
bool addDefaultUser();

// The message for a failed addDefaultUser: the error code, " -lozinke- " and the error text,
// then the driver's own text when there is one.
std::string defaultUserFailureText();

// Finds the user with this name whose password is `password`; on success the user's row
// stands in the record buffer of LOZINKE. An empty name finds nobody, and nobody is found by
// a row without a name.
bool findUser(std::string_view name, std::string_view password);

// Whether a user other than number `exceptId` has this name (in any letter case) and this
// password: the pair that the users' unique key keeps from standing twice. Reads through
// QXSELECT (open on the thread) and leaves the record buffer of LOZINKE alone.
bool userWithPasswordExists(std::string_view name, std::string_view password,
                            std::uint32_t exceptId);

} // namespace shell
