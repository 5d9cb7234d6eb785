#include "services/donor_rules/referential_integrity.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/croatian_case.h"
#include "runtime/core/error.h"
#include "runtime/data/field_access.h"
#include "runtime/data/save_transaction.h"
#include "runtime/data/transaction.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/relations.h"
#include "services/donor_rules/parent_codes.h"
#include "services/layouts/check_open.h"
#include "services/messages/standard_warning.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ri {

namespace {

using rt::data::TableBase;

constexpr std::chrono::milliseconds transactionTimeout{2000};

// SAV: the key of each parent table as RISNAP took it on this thread.
thread_local std::map<const TableBase*, std::int64_t> snapshots;
// The codes by which the row of each table names rows of other tables, as RISNAP found them
// on this thread: the codes a change left as they were are not read again.
thread_local std::map<const TableBase*, services::ParentCodes> codesAsRead;

std::int64_t integerField(TableBase& table, std::string_view field) {
    const auto& declaration = table.declaration();
    return rt::data::fieldInteger(declaration.field(field), table.recordBytes());
}

void setIntegerField(TableBase& table, std::string_view field, std::int64_t value) {
    const auto& declaration = table.declaration();
    rt::data::setFieldInteger(declaration.field(field), table.recordBytes(), value);
}

std::size_t keyIndex(const TableBase& table, std::string_view key) {
    return *table.declaration().findKey(key);
}

// The tables that one procedure opened, closed again when it ends (RICLOSEFILES): each use
// counter goes back to its earlier value, and a file closes when its counter reaches 0.
class ProcedureFiles {
public:
    explicit ProcedureFiles(const std::vector<ExtraFile>& files) {
        for (const ExtraFile& extra : files) {
            if (extra.file->used() == 0) {
                CHECKOPEN(*extra.file, extra.create);
            }
            ++extra.file->used();
            opened_.push_back(extra.file);
        }
    }
    ~ProcedureFiles() {
        for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
            if (--(*it)->used() <= 0) {
                (*it)->used() = 0;
                (*it)->close();
            }
        }
    }
    ProcedureFiles(const ProcedureFiles&) = delete;
    ProcedureFiles& operator=(const ProcedureFiles&) = delete;

    std::vector<TableBase*> withTable(TableBase& table) const {
        std::vector<TableBase*> all{&table};
        all.insert(all.end(), opened_.begin(), opened_.end());
        return all;
    }

private:
    std::vector<TableBase*> opened_;
};

// What readFirstChild answers for a row that names the parent and that another workstation's
// save committed after this transaction's snapshot was taken: the locking look finds it, the
// sequence (which reads the snapshot) does not.
constexpr int childAddedMeanwhile = -2;

// Positions the child's sequence at the first row whose linking field is `value` and reads
// it. 0: a row of that parent stands in the child's buffer; 33: there is none; any other
// code: the read failed. The rows are first looked for by a locking read, which waits for a
// save of another workstation that gives a row the code and has not committed yet, and keeps
// one from doing so until the procedure's transaction ends.
int readFirstChild(const Relation& relation, std::int64_t value) {
    const auto naming = services::standingCodes(*relation.child, relation.linkingField, {value});
    if (!naming) {
        return rt::errorCode() == 0 ? rt::error::FileSystemError : rt::errorCode();
    }
    if (naming->empty()) {
        return rt::error::RecordNotAvailable;
    }
    TableBase& child = *relation.child;
    child.clear();
    setIntegerField(child, relation.linkingField, value);
    if (!child.setFromBuffer(keyIndex(child, relation.childKey)) || !child.next()) {
        const int code = rt::errorCode();
        return code == 0 || code == rt::error::RecordNotAvailable ? childAddedMeanwhile : code;
    }
    return integerField(child, relation.linkingField) == value ? 0 : childAddedMeanwhile;
}

