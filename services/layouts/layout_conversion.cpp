#include "services/layouts/layout_conversion.h"

#include "runtime/core/error.h"
#include "runtime/core/private_files.h"
#include "runtime/core/text.h"
#include "runtime/data/field_access.h"
#include "runtime/data/local_path.h"
#include "runtime/data/sql_literal.h"
#include "runtime/data/sql_schema.h"
#include "services/layouts/exclusive_open.h"
#include "services/layouts/file_handle.h"
#include "services/layouts/upgrade_names.h"

#include <filesystem>
#include <system_error>

namespace services {

namespace {

namespace fs = std::filesystem;
using rt::data::DriverKind;
using rt::data::TableDeclaration;

// LOCUS:INITFILE: the older layout opened exclusively and really open. A missing older file
// is not created (it would hold nothing to carry over).
bool openOlderLayout(DetachedFile& older) {
    return LOCUS_OPENFILE2(older, false) == OpenClass::Opened && older.isOpen();
}

std::optional<std::size_t> sameField(const TableDeclaration& table, std::string_view bareName) {
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        if (rt::equalsNoCase(table.fields[i].bareName(), bareName)) {
            return i;
        }
    }
    return std::nullopt;
}

// The copy rule: every field of the new record takes the field of the same name from the old
// one, converted to its type; the others stay empty.
void copyByName(const TableDeclaration& from, const std::byte* fromRecord,
                const TableDeclaration& to, std::byte* toRecord) {
    rt::data::clearRecord(to, toRecord);
    for (const rt::data::FieldDeclaration& field : to.fields) {
        const auto source = sameField(from, field.bareName());
        if (!source) {
            continue;
        }
        const rt::data::FieldDeclaration& old = from.fields[*source];
        const std::size_t elements = std::min<std::size_t>(field.count, old.count);
        for (std::size_t i = 0; i < elements; ++i) {
            rt::data::setFieldText(field, toRecord, rt::data::fieldText(old, fromRecord, i), i);
        }
    }
}

// Appends every record of `older` (open) to `target` (open), in the old file's physical order.
bool copyRecords(DetachedFile& older, DetachedFile& target, const ConversionJob& job) {
    const auto count = older.driver().records();
    const std::int64_t total = count.value_or(0);
    auto cursor = older.driver().cursor(rt::data::CursorSpec{});
    if (!cursor || !cursor->startAtBeginning()) {
        return false;
    }
    job.progress.open(job.oldVersion, job.newVersion, job.message);
    target.driver().stream();
    std::int64_t copied = 0;
    while (cursor->next()) {
        copyByName(older.declaration(), older.record(), target.declaration(), target.record());
        if (!target.driver().add()) {
            target.driver().flush();
            return false;
        }
        ++copied;
        if (total > 0) {
            job.progress.setProgress(
                static_cast<int>(std::min<std::int64_t>(copied * 100 / total, 100)));
        }
    }
    const bool reachedEnd = rt::errorCode() == rt::error::RecordNotAvailable;
    target.driver().flush();
    return reachedEnd;
}

void removeNativeFile(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        fs::path extra = path;
        extra += companion;
        fs::remove(extra, ignored);
    }
}

// A native file converted through a new file of the current layout under a temporary name.
bool convertNativeFile(const ConversionJob& job, DetachedFile& older) {
    if (job.name.find("\\!") != std::string::npos) {
        return false; // one table of several in a file: the file is not replaced as a whole
    }
    const std::string temporaryName = temporaryUpgradeName(job.name);
    const fs::path temporaryPath = rt::data::nativeFilePath(temporaryName);
    const fs::path targetPath = rt::data::nativeFilePath(job.name);
    const fs::path olderPath = rt::data::nativeFilePath(older.name());

    // A file left behind by an interrupted conversion holds nothing of value.
    removeNativeFile(temporaryPath);
    DetachedFile target(job.current, temporaryName, {});
    LOCUS_OPENFILE(target);
    const bool copied = copyRecords(older, target, job);
    older.close();
    target.close();
    if (!copied) {
        removeNativeFile(temporaryPath);
        return false;
    }
    job.progress.setMessage("Building key(s). Please Wait...");
    target.rebuildKeys();

    // The old data is kept in a dated copy before anything replaces or deletes it.
    std::error_code failed;
    fs::path backup = olderPath;
    backup += backupSuffixNow();
    rt::copyFilePrivately(olderPath, backup, failed);
    if (failed) {
        removeNativeFile(temporaryPath);
        return false;
    }
    fs::rename(temporaryPath, targetPath, failed);
    if (failed) {
        removeNativeFile(temporaryPath);
        return false;
    }
    if (fs::absolute(olderPath).lexically_normal() != fs::absolute(targetPath).lexically_normal()) {
        removeNativeFile(olderPath);
    }
    return true;
}

// An SQL table whose records lie in a native file of an older layout: the records are added
// to the table, then the old file (after its dated copy) is deleted.
bool appendNativeFileToTable(const ConversionJob& job, DetachedFile& older) {
    DetachedFile target(job.current, job.name, job.owner);
    if (!target.open(openExclusive)) {
        return false;
    }
    const bool copied = copyRecords(older, target, job);
    older.close();
    target.close();
    if (!copied) {
        return false;
    }
    const fs::path olderPath = rt::data::nativeFilePath(older.name());
    std::error_code failed;
    fs::path backup = olderPath;
    backup += backupSuffixNow();
    rt::copyFilePrivately(olderPath, backup, failed);
    if (!failed) {
        removeNativeFile(olderPath);
    }
    return true;
}

// An SQL table of an older layout: the columns of the current layout that it lacks are added.
bool addMissingColumns(const ConversionJob& job, DetachedFile& older) {
    const std::string table = rt::data::sqlQualifiedName(job.name);
    for (std::size_t i = 0; i < job.current.fields.size(); ++i) {
        const rt::data::FieldDeclaration& field = job.current.fields[i];
        if (field.count != 1 || sameField(older.declaration(), field.bareName())) {
            continue;
        }
        const std::string statement = "ALTER TABLE " + table + " ADD COLUMN IF NOT EXISTS " +
                                      rt::data::sqlColumnDefinition(job.current, i);
        if (!older.driver().sql(statement)) {
            older.close();
            return false;
        }
    }
    older.close();
    // The table must now open in its current layout.
    DetachedFile current(job.current, job.name, job.owner);
    return current.open(rt::data::openReadWriteShared) && current.close();
}

} // namespace

bool convertFromOlderLayout(const ConversionJob& job) {
    const bool sqlTarget = job.current.driver == DriverKind::Odbc;
    TableDeclaration declaration = olderDeclaration(job.current, job.layouts);
    const bool inSqlTable = job.layouts.store == OlderStore::SqlTable;
    if (inSqlTable && !sqlTarget) {
        return false;
    }
    DetachedFile older(std::move(declaration),
                       inSqlTable ? job.name : std::string(job.layouts.nativeName),
                       inSqlTable ? job.owner : std::string());
    if (!openOlderLayout(older)) {
        older.close();
        return false;
    }
    if (inSqlTable) {
        return addMissingColumns(job, older);
    }
    return sqlTarget ? appendNativeFileToTable(job, older) : convertNativeFile(job, older);
}

} // namespace services
