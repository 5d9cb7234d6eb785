/*
 * Default bodies of Cursor and Driver for drivers without a faster path. The SQL entry points fail
 * with a file-system error. count and latestHighest read a cursor to its end, take the closing 33
 * (Record Not Available) as the normal end, and treat any other error as failure.
 */
#include "runtime/data/driver.h"

#include "runtime/core/error.h"
#include "runtime/data/field_access.h"

#include <algorithm>
#include <vector>

namespace rt::data {

bool Cursor::nextCells(std::vector<std::optional<std::string_view>>& cells) {
    cells.clear();
    rt::setFileSystemError("SQL", "only a statement's result is read as cells");
    return false;
}

std::unique_ptr<Cursor> Driver::sql(std::string_view statement) {
    (void)statement;
    rt::setFileSystemError("SQL", "the table " + table().label + " takes no SQL statements");
    return nullptr;
}

std::optional<std::int64_t> Driver::count(const CursorSpec& spec) {
    auto rows = cursor(spec);
    if (!rows || !rows->startAtBeginning()) {
        return std::nullopt;
    }
    std::int64_t n = 0;
    while (rows->next()) {
        ++n;
    }
    // The loop stops on any failed next(); only 33 means the rows ran out, so any other error
    // gives nullopt with the error left set.
    if (rt::errorCode() != rt::error::RecordNotAvailable) {
        return std::nullopt;
    }
    rt::clearError();
    return n;
}

std::optional<std::int64_t> Driver::latestHighest(std::size_t field,
                                                  const std::vector<std::size_t>& among,
                                                  std::optional<std::int64_t> atMost) {
    const TableDeclaration& t = table();
    // Each next() overwrites the buffer, so the copy both restores it afterwards and keeps the
    // `among` values to compare against.
    const std::vector<std::byte> kept(record(), record() + t.recordSize);
    const auto restore = [&] { std::copy(kept.begin(), kept.end(), record()); };
    auto rows = cursor(CursorSpec{});
    if (!rows || !rows->startAtBeginning()) {
        restore();
        return std::nullopt;
    }
    // Starting at 0, negative values never win, and no matching row gives 0.
    std::int64_t highest = 0;
    while (rows->next()) {
        // With `among` empty, all_of is true, so every row counts.
        const bool matches = std::all_of(among.begin(), among.end(), [&](std::size_t f) {
            return sameField(t.fields[f], record(), kept.data());
        });
        const std::int64_t value = fieldInteger(t.fields[field], record());
        if (matches && (!atMost || value <= *atMost)) {
            highest = std::max(highest, value);
        }
    }
    // The buffer is restored before the error is checked, so a failure keeps it too.
    restore();
    if (rt::errorCode() != rt::error::RecordNotAvailable) {
        return std::nullopt;
    }
    rt::clearError();
    return highest;
}

std::unique_ptr<Cursor> Driver::sql(std::string_view statement,
                                    const std::vector<Value>& parameters) {
    (void)parameters;
    // The parameters are dropped, so drivers that only override the plain form refuse both forms
    // the same way.
    return sql(statement);
}

bool Driver::sqlEach(std::string_view statement, const std::vector<std::vector<Value>>& sets) {
    (void)statement;
    (void)sets;
    rt::setFileSystemError("SQL", "the table " + table().label + " takes no SQL statements");
    return false;
}

} // namespace rt::data
