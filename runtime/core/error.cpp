/*
 * Keeps one error state per thread. The setters replace the whole state at once and the getters
 * read it. errorText() derives its text from the code alone through errorTextFor(), so only the
 * driver's code and text are stored beside the code.
 */
#include "runtime/core/error.h"

#include <utility>

namespace rt {

namespace {

struct ErrorState {
    int code = error::None;
    std::string driverCode;
    std::string driverText;
};

// thread_local, so a failure on one thread never changes what errorCode() answers on another.
thread_local ErrorState currentError;

} // namespace

std::string errorTextFor(int code) {
    switch (code) {
    case error::None:
        return {};
    case error::FileNotFound:
        return "File Not Found";
    case error::AccessDenied:
        return "Access Denied";
    case error::FileIsAlreadyLocked:
        return "File Is Already Locked";
    case error::RecordNotAvailable:
        return "Record Not Available";
    case error::RecordNotFound:
        return "Record Not Found";
    case error::InvalidDataFile:
        return "Invalid Data File";
    case error::FileNotOpen:
        return "File Not Open";
    case error::CreatesDuplicateKey:
        return "Creates Duplicate Key";
    case error::KeyFileMustBeRebuilt:
        return "Key File Must Be Rebuilt";
    case error::InvalidRecordDeclaration:
        return "Invalid Record Declaration";
    case error::FileAlreadyOpen:
        return "File Already Open";
    case error::RecordChangedByAnotherStation:
        return "Record Changed By Another Station";
    case error::FileSystemError:
        return "File System Error";
    // Any code outside the table, such as 3 or -1, reads as "Unknown Error".
    default:
        return "Unknown Error";
    }
}

int errorCode() {
    return currentError.code;
}

std::string errorText() {
    return errorTextFor(currentError.code);
}

std::string fileErrorCode() {
    return currentError.driverCode;
}

std::string fileError() {
    return currentError.driverText;
}

void setError(int code) {
    // Driver details are cleared together with the code, so a later plain error never shows the
    // text of an earlier driver failure.
    currentError = ErrorState{code, {}, {}};
}

void setError(int code, std::string driverCode, std::string driverText) {
    currentError = ErrorState{code, std::move(driverCode), std::move(driverText)};
}

void setFileSystemError(std::string driverCode, std::string driverText) {
    setError(error::FileSystemError, std::move(driverCode), std::move(driverText));
}

void clearError() {
    currentError = ErrorState{};
}

} // namespace rt
