#include "services/layouts/check_open.h"

#include "runtime/core/error.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/driver.h"
#include "services/layouts/exclusive_open.h"
#include "services/layouts/file_handle.h"
#include "services/layouts/layout_upgrade.h"

namespace {

// One call of CHECKOPEN.
class OpenCheck {
public:
    OpenCheck(rt::data::TableBase& table, int mode) : table_(table), file_(table), mode_(mode) {}

    void run(std::optional<std::uint8_t> create) {
        switch (services::openWithRecovery(file_, mode_, "Recover=10")) {
        case 0:
        case rt::error::FileAlreadyOpen:
            return;
        case rt::error::FileNotFound:
            if (upgradeAndReopen()) {
                return;
            }
            if (!create) {
                settleRemainingError();
                return;
            }
            if (*create != 1) {
                services::endWithMessage(4, file_.name());
            }
            createAndOpen();
            return;
        case rt::error::InvalidRecordDeclaration:
            if (upgradeAndReopen()) {
                return;
            }
            services::endWithMessage(1, file_.name());
        case rt::error::KeyFileMustBeRebuilt:
            services::rebuildKeysAfterAsking(file_);
            file_.open(mode_);
            settleRemainingError();
            return;
        default:
            settleRemainingError();
            return;
        }
    }

private:
    // Runs the layout upgrade (at most once per call) and opens once more; true when the
    // file is then open.
    bool upgradeAndReopen() {
        if (LOCUS_DOUPGRADEFILE == 0 || upgradeTried_) {
            return false;
        }
        upgradeTried_ = true;
        LOCUS_UPDATEFILE(table_);
        return file_.open(mode_);
    }

    void createAndOpen() {
        if (!file_.create()) {
            services::endWithCreationFailure(4, file_);
        }
        if (!file_.open(mode_)) {
            services::endWithCreationFailure(5, file_);
        }
    }

    // The error that the last operation left: none returns; 36 and 90 try the upgrade; any
    // other ends the program.
    void settleRemainingError() {
        const int code = rt::errorCode();
        if (code == 0) {
            return;
        }
        if (rt::data::connectionFailed()) {
            // No older layout is to blame. A server that the program never reached ends it; one
            // that went away while the program worked is said once, the window that wanted the
            // file says what it could not do, and the next action connects anew.
            if (!rt::data::serverReached()) {
                services::endWithConnectionFailure();
            }
            services::showConnectionFailure();
            return;
        }
        if ((code == rt::error::InvalidDataFile || code == rt::error::FileSystemError) &&
            upgradeAndReopen()) {
            return;
        }
        services::endWithDiskError(file_.name());
    }

    rt::data::TableBase& table_;
    services::TableFile file_;
    int mode_;
    bool upgradeTried_ = false;
};

} // namespace

void CHECKOPEN(rt::data::TableBase& table, std::optional<std::uint8_t> create,
               std::optional<std::uint8_t> openMode) {
    OpenCheck(table, openMode ? *openMode : rt::data::openReadWriteShared).run(create);
}
