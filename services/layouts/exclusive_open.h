#pragma once

// The layout upgrade's own opens (LOCUS:OPENFILE, LOCUS:OPENFILE2): read and write access,
// denying all others (mode 0x12), so that no other thread or workstation touches a file while
// it is converted. A file found locked is opened once more after the driver option
// "RECOVER=10". Failures that cannot be repaired end the program through the standard
// messages (1, 2, 3, 4, 5, and 30 followed by "Disk Error"), each naming the file.

#include "services/layouts/file_handle.h"

#include <cstdint>

namespace services {

inline constexpr int openExclusive = 0x12;

// LOCUS:OPENFILE: returns only with the file open; a missing file is created.
void LOCUS_OPENFILE(FileHandle& file);

// The class of the outcome of LOCUS:OPENFILE2.
enum class OpenClass : std::int32_t {
    Opened = 0,          // open; also for an error that has no case of its own (not open then)
    Created = 2,         // the file was missing and has been created and opened
    LayoutMismatch = 47, // the declared layout does not match the file (not open)
};

// LOCUS:OPENFILE2. With `createMissing` false a missing file is not created: the class is
// then Opened with the file closed and error 2 left.
OpenClass LOCUS_OPENFILE2(FileHandle& file, bool createMissing = true);

// The exclusive open with the recovery retry, without any message; the error code (0 open).
int openWithRecovery(FileHandle& file, int mode, std::string_view recoverOption);

// Ends the program after message 30 with the file's name and the halt text "Disk Error".
[[noreturn]] void endWithDiskError(const std::string& fileName);

// The database server cannot be reached (rt::data::connectionFailed()): says so, with the
// server's own text, once in the user's turn (services/messages/connection_lost.h).
void showConnectionFailure();
// The same, then ends the program.
[[noreturn]] void endWithConnectionFailure();

// Message 2 with the file's name (No ends the program); then rebuilds the keys, ending the
// program with message 3 when that fails.
void rebuildKeysAfterAsking(FileHandle& file);

// Shows a standard message that ends the program (1, 3, 4, 5, 22) and ends it.
[[noreturn]] void endWithMessage(int id, const std::string& fileName);

// A file that could not be created or opened after its creation (message 4 or 5): a local
// file whose folder cannot be written (no permission, a read-only or full disk) ends the
// program with the message that names the folder and what to do (writable_folder.h); any
// other with the standard message `id`.
[[noreturn]] void endWithCreationFailure(int id, FileHandle& file);

} // namespace services
