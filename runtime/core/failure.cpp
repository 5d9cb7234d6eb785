#include "runtime/core/failure.h"

#include "runtime/core/error.h"

namespace rt {

Failure Failure::now(std::string step) {
    return Failure{errorCode(), fileErrorCode(), fileError(), std::move(step)};
}

std::string Failure::reason() const {
    const std::string number = driverCode.empty() ? std::string() : " (" + driverCode + ")";
    if (code == error::FileSystemError && !driverText.empty()) {
        return driverText + number;
    }
    if (code == error::None && driverText.empty()) {
        return "Unknown Error (0)";
    }
    std::string text = errorTextFor(code) + " (" + std::to_string(code) + ")";
    if (!driverText.empty()) {
        text += ": " + driverText + number;
    }
    return text;
}

std::string Failure::sentence() const {
    return step.empty() ? reason() : step + ": " + reason();
}

} // namespace rt
