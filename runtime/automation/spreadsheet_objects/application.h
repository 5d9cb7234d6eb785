#pragma once

// The application object of our spreadsheet: the root of its automation objects (workbooks,
// sheets, ranges, fonts, page set-up, windows).

#include "runtime/automation/dispatch.h"

#include <memory>

namespace rt::automation {

struct SpreadsheetState;

DispatchPtr makeSpreadsheetApplication(std::shared_ptr<SpreadsheetState> state);

} // namespace rt::automation
