#pragma once

// The driver of delimited text files: one row per line, its fields split at a separator,
// a comma unless the declaration's options say "/COMMA=n" (n the code of the separator:
// "/COMMA=124" for "|"). Fields enclosed in double quotes may hold the separator, line ends
// and doubled quotes (see delimited_format.h).
//
// The i-th field of a line fills the i-th element of the record (fields in declaration order,
// an array field one element per line field); a field beyond the record is ignored, a
// missing one leaves its element empty; texts are cut to their capacity, numbers read from
// their text. Writing joins the elements the same way, quoting only where needed. What the
// two text drivers share is told in line_file.h.

#include "runtime/data/driver.h"

#include <memory>

namespace rt::data {

std::unique_ptr<Driver> makeDelimitedDriver(DriverContext context);

} // namespace rt::data
