#pragma once

// Passwords are kept only as salted, slow hashes (libsodium crypto_pwhash_str, Argon2id):
// the users' passwords in the users table and the administrator password of the gates in the
// program settings. A hash is a printable ASCII text of at most passwordHashCapacity - 1
// characters that carries its own salt and parameters.

#include <cstddef>
#include <string>
#include <string_view>

namespace shell {

inline constexpr std::size_t passwordHashCapacity = 128;

// The form of a user's password that is hashed: the typed text without trailing blanks, in
// upper case (Croatian letters included), so that a password matches in any letter case.
std::string userPasswordForm(std::string_view typed);

// The form of the administrator password that is hashed: the typed text without trailing
// blanks; letter case counts.
std::string adminPasswordForm(std::string_view typed);

// A new hash of `clear` (a fresh salt every time). Throws std::runtime_error when libsodium
// cannot work (no memory).
std::string hashPassword(std::string_view clear);

// Whether `clear` is the password of `hash` (trailing blanks of `hash` ignored); false for a
// text that is no hash. The comparison takes the same time whatever the texts.
bool verifyPassword(std::string_view hash, std::string_view clear);

// Whether a stored value is a hash made by hashPassword (as opposed to an older clear text).
bool isPasswordHash(std::string_view stored);

} // namespace shell
