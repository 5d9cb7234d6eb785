// A value of an ODBC connection string in braces, so that whatever it holds (a ';', a '=', a
// brace) stays one value and adds no attribute: a closing brace inside is written twice.
#pragma once

#include <string>
#include <string_view>

namespace rt::data::odbc {

inline std::string braced(std::string_view value) {
    std::string out = "{";
    for (const char c : value) {
        out += c;
        if (c == '}') {
            out += '}';
        }
    }
    return out + "}";
}

} // namespace rt::data::odbc
