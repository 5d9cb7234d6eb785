#pragma once

// The page set-up of a sheet: paper, orientation, margins, header and footer texts.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/spreadsheet_objects/object_types.h"

#include <string>

namespace rt::automation::spreadsheet {

class PageSetupObject : public Dispatch {
public:
    PageSetupObject(WorkbookPtr workbook, SheetPtr sheet)
        : workbook_(std::move(workbook)), sheet_(std::move(sheet)) {}
    std::string_view typeName() const override { return "PageSetup"; }

    Value get(const std::string& name, const Args&) override;

    void set(const std::string& name, const Args&, const Value& value) override;

private:
    WorkbookPtr workbook_;
    SheetPtr sheet_;

    std::string* textOf(const std::string& name);
};

} // namespace rt::automation::spreadsheet
