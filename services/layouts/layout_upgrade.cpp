#include "services/layouts/layout_upgrade.h"

#include "runtime/core/croatian_case.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/local_path.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_files.h"
#include "services/layouts/exclusive_open.h"
#include "services/layouts/file_handle.h"
#include "services/layouts/layout_conversion.h"
#include "services/layouts/older_layouts.h"
#include "services/layouts/upgrade_progress.h"

#include <cstdio>

std::uint8_t LOCUS_DOUPGRADEFILE = 1;

namespace services {

namespace {

constexpr std::string_view upgradeErrorCaption = "File Upgrade Error";

// GETOLDFILEVERSION: the version recorded for the label and name; 0 when the version file had
// no row for them yet, which is then added with the current version.
int recordedVersion(std::string_view label, const std::string& name, int currentVersion) {
    TableFile versions(LOCUS_UPGRADE);
    LOCUS_OPENFILE(versions);
    LOCUS_UPGRADE.clear();
    LOCUS_UPGRADE->FILELABEL = label;
    LOCUS_UPGRADE->FILENAME = name;
    int version = 0;
    if (LOCUS_UPGRADE.get(L_UPG_KEYFILELABELNAME)) {
        version = LOCUS_UPGRADE->FILEVERSION;
    } else {
        LOCUS_UPGRADE.clear();
        LOCUS_UPGRADE->FILELABEL = label;
        LOCUS_UPGRADE->FILENAME = name;
        LOCUS_UPGRADE->FILEVERSION = currentVersion;
        LOCUS_UPGRADE.add();
    }
    LOCUS_UPGRADE.close();
    return version;
}

// PUTNEWFILEVERSION: the row of the label and name takes the current version.
void recordVersion(std::string_view label, const std::string& name, int currentVersion) {
    TableFile versions(LOCUS_UPGRADE);
    LOCUS_OPENFILE(versions);
    LOCUS_UPGRADE.clear();
    LOCUS_UPGRADE->FILELABEL = label;
    LOCUS_UPGRADE->FILENAME = name;
    if (LOCUS_UPGRADE.get(L_UPG_KEYFILELABELNAME)) {
        LOCUS_UPGRADE->FILEVERSION = currentVersion;
        LOCUS_UPGRADE.put();
    } else {
        rt::ui::message("It was not posible to write the upgrade-version to the version file.",
                        upgradeErrorCaption, rt::ui::Icon::Exclamation);
    }
    LOCUS_UPGRADE.close();
}

bool needsUpgrade(int code) {
    return code == rt::error::FileNotFound || code == rt::error::InvalidRecordDeclaration ||
           code == rt::error::InvalidDataFile || code == rt::error::FileSystemError;
}

// One run of LOCUS:UPDATEFILE past its first open.
class Upgrade {
public:
    // `missing`: the first open found no file at all.
    Upgrade(rt::data::TableBase& table, bool missing)
        : table_(table), file_(table), missing_(missing) {}

    void run() {
        const std::string name = file_.name();
        nameOfFile_ = rt::upper(rt::clip(name));
        if (nameOfFile_.empty()) {
            rt::ui::message("It was not posible to generate the name of the file.",
                            upgradeErrorCaption);
            return;
        }
        message_ = "File: " + rt::lower(nameOfFile_);
        if (message_.size() > 99) {
            message_.resize(99);
        }
        const LayoutHistory* history = findLayoutHistory(nameOfFile_);
        const std::string_view label = history ? history->label : std::string_view();
        const int newVersion = history ? history->currentVersion : 0;
        const int oldVersion = history ? recordedVersion(label, nameOfFile_, newVersion) : 0;

        bool convert = oldVersion != 0;
        if (!convert) {
            const OpenClass opened = LOCUS_OPENFILE2(file_);
            convert = opened == OpenClass::Created || opened == OpenClass::LayoutMismatch;
        }
        // The file itself stays closed while its records are carried over.
        file_.close();
        if (convert && history && convertFromNewest(*history, name)) {
            recordVersion(label, nameOfFile_, newVersion);
        } else if (!missing_) {
            // A file that was not there had nothing to convert: it is new (created above when
            // it was first seen), and only a file of an older layout is worth a word.
            rt::ui::message("Konverzija datoteke: " + nameOfFile_ + "|nije moguca.", {},
                            rt::ui::Icon::Exclamation);
        }
        file_.close();
        progress_.close();
    }

private:
    // Tries the older layouts from one below the current version down to 1.
    bool convertFromNewest(const LayoutHistory& history, const std::string& name) {
        const rt::data::TableDeclaration& current = table_.declaration();
        const std::string owner = current.owner ? current.owner() : std::string();
        for (int version = history.currentVersion - 1; version >= 1; --version) {
            const OlderLayouts* layouts = olderLayouts(history, version);
            if (layouts == nullptr) {
                continue;
            }
            const ConversionJob job{current,  name,     owner,
                                    *layouts, version,  history.currentVersion,
                                    message_, progress_};
            if (convertFromOlderLayout(job)) {
                return true;
            }
        }
        return false;
    }

    rt::data::TableBase& table_;
    TableFile file_;
    bool missing_;
    std::string nameOfFile_; // NAMEOFFILE
    std::string message_;    // MESSAGESTRING
    UpgradeProgress progress_;
};

} // namespace

} // namespace services

void LOCUS_UPDATEFILE(rt::data::TableBase& table) {
    services::TableFile file(table);
    if (file.open(rt::data::openReadWriteShared)) {
        file.close();
        return;
    }
    const int code = rt::errorCode();
    if (code == rt::error::FileAlreadyOpen || rt::data::connectionFailed()) {
        return; // no layout to upgrade: the open that follows reports why it fails
    }
    if (!services::needsUpgrade(code)) {
        rt::ui::message(
            "It is not posible to upgrade the file: " + rt::upper(rt::clip(file.name())) +
                "|Unrecoverable error :" + rt::errorText(),
            services::upgradeErrorCaption, rt::ui::Icon::Exclamation);
        return;
    }
    const rt::ui::WaitCursor waiting;
    services::Upgrade(table, code == rt::error::FileNotFound).run();
}
