#pragma once

// The sheets of a workbook: their count, one of them, and new ones.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/spreadsheet_objects/object_types.h"

#include <cstddef>
#include <string>

namespace rt::automation::spreadsheet {

class SheetsObject : public Dispatch {
public:
    SheetsObject(StatePtr state, WorkbookPtr workbook)
        : state_(std::move(state)), workbook_(std::move(workbook)) {}
    std::string_view typeName() const override { return "Sheets"; }

    Value get(const std::string& name, const Args& args) override;

private:
    StatePtr state_;
    WorkbookPtr workbook_;

    std::size_t indexOf(const Value& value) const;
};

} // namespace rt::automation::spreadsheet
