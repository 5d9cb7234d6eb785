/*
 * Exposes a spreadsheet application object to automation scripts, answering each member read by
 * building fresh wrapper objects (workbooks, sheets, ranges, a window) over one shared state. Cell
 * members read or written on the application itself are forwarded to a wrapper of the active sheet
 * of the current workbook. Most members first ask the state for its workbook through
 * requireWorkbook, so they depend on one being open. makeSpreadsheetApplication at the end builds
 * the object from a shared state pointer.
 */
#include "runtime/automation/spreadsheet_objects/application.h"

#include "runtime/automation/application_object.h"
#include "runtime/automation/spreadsheet_objects/range_object.h"
#include "runtime/automation/spreadsheet_objects/sheet_object.h"
#include "runtime/automation/spreadsheet_objects/sheets_object.h"
#include "runtime/automation/spreadsheet_objects/window_object.h"
#include "runtime/automation/spreadsheet_objects/workbook_object.h"
#include "runtime/automation/spreadsheet_objects/workbooks_object.h"

namespace rt::automation::spreadsheet {

namespace {

class SpreadsheetApplication : public ApplicationObject {
public:
    // The base class is initialized before state_, so the base receives its copy of state while it
    // is still intact, and only then is it moved into state_.
    explicit SpreadsheetApplication(StatePtr state)
        : ApplicationObject(state, "Microsoft Excel"), state_(std::move(state)) {}

protected:
    Value getMember(const std::string& name, const Args& args) override {
        if (name == "workbooks") {
            auto workbooks = std::make_shared<WorkbooksObject>(state_);
            // With arguments, as in Workbooks(1), the read becomes the collection's item lookup;
            // without them the collection itself is returned.
            return args.empty() ? Value(DispatchPtr(workbooks)) : workbooks->get("item", args);
        }
        if (name == "activeworkbook" || name == "thisworkbook") {
            return Value(
                DispatchPtr(std::make_shared<WorkbookObject>(state_, state_->requireWorkbook())));
        }
        if (name == "activesheet") {
            const WorkbookPtr workbook = state_->requireWorkbook();
            return Value(
                DispatchPtr(std::make_shared<SheetObject>(state_, workbook, workbook->active())));
        }
        if (name == "sheets" || name == "worksheets") {
            const WorkbookPtr workbook = state_->requireWorkbook();
            // Sheets("Name") or Sheets(2) yields one sheet through sheetOf; a bare Sheets yields
            // the whole collection.
            if (hasArg(args, 0)) {
                return Value(sheetOf(state_, workbook, args[0]));
            }
            return Value(DispatchPtr(std::make_shared<SheetsObject>(state_, workbook)));
        }
        // These cell members, read on the application, act on the active sheet exactly as if read
        // on it.
        if (name == "cells" || name == "range" || name == "columns" || name == "rows") {
            return activeSheet()->get(name, args);
        }
        if (name == "selection") {
            const WorkbookPtr workbook = state_->requireWorkbook();
            const SheetPtr sheet = workbook->active();
            return Value(makeRange(state_, workbook, sheet, sheet->selection));
        }
        if (name == "activecell") {
            const WorkbookPtr workbook = state_->requireWorkbook();
            const SheetPtr sheet = workbook->active();
            // The active cell is a one-cell rectangle whose top and bottom rows are both
            // activeRow, and whose left and right columns are both activeColumn.
            return Value(makeRange(
                state_, workbook, sheet,
                {sheet->activeRow, sheet->activeColumn, sheet->activeRow, sheet->activeColumn}));
        }
        if (name == "activewindow") {
            return Value(DispatchPtr(std::make_shared<WindowObject>(state_)));
        }
        if (name == "goto") {
            requireArg(args, 0, name);
            // An object argument is selected directly; any other argument is treated as a
            // reference and resolved through Range on the active sheet before it is selected.
            DispatchPtr target = args[0].isObject()
                                     ? args[0].toObject()
                                     : activeSheet()->get("range", {args[0]}).toObject();
            return target->get("select", {});
        }
        if (name == "centimeterstopoints") {
            // At 72 points per inch and 2.54 cm per inch, 2.54 cm gives 72 points and 1 cm about
            // 28.35.
            return Value(numberArg(args, 0, 0) * 72.0 / 2.54);
        }
        if (name == "inchestopoints") {
            return Value(numberArg(args, 0, 0) * 72.0);
        }
        if (name == "international") {
            // A missing setting defaults to 0, which matches no case and reaches notSupported.
            return international(integerArg(args, 0, 0));
        }
        if (name == "charts" || name == "activechart") {
            notSupported("charts");
        }
        if (name == "run") {
            notSupported("macros");
        }
        unknown(name);
    }

    void setMember(const std::string& name, const Args& args, const Value& value) override {
        if (name == "cells" || name == "range" || name == "columns" || name == "rows") {
            // An assignment such as Range("A1") = 5 sets the value of that range on the active
            // sheet.
            activeSheet()->get(name, args).toObject()->set("value", {}, value);
        } else {
            unknown(name);
        }
    }

    // xlMaximized, xlMinimized, xlNormal and the small values 1 to 3 of the window-state
    // enumeration that programs also send.
    bool isWindowState(long long value) const override {
        return value == -4137 || value == -4140 || value == -4143 || (value >= 1 && value <= 3);
    }

    void present() override { state_->present(); }

    void closeAll() override {
        // Drops every workbook and clears the active one, so members that call requireWorkbook no
        // longer find an open workbook.
        state_->workbooks.clear();
        state_->activeWorkbook.reset();
    }

private:
    StatePtr state_;

    // A new wrapper is built on every call, and none is kept between reads.
    DispatchPtr activeSheet() const {
        const WorkbookPtr workbook = state_->requireWorkbook();
        return std::make_shared<SheetObject>(state_, workbook, workbook->active());
    }

    Value international(long long setting) {
        switch (setting) {
        case 1: // xlCountryCode
        case 2: // xlCountrySetting
            // The country code and the country setting both answer 385.
            return Value(385);
        case 3: // xlDecimalSeparator
            return Value(",");
        case 4: // xlThousandsSeparator
            return Value(".");
        case 5: // xlListSeparator
            return Value(";");
        case 17: // xlDateSeparator
            return Value(".");
        case 18: // xlTimeSeparator
            return Value(":");
        case 32: // xlDateOrder: day, month, year
            return Value(1);
        case 33: // xl24HourClock
            return Value(true);
        default:
            notSupported("International(" + std::to_string(setting) + ")");
        }
    }
};

} // namespace

} // namespace rt::automation::spreadsheet

namespace rt::automation {

DispatchPtr makeSpreadsheetApplication(std::shared_ptr<SpreadsheetState> state) {
    return std::make_shared<spreadsheet::SpreadsheetApplication>(std::move(state));
}

} // namespace rt::automation
