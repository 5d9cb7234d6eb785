#include "shell/passwords.h"

#include "runtime/core/croatian_case.h"
#include "runtime/core/text.h"

#include <sodium.h>
#include <stdexcept>

namespace shell {

namespace {

void initialiseSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw std::runtime_error("libsodium cannot be initialised");
    }
}

static_assert(crypto_pwhash_STRBYTES <= passwordHashCapacity);

} // namespace

std::string userPasswordForm(std::string_view typed) {
    return rt::upper(rt::clip(typed));
}

std::string adminPasswordForm(std::string_view typed) {
    return std::string(rt::clip(typed));
}

std::string hashPassword(std::string_view clear) {
    initialiseSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, clear.data(), clear.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("the password hash cannot be computed (out of memory)");
    }
    return std::string(hash);
}

bool verifyPassword(std::string_view hash, std::string_view clear) {
    if (!isPasswordHash(hash)) {
        return false;
    }
    initialiseSodium();
    const std::string stored(rt::clip(hash));
    return crypto_pwhash_str_verify(stored.c_str(), clear.data(), clear.size()) == 0;
}

bool isPasswordHash(std::string_view stored) {
    const std::string_view text = rt::clip(stored);
    return text.starts_with("$argon2") && text.size() < passwordHashCapacity;
}

} // namespace shell
