#pragma once

// A sheet of a workbook: its name and place, its cells, rows and columns, its page set-up.

#include "runtime/automation/cell_address.h"
#include "runtime/automation/dispatch.h"
#include "runtime/automation/spreadsheet_objects/object_types.h"

#include <cstddef>
#include <string>

namespace rt::automation::spreadsheet {

class SheetObject : public Dispatch {
public:
    SheetObject(StatePtr state, WorkbookPtr workbook, SheetPtr sheet)
        : state_(std::move(state)), workbook_(std::move(workbook)), sheet_(std::move(sheet)) {}
    std::string_view typeName() const override { return "Worksheet"; }

    Value get(const std::string& name, const Args& args) override;

    void set(const std::string& name, const Args&, const Value& value) override;

private:
    StatePtr state_;
    WorkbookPtr workbook_;
    SheetPtr sheet_;

    std::size_t position() const;

    Value range(CellRect rect, int view = 0) const;
};

// The sheet of `workbook` named or numbered `which`.
DispatchPtr sheetOf(const StatePtr& state, const WorkbookPtr& workbook, const Value& which);

} // namespace rt::automation::spreadsheet
