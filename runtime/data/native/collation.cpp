/*
 * Registers the two Croatian collations on one SQLite connection, each backed by its own instance
 * of a comparison template that hands both byte ranges to rt::compareCroatian with or without
 * case. A registration that SQLite refuses throws sqlite::SqliteError naming the collation.
 */
#include "runtime/data/native/collation.h"

#include "runtime/core/croatian_collation.h"
#include "runtime/data/native/sqlite.h"

#include <sqlite3.h>
#include <string>

namespace rt::data::native {

namespace {

// IgnoreCase is fixed per instance, so each collation gets a plain function pointer and needs no
// user data.
template <bool IgnoreCase>
int compare(void*, int leftSize, const void* left, int rightSize, const void* right) {
    return rt::compareCroatian(
        std::string_view(static_cast<const char*>(left), static_cast<std::size_t>(leftSize)),
        std::string_view(static_cast<const char*>(right), static_cast<std::size_t>(rightSize)),
        IgnoreCase);
}

void registerOne(sqlite::Database& database, std::string_view name,
                 int (*comparison)(void*, int, const void*, int, const void*)) {
    const std::string text(name);
    const int result = sqlite3_create_collation_v2(database.handle(), text.c_str(), SQLITE_UTF8,
                                                   nullptr, comparison, nullptr);
    if (result != SQLITE_OK) {
        throw sqlite::SqliteError(result, "cannot register collation " + text);
    }
}

} // namespace

void registerCollations(sqlite::Database& database) {
    registerOne(database, collationIgnoringCase, &compare<true>);
    registerOne(database, collationRespectingCase, &compare<false>);
}

} // namespace rt::data::native
