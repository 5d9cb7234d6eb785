#pragma once

// Local files for the tests of the open-check and the layout upgrade: files written in an
// older layout, the rows of a file, and the rows of the version file File.upg.

#include "runtime/data/field_access.h"
#include "services/datamodel/datamodel_files.h"
#include "services/layouts/file_handle.h"
#include "services/layouts/older_layouts.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace services_test {

using Row = std::map<std::string, std::string>; // field name -> value (Windows-1250)

// Fills the record from the row (every other field empty).
inline void fill(const rt::data::TableDeclaration& declaration, std::byte* record, const Row& row) {
    rt::data::clearRecord(declaration, record);
    for (const auto& [field, value] : row) {
        rt::data::setFieldText(declaration.field(field), record, value);
    }
}

// Writes a native file named `name` in the layout `version` of `label`.
inline void writeOlderFile(const rt::data::TableDeclaration& current, std::string_view label,
                           int version, const std::string& name, const std::vector<Row>& rows) {
    const auto* history = services::layoutHistoryOf(label);
    ASSERT_NE(history, nullptr);
    const auto* layouts = services::olderLayouts(*history, version);
    ASSERT_NE(layouts, nullptr);
    services::DetachedFile file(services::olderDeclaration(current, *layouts), name, {});
    ASSERT_TRUE(file.create()) << rt::errorText() << " " << rt::fileError();
    ASSERT_TRUE(file.open(0x12)) << rt::errorText() << " " << rt::fileError();
    for (const Row& row : rows) {
        fill(file.declaration(), file.record(), row);
        ASSERT_TRUE(file.driver().add()) << rt::errorText() << " " << rt::fileError();
    }
    file.close();
}

// Writes a native file in its current layout.
inline void writeCurrentFile(rt::data::TableBase& table, const std::vector<Row>& rows) {
    ASSERT_TRUE(table.create()) << rt::errorText() << " " << rt::fileError();
    ASSERT_TRUE(table.open(0x42)) << rt::errorText() << " " << rt::fileError();
    for (const Row& row : rows) {
        fill(table.declaration(), table.recordBytes(), row);
        ASSERT_TRUE(table.add()) << rt::errorText() << " " << rt::fileError();
    }
    table.close();
}

// The rows of a file in record order, each as the given fields' texts; empty when it does not
// open (the error is then left).
inline std::vector<std::vector<std::string>> rowsOf(rt::data::TableBase& table,
                                                    const std::vector<std::string>& fields) {
    std::vector<std::vector<std::string>> rows;
    const bool wasOpen = table.isOpen();
    if (!wasOpen && !table.open(0x42)) {
        return rows;
    }
    table.set();
    while (table.next()) {
        std::vector<std::string> row;
        for (const auto& field : fields) {
            row.push_back(
                rt::data::fieldText(table.declaration().field(field), table.recordBytes()));
        }
        rows.push_back(row);
    }
    if (!wasOpen) {
        table.close();
    }
    return rows;
}

using VersionRow = std::tuple<std::string, std::string, int>;

// The rows of the version file: label, name, version.
inline std::vector<VersionRow> versionRows() {
    std::vector<VersionRow> rows;
    for (const auto& row :
         rowsOf(LOCUS_UPGRADE, {"L_UPG:FILELABEL", "L_UPG:FILENAME", "L_UPG:FILEVERSION"})) {
        rows.emplace_back(row[0], row[1], std::stoi(row[2]));
    }
    return rows;
}

// Adds a row to the version file, creating the file when needed.
inline void addVersionRow(const std::string& label, const std::string& name, int version) {
    if (!LOCUS_UPGRADE.open(0x42)) {
        ASSERT_TRUE(LOCUS_UPGRADE.create());
        ASSERT_TRUE(LOCUS_UPGRADE.open(0x42));
    }
    LOCUS_UPGRADE.clear();
    LOCUS_UPGRADE->FILELABEL = label;
    LOCUS_UPGRADE->FILENAME = name;
    LOCUS_UPGRADE->FILEVERSION = version;
    ASSERT_TRUE(LOCUS_UPGRADE.add());
    LOCUS_UPGRADE.close();
}

// Whether the folder holds a dated copy of `file` ("<file>.YYYYMMDD.HHMMSS").
inline bool hasDatedCopy(const std::vector<std::string>& files, const std::string& file) {
    for (const auto& name : files) {
        if (name.size() == file.size() + 16 && name.rfind(file + ".", 0) == 0 &&
            name[file.size() + 9] == '.') {
            return true;
        }
    }
    return false;
}

// The dated-copy suffixes of the next `seconds` seconds.
inline std::vector<std::string> comingBackupSuffixes(int seconds) {
    std::vector<std::string> suffixes;
    const auto now = std::chrono::system_clock::now();
    for (int i = -1; i < seconds; ++i) {
        const std::time_t at = std::chrono::system_clock::to_time_t(now + std::chrono::seconds(i));
        std::tm local{};
        localtime_r(&at, &local);
        char text[32];
        std::strftime(text, sizeof text, ".%Y%m%d.%H%M%S", &local);
        suffixes.emplace_back(text);
    }
    return suffixes;
}

} // namespace services_test
