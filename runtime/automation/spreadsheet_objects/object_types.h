#pragma once

// The handles the spreadsheet's automation objects hold: the application's state, a
// workbook and a sheet.

#include "runtime/automation/spreadsheet_model.h"
#include "runtime/automation/spreadsheet_server.h"

#include <memory>

namespace rt::automation::spreadsheet {

using StatePtr = std::shared_ptr<SpreadsheetState>;
using WorkbookPtr = std::shared_ptr<Workbook>;
using SheetPtr = std::shared_ptr<Worksheet>;

} // namespace rt::automation::spreadsheet
