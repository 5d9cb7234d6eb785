#pragma once

// The spreadsheet's active window: its state, and closing its workbook.

#include "runtime/automation/application_window.h"
#include "runtime/automation/spreadsheet_objects/object_types.h"

namespace rt::automation::spreadsheet {

class WindowObject : public ApplicationWindow<StatePtr> {
public:
    using ApplicationWindow::ApplicationWindow;

protected:
    void closeContent(const Args& args) override;
};

} // namespace rt::automation::spreadsheet
