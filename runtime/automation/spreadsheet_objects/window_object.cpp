#include "runtime/automation/spreadsheet_objects/window_object.h"

#include "runtime/automation/spreadsheet_objects/workbook_object.h"

namespace rt::automation::spreadsheet {

Value WindowObject::get(const std::string& name, const Args& args) {
    if (name == "close") {
        WorkbookObject(state_, state_->requireWorkbook()).close(args);
        return Value(true);
    }
    if (name == "activate") {
        return Value(true);
    }
    if (name == "windowstate") {
        return Value(state_->windowState);
    }
    unknown(name);
}

void WindowObject::set(const std::string& name, const Args&, const Value& value) {
    if (name != "windowstate") {
        unknown(name);
    }
    state_->windowState = static_cast<int>(value.toInteger());
}

} // namespace rt::automation::spreadsheet
