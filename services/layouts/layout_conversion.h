#pragma once

// One conversion attempt of the layout upgrade (KONVERZIJA): a file read in one older layout
// and brought to its current layout. See layout_upgrade.h for what it guarantees.

#include "runtime/data/declaration.h"
#include "services/layouts/older_layouts.h"
#include "services/layouts/upgrade_progress.h"

#include <string>

namespace services {

struct ConversionJob {
    const rt::data::TableDeclaration& current; // the file's current declaration
    std::string name;                          // the file's name, as declared
    std::string owner;                         // SQL tables: the connection
    const OlderLayouts& layouts;               // the older layout tried
    int oldVersion = 0;
    int newVersion = 0;
    std::string message; // the progress window's line
    UpgradeProgress& progress;
};

// True when the file now has the current layout with every record of the older one. False
// when the older layout does not open or the conversion failed; the file is then unchanged
// (an SQL table may have gained columns, which loses nothing).
bool convertFromOlderLayout(const ConversionJob& job);

} // namespace services
