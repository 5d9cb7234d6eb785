#pragma once

// The windows of this folder write their Croatian texts in UTF-8 in the source; the program
// works in Windows-1250.

#include "runtime/core/cp1250.h"

#include <string>

namespace correspondence {

inline std::string cp(const char* utf8) {
    return rt::utf8ToCp1250(utf8);
}

} // namespace correspondence
