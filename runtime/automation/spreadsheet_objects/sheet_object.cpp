/*
 * Answers the properties and methods of one sheet by name, reading and changing the shared
 * workbook the sheet belongs to. Every call that needs the sheet's place finds it again by
 * searching the workbook's sheet list, so a sheet that has been deleted makes those calls throw.
 * Cell, range, row and column requests become rectangles handed to makeRange, whose view of 0, 1
 * or 2 says whether the range stands for cells, columns or rows. Set accepts only the name.
 */
#include "runtime/automation/spreadsheet_objects/sheet_object.h"

#include "runtime/automation/open_documents.h"
#include "runtime/automation/spreadsheet_objects/page_setup_object.h"
#include "runtime/automation/spreadsheet_objects/range_arguments.h"
#include "runtime/automation/spreadsheet_objects/range_object.h"
#include "runtime/core/text.h"

#include <algorithm>

namespace rt::automation::spreadsheet {

Value SheetObject::get(const std::string& name, const Args& args) {
    if (name == "name") {
        return Value(sheet_->name);
    }
    if (name == "index") {
        // Index is one-based: the first sheet of the list answers 1.
        return Value(static_cast<long long>(position()) + 1);
    }
    // Select and Activate both make this workbook the active one first, then point its active
    // sheet at this sheet's current position.
    if (name == "select" || name == "activate") {
        state_->activate(workbook_);
        workbook_->activeSheet = position();
        return Value(true);
    }
    if (name == "cells") {
        // Cells with no arguments is the whole sheet; with arguments it is the single cell they
        // name.
        return args.empty() ? range(wholeSheet()) : range(cellFromArgs(args, name));
    }
    if (name == "range") {
        return range(rectFromArgs(args, name));
    }
    if (name == "columns") {
        // With an argument, only the whole columns it names; without one, every column of the
        // sheet; both with view 1 so widths and AutoFit apply to columns.
        return hasArg(args, 0) ? range(wholeLinesFromArg(args[0], Lines::columns), 1)
                               : range(wholeSheet(), 1);
    }
    if (name == "rows") {
        return hasArg(args, 0) ? range(wholeLinesFromArg(args[0], Lines::rows), 2)
                               : range(wholeSheet(), 2);
    }
    if (name == "usedrange") {
        return range(sheet_->usedRange());
    }
    if (name == "pagesetup") {
        return Value(DispatchPtr(std::make_shared<PageSetupObject>(workbook_, sheet_)));
    }
    // Paste goes to the range given as the first argument, or else to the sheet's selection, and
    // is carried out by that range's own Paste.
    if (name == "paste") {
        DispatchPtr destination = hasArg(args, 0)
                                      ? args[0].toObject()
                                      : makeRange(state_, workbook_, sheet_, sheet_->selection);
        return destination->get("paste", {});
    }
    if (name == "delete") {
        // The last sheet cannot be deleted. After erasing, the active index is clamped to the new
        // last sheet: with three sheets and active index 2, deleting any sheet leaves min(2, 1) =
        // 1.
        if (workbook_->sheets.size() < 2) {
            throw AutomationError("A workbook keeps at least one sheet");
        }
        const std::size_t index = position();
        workbook_->sheets.erase(workbook_->sheets.begin() + static_cast<std::ptrdiff_t>(index));
        workbook_->activeSheet = std::min(workbook_->activeSheet, workbook_->sheets.size() - 1);
        workbook_->changed = true;
        return Value(true);
    }
    if (name == "printout" || name == "chartobjects") {
        // Printing and charts are known names, reported through notSupported rather than as
        // unknown names.
        notSupported(name);
    }
    unknown(name);
}

void SheetObject::set(const std::string& name, const Args&, const Value& value) {
    if (name != "name") {
        unknown(name);
    }
    // The name is cut to its first 31 bytes before it is checked, so an over-long name is
    // shortened, not refused; an empty name, or one with any of the listed characters, is refused.
    const std::string newName = value.toText().substr(0, 31);
    if (newName.empty() || newName.find_first_of("[]:*?/\\") != std::string::npos) {
        throw AutomationError("The sheet name \"" + newName + "\" is not allowed");
    }
    // Names must be unique regardless of case; this sheet is skipped, so renaming it to another
    // case of its own name is allowed.
    for (const auto& other : workbook_->sheets) {
        if (other != sheet_ && rt::equalsNoCase(other->name, newName)) {
            throw AutomationError("A sheet named \"" + newName + "\" exists already");
        }
    }
    sheet_->name = newName;
    workbook_->changed = true;
}

std::size_t SheetObject::position() const {
    // Searches for this sheet's pointer on each call, giving its zero-based place.
    const auto found = std::find(workbook_->sheets.begin(), workbook_->sheets.end(), sheet_);
    if (found == workbook_->sheets.end()) {
        throw AutomationError("The sheet no longer exists");
    }
    return static_cast<std::size_t>(found - workbook_->sheets.begin());
}

Value SheetObject::range(CellRect rect, int view) const {
    return Value(makeRange(state_, workbook_, sheet_, rect, view));
}

DispatchPtr sheetOf(const StatePtr& state, const WorkbookPtr& workbook, const Value& which) {
    // Each call builds a fresh sheet object over the sheet that itemByNameOrNumber picks for
    // which.
    return std::make_shared<SheetObject>(state, workbook,
                                         itemByNameOrNumber(workbook->sheets, which, "sheet"));
}

} // namespace rt::automation::spreadsheet
