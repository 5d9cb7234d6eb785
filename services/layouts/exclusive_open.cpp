/*
 * Opens files exclusively for the layout upgrade and ends the program on failures it cannot
 * repair. openWithRecovery is the shared first step: one open and, only after a lock error, the
 * driver's recovery option and a second open. LOCUS_OPENFILE turns each remaining error into a
 * creation, a key rebuild or a message that ends the program. LOCUS_OPENFILE2 instead returns
 * missing files and layout mismatches to its caller.
 */
#include "services/layouts/exclusive_open.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/halt.h"
#include "runtime/data/local_path.h"
#include "runtime/ui/message_box.h"
#include "services/messages/connection_lost.h"
#include "services/messages/standard_warning.h"
#include "services/messages/writable_folder.h"

#include <filesystem>

namespace services {

int openWithRecovery(FileHandle& file, int mode, std::string_view recoverOption) {
    if (file.open(mode)) {
        return 0;
    }
    // Any error other than a lock is returned at once, without a retry.
    if (rt::errorCode() != rt::error::FileIsAlreadyLocked) {
        return rt::errorCode();
    }
    // The option goes to the file before the second open, which is why a DetachedFile keeps the
    // driver that send made.
    file.send(recoverOption);
    return file.open(mode) ? 0 : rt::errorCode();
}

void endWithMessage(int id, const std::string& fileName) {
    STANDARDWARNING(id, fileName);
    // The halt makes sure this function never returns.
    rt::halt(); // the message has ended the program already
}

void endWithCreationFailure(int id, FileHandle& file) {
    const rt::data::TableDeclaration& declaration = file.declaration();
    // SQL tables have no local folder to check. Native and other local files do.
    if (declaration.driver != rt::data::DriverKind::Odbc) {
        const std::filesystem::path path = declaration.driver == rt::data::DriverKind::Native
                                               ? rt::data::nativeFilePath(file.name())
                                               : rt::data::localPath(file.name());
        // A bare file name has no parent, so the working folder is checked.
        const std::filesystem::path folder =
            path.has_parent_path() ? path.parent_path() : std::filesystem::current_path();
        endUnlessFolderWritable(folder);
    }
    endWithMessage(id, file.name());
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
        endWithCreationFailure(4, file);
    }
    if (!file.open(openExclusive)) {
        endWithCreationFailure(5, file);
    }
}

} // namespace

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
    // endWithMessage does not return, so control never runs on into this case.
    case rt::error::KeyFileMustBeRebuilt:
        rebuildKeysAfterAsking(file);
        // After the rebuild the open is tried once more, and its error feeds the check below.
        code = file.open(openExclusive) ? 0 : rt::errorCode();
        break;
    default:
        break;
    }
    // FileAlreadyOpen counts as success here as well.
    if (code != 0 && code != rt::error::FileAlreadyOpen) {
        endWithDiskError(file.name());
    }
}

OpenClass LOCUS_OPENFILE2(FileHandle& file, bool createMissing) {
    switch (openWithRecovery(file, openExclusive, "RECOVER=10")) {
    case rt::error::FileNotFound:
        if (!createMissing) {
            // The class says Opened although the file stays closed. Callers must check whether it
            // is open, as openOlderLayout does.
            return OpenClass::Opened;
        }
        createAndOpen(file);
        return OpenClass::Created;
    case rt::error::InvalidRecordDeclaration:
        return OpenClass::LayoutMismatch;
    case rt::error::KeyFileMustBeRebuilt:
        rebuildKeysAfterAsking(file);
        // The result of this open is ignored: Opened is returned even if it fails.
        file.open(openExclusive);
        return OpenClass::Opened;
    default:
        return OpenClass::Opened;
    }
}

} // namespace services
