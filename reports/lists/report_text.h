#pragma once

// Small text helpers of the lists: a UTF-8 literal of this source in the program's cp1250,
// and a stored text without its trailing blanks or without the blanks at both ends.

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"

#include <string>
#include <string_view>

namespace reports {

inline std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

inline std::string clipped(std::string_view text) {
    return std::string(rt::clip(text));
}

inline std::string trimmed(std::string_view text) {
    return std::string(rt::trim(text));
}

} // namespace reports
