// What the driver says of a failed call.
#pragma once

#include <string>

namespace rt::data::odbc {

// A diagnostic of a failed call: SQLSTATE, the server's native code and its message.
struct Diagnostic {
    std::string state;
    long nativeCode = 0;
    std::string message;
};

} // namespace rt::data::odbc
