/*
 * Answers the collection of one workbook's sheets: their count, one sheet by name or number, and
 * new sheets inserted at a chosen place. Add makes its new sheets active and answers an object for
 * the sheet at the insertion place.
 */
#include "runtime/automation/spreadsheet_objects/sheets_object.h"

#include "runtime/automation/spreadsheet_objects/sheet_object.h"

namespace rt::automation::spreadsheet {

Value SheetsObject::get(const std::string& name, const Args& args) {
    if (name == "count") {
        return Value(static_cast<long long>(workbook_->sheets.size()));
    }
    if (name == "item") {
        requireArg(args, 0, name);
        return Value(sheetOf(state_, workbook_, args[0]));
    }
    if (name == "add") {
        // Add(Before, After, Count): new sheets before the active one unless told.
        std::size_t position = workbook_->activeSheet;
        if (hasArg(args, 0)) {
            position = indexOf(args[0]);
        } else if (hasArg(args, 1)) {
            position = indexOf(args[1]) + 1;
        }
        // Count defaults to 1 and must lie from 1 to 255.
        const long long count = integerArg(args, 2, 1);
        if (count < 1 || count > 255) {
            throw AutomationError("Sheets are added 1 to 255 at a time");
        }
        for (long long i = 0; i < count; ++i) {
            workbook_->addSheet(position);
        }
        workbook_->activeSheet = position;
        workbook_->changed = true;
        return Value(DispatchPtr(
            std::make_shared<SheetObject>(state_, workbook_, workbook_->sheets[position])));
    }
    if (name == "select") {
        // Select has nothing to do for the whole collection and simply answers true.
        return Value(true);
    }
    unknown(name);
}

std::size_t SheetsObject::indexOf(const Value& value) const {
    // Turns a sheet object argument into its zero-based place by asking it for its one-based
    // Index, so Index 1 gives 0.
    auto sheet = std::dynamic_pointer_cast<SheetObject>(value.toObject());
    const Value index = sheet->get("index", {});
    return static_cast<std::size_t>(index.toInteger() - 1);
}

} // namespace rt::automation::spreadsheet
