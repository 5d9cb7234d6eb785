#pragma once

// A workbook: its file, its sheets, saving and closing.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/spreadsheet_objects/object_types.h"

#include <string>

namespace rt::automation::spreadsheet {

class WorkbookObject : public Dispatch {
public:
    WorkbookObject(StatePtr state, WorkbookPtr workbook)
        : state_(std::move(state)), workbook_(std::move(workbook)) {}
    std::string_view typeName() const override { return "Workbook"; }

    Value get(const std::string& name, const Args& args) override;

    void set(const std::string& name, const Args&, const Value& value) override;

    // Close(SaveChanges, Filename).
    void close(const Args& args);

private:
    StatePtr state_;
    WorkbookPtr workbook_;

    // SaveAs(Filename, FileFormat, Password, WriteResPassword, ReadOnlyRecommended, ...).
    void saveAs(const Args& args);
};

} // namespace rt::automation::spreadsheet
