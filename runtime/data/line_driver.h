#pragma once

// The driver of line text files: one row per line, the whole line (without its line end) in
// the record's first field, cut to the field's capacity. Writing adds the field without its
// trailing blanks as one line. What the two text drivers share is told in line_file.h.

#include "runtime/data/driver.h"

#include <memory>

namespace rt::data {

std::unique_ptr<Driver> makeLineDriver(DriverContext context);

} // namespace rt::data