// What a procedure answers when it met another workstation's save (a deadlock, a lock wait)
// and is to run again whole, without a message, as every save does (rt::data::runSave).
constexpr std::int32_t runsAgain = -1;
// Whether the procedure running on the thread may run again after such a failure.
thread_local bool mayRunAgain = false;

// After RISAVEERROR: whether the failure it saved is one that the procedure runs again for,
// instead of telling it.
bool runAgain() {
    return mayRunAgain && rt::data::metAnotherSave(std::to_string(services::savedError().fileCode));
}

// The procedure until it ends otherwise than by meeting another save, up to
// rt::data::saveAttempts times; its last attempt tells what failed.
std::int32_t runningAgain(const std::function<std::int32_t()>& procedure) {
    for (int attempt = 1;; ++attempt) {
        mayRunAgain = attempt < rt::data::saveAttempts;
        const std::int32_t answer = procedure();
        mayRunAgain = false;
        if (answer != runsAgain) {
            return answer;
        }
    }
}

// A failed read of the children (`found`, readFirstChild's answer): a row added meanwhile runs
// the procedure again, in a transaction that sees it, and its last attempt tells it; a read that
// met another save runs it again; any other failure is message 35.
int childReadFailed(const Relation& relation, int found) {
    if (found == childAddedMeanwhile) {
        rt::data::rollback();
        if (mayRunAgain) {
            return runsAgain;
        }
        rt::ui::message(rt::utf8ToCp1250("Druga radna stanica upravo je upisala podatak povezan s "
                                         "ovim (" +
                                         std::string(relation.childText) +
                                         ").|Ništa nije promijenjeno; pokušajte ponovno."),
                        relation.childText, rt::ui::Icon::Exclamation);
        return 1;
    }
    RISAVEERROR();
    if (runAgain()) {
        return runsAgain;
    }
    STANDARDWARNING(35, relation.childText);
    return 1;
}

// RIDELETE:parent:child of a refusing relation: 0 when the parent has no child. The children
// are looked for by a locking read: it waits for another workstation's save that gives a row the
// parent's code and has not committed yet, and keeps one from doing so until the delete ends; a
// plain read would see the transaction's snapshot without that row, and the parent would be
// deleted under it.
int refuseIfChildren(const Relation& relation, std::int64_t parentKey) {
    const auto naming =
        services::standingCodes(*relation.child, relation.linkingField, {parentKey});
    if (!naming) {
        return childReadFailed(relation, rt::errorCode());
    }
    if (naming->empty()) {
        return 0;
    }
    RISAVEERROR();
    STANDARDWARNING(13, relation.childText);
    return 1;
}

// RIDELETE:parent:child of a deleting relation: every child of the parent deleted.
int deleteChildren(const Relation& relation, std::int64_t parentKey) {
    while (true) {
        const int found = readFirstChild(relation, parentKey);
        if (found == rt::error::RecordNotAvailable) {
            return 0;
        }
        if (found != 0) {
            return childReadFailed(relation, found);
        }
        if (!relation.child->erase()) {
            RISAVEERROR();
            if (runAgain()) {
                return runsAgain;
            }
            STANDARDWARNING(17, relation.childText);
            return 1;
        }
    }
}

// The key of a parent row kept as RISNAP keeps it.
void snapParentKey(TableBase& table) {
    const std::string_view keyField = parentKeyFieldOf(table);
    if (!keyField.empty()) {
        snapshots[&table] = integerField(table, keyField);
    }
}

// RIUPDATE:parent:child: every child of the old key takes the new key. Only the linking field
// changes.
int followKeyChange(const Relation& relation, std::int64_t oldKey, std::int64_t newKey) {
    while (true) {
        const int found = readFirstChild(relation, oldKey);
        if (found == rt::error::RecordNotAvailable) {
            return 0;
        }
        if (found != 0) {
            return childReadFailed(relation, found);
        }
        snapParentKey(*relation.child);
        setIntegerField(*relation.child, relation.linkingField, newKey);
        if (!relation.child->put()) {
            RISAVEERROR();
            if (runAgain()) {
                return runsAgain;
            }
            STANDARDWARNING(15, relation.childText);
            return 1;
        }
    }
}

