/*
 * Answers the properties and methods of one open workbook: file properties first, then sheets,
 * activation, saving and closing. Save and SaveAs write the workbook with writeXlsx, record the
 * written file's identity and clear the changed flag. The only writable property, Saved, is the
 * inverse of that flag. Close may save before handing the workbook to the shared state to close.
 */
#include "runtime/automation/spreadsheet_objects/workbook_object.h"

#include "runtime/automation/document_path.h"
#include "runtime/automation/open_documents.h"
#include "runtime/automation/spreadsheet_objects/sheet_object.h"
#include "runtime/automation/spreadsheet_objects/sheets_object.h"
#include "runtime/automation/workbook_files.h"

#include <cstddef>
#include <filesystem>

namespace rt::automation::spreadsheet {

Value WorkbookObject::get(const std::string& name, const Args& args) {
    // Names about the workbook's file are answered by documentFileProperty; anything it does not
    // answer falls through to the names below.
    if (auto property = documentFileProperty(*workbook_, name)) {
        return *property;
    }
    if (name == "sheets" || name == "worksheets") {
        if (hasArg(args, 0)) {
            return Value(sheetOf(state_, workbook_, args[0]));
        }
        return Value(DispatchPtr(std::make_shared<SheetsObject>(state_, workbook_)));
    }
    if (name == "activesheet") {
        return Value(
            DispatchPtr(std::make_shared<SheetObject>(state_, workbook_, workbook_->active())));
    }
    if (name == "activate") {
        state_->activate(workbook_);
        return Value(true);
    }
    if (name == "saveas") {
        saveAs(args);
        return Value(true);
    }
    if (name == "save") {
        // A workbook that was never saved has no path, so Save refuses and points to SaveAs.
        if (workbook_->path.empty()) {
            throw AutomationError("The workbook \"" + workbook_->name +
                                  "\" has no file yet; save it with SaveAs");
        }
        writeXlsx(*workbook_, workbook_->path);
        // Recording the identity after writing ties the workbook to the file just written.
        workbook_->file = fileIdentity(workbook_->path);
        workbook_->changed = false;
        return Value(true);
    }
    if (name == "close") {
        close(args);
        return Value(true);
    }
    if (name == "printout") {
        notSupported(name);
    }
    unknown(name);
}

void WorkbookObject::set(const std::string& name, const Args&, const Value& value) {
    if (name != "saved") {
        unknown(name);
    }
    // Setting Saved to true marks the workbook unchanged and false marks it changed, without
    // writing anything.
    workbook_->changed = !value.toBool();
}

void WorkbookObject::close(const Args& args) {
    // Saves only when SaveChanges is true and there are changes: to the second argument through
    // SaveAs if given, else to the existing path; an unsaved workbook with no file name throws
    // before closing, so it stays open.
    if (boolArg(args, 0, false) && workbook_->changed) {
        if (hasArg(args, 1)) {
            saveAs({args[1]});
        } else if (!workbook_->path.empty()) {
            writeXlsx(*workbook_, workbook_->path);
        } else {
            throw AutomationError("The workbook \"" + workbook_->name + "\" has no file yet");
        }
    }
    state_->close(workbook_);
}

void WorkbookObject::saveAs(const Args& args) {
    requireArg(args, 0, "SaveAs");
    // The third and fourth arguments, the passwords, are refused only when they are non-empty
    // texts.
    for (const std::size_t index : {std::size_t{2}, std::size_t{3}}) {
        if (hasArg(args, index) && args[index].isText() && !args[index].toText().empty()) {
            throw AutomationError("Saving a workbook with a password is not supported");
        }
    }
    const std::filesystem::path file = documentPath(args[0].toText());
    writeXlsx(*workbook_, file);
    workbook_->path = file;
    workbook_->file = fileIdentity(file);
    workbook_->name = documentName(file);
    workbook_->changed = false;
    // With its path changed, the workbook leaves the shown set, and any other open workbook of the
    // same file is closed by closeOthersOfFile.
    state_->shown.erase(workbook_.get());
    closeOthersOfFile(state_->workbooks, state_->activeWorkbook, state_->shown, workbook_);
}

} // namespace rt::automation::spreadsheet
