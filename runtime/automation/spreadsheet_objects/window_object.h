#pragma once

// The application's active window: its state, and closing its workbook.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/spreadsheet_objects/object_types.h"

#include <string>

namespace rt::automation::spreadsheet {

class WindowObject : public Dispatch {
public:
    explicit WindowObject(StatePtr state) : state_(std::move(state)) {}
    std::string_view typeName() const override { return "Window"; }

    Value get(const std::string& name, const Args& args) override;

    void set(const std::string& name, const Args&, const Value& value) override;

private:
    StatePtr state_;
};

} // namespace rt::automation::spreadsheet
