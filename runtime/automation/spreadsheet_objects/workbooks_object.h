#pragma once

// The open workbooks of the application: their count, one of them, new and opened ones.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/spreadsheet_objects/object_types.h"

#include <string>

namespace rt::automation::spreadsheet {

class WorkbooksObject : public Dispatch {
public:
    explicit WorkbooksObject(StatePtr state) : state_(std::move(state)) {}
    std::string_view typeName() const override { return "Workbooks"; }

    Value get(const std::string& name, const Args& args) override;

private:
    StatePtr state_;

    DispatchPtr item(const Value& which) const;
};

} // namespace rt::automation::spreadsheet
