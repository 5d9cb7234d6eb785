#include "runtime/core/failure.h"

#include "runtime/core/error.h"
#include "runtime/core/server_errors.h"

namespace rt {

Failure Failure::now(std::string step) {
    return Failure{errorCode(), fileErrorCode(), fileError(), std::move(step)};
}

namespace {

// The server's message without the tags that the driver puts in front of it ("[driver]
// [server version]"): they say nothing to the person.
std::string withoutTags(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == '[') {
        const std::size_t close = text.find(']', at);
        if (close == std::string::npos) {
            break;
        }
        at = close + 1;
    }
    return at < text.size() ? text.substr(at) : text;
}

} // namespace

std::string Failure::reason() const {
    const std::string number = driverCode.empty() ? std::string() : " (" + driverCode + ")";
    // The server's common errors in words (a duplicate key with the key and value that the
    // server's text names).
    const bool serverError = code == error::FileSystemError ||
                             (code == error::CreatesDuplicateKey && !driverCode.empty());
    const bool numbered =
        !driverCode.empty() && driverCode.find_first_not_of("0123456789") == std::string::npos;
    if (serverError && numbered && driverCode.size() < 9) {
        if (const auto words = serverErrorText(std::stol(driverCode), withoutTags(driverText))) {
            return *words + number;
        }
    }
    if (code == error::FileSystemError && !driverText.empty()) {
        return withoutTags(driverText) + number;
    }
    if (code == error::None && driverText.empty()) {
        return "Unknown Error (0)";
    }
    std::string text = errorTextFor(code) + " (" + std::to_string(code) + ")";
    if (!driverText.empty()) {
        text += ": " + withoutTags(driverText) + number;
    }
    return text;
}

bool Failure::saysItAll() const {
    return code == error::None && driverText.empty();
}

std::string Failure::sentence() const {
    if (step.empty()) {
        return reason();
    }
    return saysItAll() ? step : step + ": " + reason();
}

} // namespace rt
