#include "runtime/automation/spreadsheet_objects/window_object.h"

#include "runtime/automation/spreadsheet_objects/workbook_object.h"

namespace rt::automation::spreadsheet {

// Closes the active workbook through the same Close a workbook object uses, passing the window's
// arguments on unchanged.
void WindowObject::closeContent(const Args& args) {
    WorkbookObject(state(), state()->requireWorkbook()).close(args);
}

} // namespace rt::automation::spreadsheet
