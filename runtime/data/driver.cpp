#include "runtime/data/driver.h"

#include "runtime/core/error.h"

namespace rt::data {

std::unique_ptr<Cursor> Driver::sql(std::string_view statement) {
    (void)statement;
    rt::setFileSystemError("SQL", "the table " + table().label + " takes no SQL statements");
    return nullptr;
}

std::unique_ptr<Cursor> Driver::sql(std::string_view statement,
                                    const std::vector<Value>& parameters) {
    (void)parameters;
    return sql(statement);
}

} // namespace rt::data