// The rule of a table; a table that no form edits is handled as a table without children,
// named in lower case.
TableRule ruleOrDefault(TableBase& table) {
    if (const TableRule* rule = ruleFor(table)) {
        return *rule;
    }
    static thread_local std::map<const TableBase*, std::string> texts;
    auto& text = texts[&table];
    text = rt::lower(table.label());
    return TableRule{&table, text, {}, {}, {}};
}

// Re-reads the row to delete inside the transaction: by its key's values in the record
// buffer, or at its record position.
bool readAgain(TableBase& table, const TableRule& rule, const rt::data::Position& position) {
    if (!rule.deleteKey.empty()) {
        return table.get(keyIndex(table, rule.deleteKey));
    }
    return table.reget(position);
}

} // namespace

std::optional<std::int64_t> snapshotOf(const TableBase& table) {
    const auto found = snapshots.find(&table);
    if (found == snapshots.end()) {
        return std::nullopt;
    }
    return found->second;
}

void clearSnapshots() {
    snapshots.clear();
    codesAsRead.clear();
}

} // namespace ri

void RISNAP(rt::data::TableBase& table) {
    ri::snapParentKey(table);
    if (services::namesParents(table)) {
        ri::codesAsRead[&table] = services::parentCodesOf(table);
    }
}

