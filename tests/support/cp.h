#pragma once

// Tests write their texts as UTF-8 literals; the system holds Windows-1250 bytes.

#include "runtime/core/cp1250.h"

#include <string>
#include <string_view>

// The Windows-1250 bytes of a UTF-8 literal: cp("Čop") is "\xC8op".
inline std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}
