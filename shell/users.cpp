#include "shell/users.h"

#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/data/sql_literal.h"
#include "services/datamodel/datamodel_tables.h"
#include "shell/passwords.h"
#include "shell/program_settings.h"

#include <algorithm>
#include <vector>

namespace shell {

namespace {

// Every row of the users table, in number order; the buffer holds the last row read.
template <class Visit>
void forEachUser(Visit visit) {
    if (!LOZINKE.set(LOZ_KID)) {
        return;
    }
    while (LOZINKE.next()) {
        if (!visit()) {
            return;
        }
    }
}

bool sameName(std::string_view stored, std::string_view typed) {
    return rt::equalsNoCase(rt::clip(stored), rt::clip(typed));
}

} // namespace

void widenPasswordColumn() {
    const std::string statement =
        "SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
        "WHERE TABLE_SCHEMA = DATABASE() AND LOWER(TABLE_NAME) = 'lozinke' "
        "AND LOWER(COLUMN_NAME) = 'lozinka'";
    if (!QXSELECT.sql(statement) || !QXSELECT.next()) {
        return;
    }
    const long long width = rt::valInteger(rt::trim(QXSELECT->P1.view()));
    if (width <= 0 || width >= static_cast<long long>(passwordHashCapacity)) {
        return;
    }
    QXSELECT.sql("ALTER TABLE " + rt::data::sqlQualifiedName(N_LOZINKE.clipped()) +
                 " MODIFY lozinka CHAR(" + rt::numberText(passwordHashCapacity) +
                 ") NOT NULL DEFAULT ''");
}

void hashClearPasswords() {
    struct ClearRow {
        std::uint32_t id;
    };
    std::vector<ClearRow> clearRows;
    // A row without a name (one that an interrupted insert left behind) is no account: its
    // empty password is never made into one that works.
    forEachUser([&] {
        if (!isPasswordHash(LOZINKE->LOZINKA.view()) && !rt::clip(LOZINKE->KORIME.view()).empty()) {
            clearRows.push_back({LOZINKE->ID});
        }
        return true;
    });
    for (const ClearRow& row : clearRows) {
        LOZINKE.clear();
        LOZINKE->ID = row.id;
        if (!LOZINKE.get(LOZ_KID) || isPasswordHash(LOZINKE->LOZINKA.view())) {
            continue;
        }
        LOZINKE->LOZINKA = hashPassword(userPasswordForm(LOZINKE->LOZINKA.view()));
        LOZINKE.put();
    }
}

void upgradeUsersTable() {
    widenPasswordColumn();
    hashClearPasswords();
}

bool addDefaultUser() {
    if (const std::string problem = defaultUserPasswordProblem(); !problem.empty()) {
        rt::setFileSystemError(std::string(programSettingsFile), problem);
        return false;
    }
    LOZINKE.clear();
    LOZINKE->ID = 1;
    LOZINKE->KORIME = defaultUserName();
    LOZINKE->LOZINKA = defaultUserPasswordHash();
    LOZINKE->NAZIV = defaultUserDisplayName;
    return LOZINKE.add();
}

std::string defaultUserFailureText() {
    if (rt::fileErrorCode() == programSettingsFile) {
        return rt::fileError(); // the settings file's own message says it all
    }
    std::string text = rt::numberText(rt::errorCode()) + " -lozinke- " + rt::errorText();
    if (const std::string detail = rt::fileError(); !detail.empty()) {
        text += "|" + detail;
    }
    return text;
}

bool findUser(std::string_view name, std::string_view password) {
    if (rt::clip(name).empty()) {
        return false; // nobody logs in without a name
    }
    const std::string typedName(name);
    const std::string form = userPasswordForm(password);
    // A name and password that do not match show nothing of the rows read meanwhile (a known
    // name's full name least of all): the buffer is left as the login had it.
    const auto before = LOZINKE.record();
    bool found = false;
    forEachUser([&] {
        found = !rt::clip(LOZINKE->KORIME.view()).empty() &&
                sameName(LOZINKE->KORIME.view(), typedName) &&
                verifyPassword(LOZINKE->LOZINKA.view(), form);
        return !found;
    });
    if (!found) {
        LOZINKE.record() = before;
    }
    return found;
}

bool userWithPasswordExists(std::string_view name, std::string_view password,
                            std::uint32_t exceptId) {
    // Read through QXSELECT, so that the users table's own row and position stay as they are.
    // The column's collation compares the names as the key does: without regard to case,
    // trailing blanks aside.
    const std::string statement = "SELECT lozinka FROM " +
                                  rt::data::sqlQualifiedName(N_LOZINKE.clipped()) +
                                  " WHERE korime = ? AND id <> ?";
    if (!QXSELECT.sql(statement, {rt::data::Value(std::string(rt::clip(name))),
                                  rt::data::Value(std::int64_t{exceptId})})) {
        return false;
    }
    std::vector<std::string> hashes;
    while (QXSELECT.next()) {
        hashes.push_back(QXSELECT->P1.clipped());
    }
    const std::string form = userPasswordForm(password);
    return std::any_of(hashes.begin(), hashes.end(),
                       [&](const std::string& hash) { return verifyPassword(hash, form); });
}

} // namespace shell
