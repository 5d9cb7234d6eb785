/*
 * Chooses a driver implementation from the table's declared driver kind and hands it the context
 * by move.
 */
#include "runtime/core/error.h"
#include "runtime/data/delimited_driver.h"
#include "runtime/data/driver.h"
#include "runtime/data/line_driver.h"
#include "runtime/data/native/driver.h"

namespace rt::data {

namespace {

std::unique_ptr<Driver> unavailable(const DriverContext& context) {
    rt::setFileSystemError("DRIVER", "no driver for " + context.table.label);
    return nullptr;
}

} // namespace

std::unique_ptr<Driver> makeDriver(DriverContext context) {
    switch (context.table.driver) {
    case DriverKind::Odbc:
        return makeOdbcDriver(std::move(context));
    case DriverKind::Native:
        return makeNativeDriver(std::move(context));
    case DriverKind::Delimited:
        return makeDelimitedDriver(std::move(context));
    case DriverKind::Line:
        return makeLineDriver(std::move(context));
    }
    // Reached only when the kind is none of the four cases: it records a file-system error naming
    // the table's label and yields no driver.
    return unavailable(context);
}

} // namespace rt::data
