#pragma once

// The column layouts shipped for the program's lists: every list of the report menu, under
// its layout key, and the lists that other windows print through the data view.

#include "reports/view/default_layouts.h"

#include <vector>

namespace reports {

const std::vector<ShippedLayout>& listLayouts();

} // namespace reports
