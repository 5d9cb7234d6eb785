#pragma once

// The error state of the calling thread: the code and text of the last failed runtime
// operation (0 = none), and for a file driver's own failure the driver's code and text.
// Every thread has its own state, so one window's failure never shows up in another's.

#include <string>

namespace rt {

// The error codes on which the program relies.
namespace error {
inline constexpr int None = 0;
inline constexpr int FileNotFound = 2;
inline constexpr int AccessDenied = 5;
inline constexpr int FileIsAlreadyLocked = 32;
inline constexpr int RecordNotAvailable = 33; // end of data, or no such row
inline constexpr int RecordNotFound = 35;
inline constexpr int InvalidDataFile = 36;
inline constexpr int FileNotOpen = 37;
inline constexpr int CreatesDuplicateKey = 40;
inline constexpr int KeyFileMustBeRebuilt = 46;
inline constexpr int InvalidRecordDeclaration = 47;
inline constexpr int FileAlreadyOpen = 52;
inline constexpr int RecordChangedByAnotherStation = 89;
inline constexpr int FileSystemError = 90; // details in fileErrorCode() / fileError()
} // namespace error

// The fixed text of an error code: "" for 0, "Unknown Error" for a code without a text.
std::string errorTextFor(int code);

// The calling thread's current error code (0 when the last operation succeeded).
int errorCode();

// The text of errorCode().
std::string errorText();

// The file driver's own error code and text that came with the current error
// (for the SQL driver: the server's code and message); empty when it brought none.
std::string fileErrorCode();
std::string fileError();

// Leaves `code` as the calling thread's error, without driver details.
void setError(int code);

// Leaves `code` as the calling thread's error together with the driver's own code and text.
void setError(int code, std::string driverCode, std::string driverText);

// Leaves 90 "File System Error" with the driver's own code and text.
void setFileSystemError(std::string driverCode, std::string driverText);

// Marks the last operation of the calling thread as successful (code 0, no driver details).
void clearError();

} // namespace rt