namespace {

// The files that a delete opens: its rule's, and the one that looks for rows naming the row.
std::vector<ri::ExtraFile> deleteFilesOf(const rt::data::TableBase& table,
                                         const ri::TableRule& rule) {
    std::vector<ri::ExtraFile> files = rule.deleteFiles;
    if (!ri::childRelationsOf(table).empty()) {
        files.push_back({&QXSELECT, 1});
    }
    return files;
}

std::int32_t deleteOnce(rt::data::TableBase& table) {
    const ri::TableRule rule = ri::ruleOrDefault(table);
    const std::string text(rule.text);
    const rt::data::Position position = table.position();
    const ri::ProcedureFiles files(deleteFilesOf(table, rule));
    if (!rt::data::logout(ri::transactionTimeout, files.withTable(table))) {
        RISAVEERROR();
        if (ri::runAgain()) {
            return ri::runsAgain;
        }
        STANDARDWARNING(34, "Delete", text);
        return 1;
    }
    if (!ri::readAgain(table, rule, position)) {
        RISAVEERROR();
        if (ri::runAgain()) {
            return ri::runsAgain;
        }
        STANDARDWARNING(17, text);
        return 1;
    }
    for (const ri::Relation* relation : ri::childRelationsOf(table)) {
        const std::int64_t key = ri::integerField(table, relation->parentKeyField);
        const int outcome = relation->onDelete == ri::OnDelete::Refuse
                                ? ri::refuseIfChildren(*relation, key)
                                : ri::deleteChildren(*relation, key);
        if (outcome != 0) {
            rt::data::rollback();
            return outcome == ri::runsAgain ? ri::runsAgain : 1;
        }
    }
    if (!table.erase() || !rt::data::commit()) {
        RISAVEERROR();
        if (ri::runAgain()) {
            return ri::runsAgain;
        }
        STANDARDWARNING(17, text);
        return 1;
    }
    return 0;
}

// The codes by which the row names rows of other tables, read again inside the change's
// transaction (services/donor_rules/parent_codes.h): 0 when each names a row. A code that names
// nothing any more is told after the rollback, in words, and the row stays in the record buffer
// as typed (4); a read that met another save runs the change again, any other failed read is
// message 15 (1).
std::int32_t checkCodesNamed(rt::data::TableBase& table, const std::string& text) {
    const auto asRead = ri::codesAsRead.find(&table);
    const rt::Status named = asRead == ri::codesAsRead.end()
                                 ? services::checkParentCodes(table)
                                 : services::checkChangedParentCodes(table, asRead->second);
    if (named) {
        return 0;
    }
    if (named.failure().saysItAll()) {
        rt::data::rollback();
        rt::ui::message(rt::utf8ToCp1250("Promjena nije spremljena.|") + named.failure().sentence(),
                        text, rt::ui::Icon::Exclamation);
        return 4;
    }
    RISAVEERROR();
    if (ri::runAgain()) {
        return ri::runsAgain;
    }
    STANDARDWARNING(15, text);
    return 1;
}

// The files that a change opens: its rule's, and the one that reads the codes its row names
// and looks for the rows that name it.
std::vector<ri::ExtraFile> changeFilesOf(const rt::data::TableBase& table,
                                         const ri::TableRule& rule) {
    std::vector<ri::ExtraFile> files = rule.changeFiles;
    if (services::namesParents(table) || !ri::childRelationsOf(table).empty()) {
        files.push_back({&QXSELECT, 1});
    }
    return files;
}

std::int32_t updateOnce(rt::data::TableBase& table, std::uint8_t fromForm) {
    const ri::TableRule rule = ri::ruleOrDefault(table);
    const std::string text(rule.text);
    const ri::ProcedureFiles files(changeFilesOf(table, rule));
    if (!rt::data::logout(ri::transactionTimeout, files.withTable(table))) {
        RISAVEERROR();
        if (ri::runAgain()) {
            return ri::runsAgain;
        }
        STANDARDWARNING(34, "Update", text);
        return 1;
    }
    if (const std::int32_t named = checkCodesNamed(table, text); named != 0) {
        return named;
    }
    const rt::data::Position holdPosition = table.position();
    if (!table.put()) {
        RISAVEERROR();
        if (services::savedError().code == rt::error::RecordChangedByAnotherStation) {
            rt::data::rollback();
            table.watch();
            if (!table.reget(holdPosition) && !rt::data::noSuchRow()) {
                // The read failed: said as a failed write, never as a row deleted.
                RISAVEERROR();
                STANDARDWARNING(15, text);
                return 1;
            }
            if (rt::errorCode() != rt::error::None) {
                // Not changed but deleted: no later save can succeed.
                rt::ui::message(rt::utf8ToCp1250("Slog je u međuvremenu obrisan na drugoj radnoj "
                                                 "stanici.|Promjene nisu spremljene."),
                                text, rt::ui::Icon::Exclamation);
                return 3;
            }
            if (fromForm == 1) {
                STANDARDWARNING(38);
            } else {
                STANDARDWARNING(15, "Record Changed by Another Station");
            }
            return 2;
        }
        if (ri::runAgain()) {
            return ri::runsAgain;
        }
        STANDARDWARNING(15, text);
        return 1;
    }
    const std::string_view keyField = ri::parentKeyFieldOf(table);
    const auto oldKey = ri::snapshotOf(table);
    if (!keyField.empty() && oldKey) {
        const std::int64_t newKey = ri::integerField(table, keyField);
        if (*oldKey != newKey) {
            for (const ri::Relation* relation : ri::childRelationsOf(table)) {
                if (const int outcome = ri::followKeyChange(*relation, *oldKey, newKey);
                    outcome != 0) {
                    rt::data::rollback();
                    return outcome == ri::runsAgain ? ri::runsAgain : 1;
                }
            }
        }
    }
    if (!rt::data::commit()) {
        RISAVEERROR();
        if (ri::runAgain()) {
            return ri::runsAgain;
        }
        STANDARDWARNING(15, text);
        return 1;
    }
    return 0;
}

} // namespace

std::int32_t RIDELETE(rt::data::TableBase& table) {
    return ri::runningAgain([&table] { return deleteOnce(table); });
}

std::int32_t RIUPDATE(rt::data::TableBase& table, std::uint8_t fromForm) {
    return ri::runningAgain([&table, fromForm] { return updateOnce(table, fromForm); });
}
