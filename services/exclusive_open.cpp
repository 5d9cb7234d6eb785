/*
 * Opens a file exclusively for the program and ends the program where that cannot be done. A lock
 * is recovered from once, a missing file is created, and the keys are rebuilt after asking.
 * openWithRecovery hands back the open's error code. LOCUS_OPENFILE turns that code into success
 * or an end of the program, and LOCUS_OPENFILE2 turns it into an OpenClass for the caller to act
 * on. Every end* function halts the program after its message.
 */
#include "services/exclusive_open.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/halt.h"
#include "runtime/ui/message_box.h"
#include "services/connection_lost.h"
#include "services/standard_warning.h"

namespace services {

// Gives 0 on success, and any error but the lock unchanged. On a lock, recoverOption is sent to
// the file and the open is tried once more, so a second failure comes back as its own code.
int openWithRecovery(FileHandle& file, int mode, std::string_view recoverOption) {
    if (file.open(mode)) {
        return 0;
    }
    if (rt::errorCode() != rt::error::FileIsAlreadyLocked) {
        return rt::errorCode();
    }
    file.send(recoverOption);
    return file.open(mode) ? 0 : rt::errorCode();
}

void endWithMessage(int id, const std::string& fileName) {
    STANDARDWARNING(id, fileName);
    rt::halt(); // the message has ended the program already
}

void endWithDiskError(const std::string& fileName) {
    STANDARDWARNING(30, fileName);
    rt::halt("Disk Error");
}

void showConnectionFailure() {
    tellConnectionLost();
}

void endWithConnectionFailure() {
    rt::ui::message(rt::utf8ToCp1250("Nema veze s bazom podataka!|") + rt::fileError(),
                    rt::utf8ToCp1250("Baza podataka"), rt::ui::Icon::Stop);
    rt::halt();
}

// Warning 2 asks first, and a failed rebuild ends the program with warning 3.
void rebuildKeysAfterAsking(FileHandle& file) {
    STANDARDWARNING(2, file.name()); // No ends the program
    if (!file.rebuildKeys()) {
        endWithMessage(3, file.name());
    }
}

namespace {

// Creates the missing file and opens it exclusively, or ends the program.
void createAndOpen(FileHandle& file) {
    if (!file.create()) {
        endWithMessage(4, file.name());
    }
    if (!file.open(openExclusive)) {
        endWithMessage(5, file.name());
    }
}

} // namespace

// Returns only when the file is open, either by this call or already by the program; every other
// outcome halts.
void LOCUS_OPENFILE(FileHandle& file) {
    int code = openWithRecovery(file, openExclusive, "RECOVER=10");
    switch (code) {
    case 0:
    case rt::error::FileAlreadyOpen:
        return;
    case rt::error::FileNotFound:
        createAndOpen(file);
        return;
    case rt::error::InvalidRecordDeclaration:
        endWithMessage(1, file.name());
    case rt::error::KeyFileMustBeRebuilt:
        rebuildKeysAfterAsking(file);
        // After the rebuild the open is tried once more, without the lock recovery, and this code
        // decides the check below.
        code = file.open(openExclusive) ? 0 : rt::errorCode();
        break;
    default:
        break;
    }
    // FileAlreadyOpen counts as success, because the file is the program's already.
    if (code != 0 && code != rt::error::FileAlreadyOpen) {
        endWithDiskError(file.name());
    }
}

// Tells apart only a missing file, a layout mismatch and a key rebuild; every other code, success
// included, answers Opened.
OpenClass LOCUS_OPENFILE2(FileHandle& file, bool createMissing) {
    switch (openWithRecovery(file, openExclusive, "RECOVER=10")) {
    case rt::error::FileNotFound:
        if (!createMissing) {
            return OpenClass::Opened;
        }
        createAndOpen(file);
        return OpenClass::Created;
    case rt::error::InvalidRecordDeclaration:
        return OpenClass::LayoutMismatch;
    case rt::error::KeyFileMustBeRebuilt:
        rebuildKeysAfterAsking(file);
        file.open(openExclusive);
        return OpenClass::Opened;
    default:
        return OpenClass::Opened;
    }
}

} // namespace services
