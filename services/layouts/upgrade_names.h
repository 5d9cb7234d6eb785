#pragma once

// The names that a conversion of the layout upgrade writes beside a file: the temporary name
// of the new layout while it is written, and the suffix of the dated copy of the old file.
// Both the upgrade (layout_upgrade.h) and one conversion attempt (layout_conversion.h) use
// them, so they stand apart from either.

#include <string>

namespace services {

// The name under which the new layout of a native file named `name` is written during its
// conversion: "PODCSV" -> "PODCSV_File_Upg".
std::string temporaryUpgradeName(const std::string& name);

// The dated copy of a file at `path` (taken now): "<path>.YYYYMMDD.HHMMSS".
std::string backupSuffixNow();

} // namespace services
