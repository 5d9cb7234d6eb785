/*
 * Answers the collection of open workbooks held in the shared state: count, item, Add, Open and
 * Close. Each call first requires the application to be running. New and opened workbooks are
 * appended to the state's list and made active, and each answer is a fresh WorkbookObject over the
 * shared workbook.
 */
#include "runtime/automation/spreadsheet_objects/workbooks_object.h"

#include "runtime/automation/document_path.h"
#include "runtime/automation/open_documents.h"
#include "runtime/automation/spreadsheet_objects/workbook_object.h"
#include "runtime/automation/workbook_files.h"
#include "runtime/core/cp1250.h"

#include <cstddef>
#include <filesystem>

namespace rt::automation::spreadsheet {

Value WorkbooksObject::get(const std::string& name, const Args& args) {
    state_->requireRunning();
    if (name == "count") {
        return Value(static_cast<long long>(state_->workbooks.size()));
    }
    if (name == "item") {
        requireArg(args, 0, name);
        return Value(item(args[0]));
    }
    if (name == "add") {
        auto workbook = std::make_shared<Workbook>();
        // A file name makes Add read that file as a template, name the workbook after its stem and
        // the next book number ("report.xlsx" with number 3 gives "report3"), and clear the path
        // so Save needs SaveAs; without one, a single sheet and a name of the fixed prefix and
        // number.
        if (hasArg(args, 0) && args[0].isText()) {
            *workbook = readWorkbook(documentPath(args[0].toText()));
            workbook->name = rt::utf8ToCp1250(workbook->path.stem().string()) +
                             std::to_string(state_->nextBookNumber++);
            workbook->path.clear();
        } else {
            workbook->name = "Knjiga" + std::to_string(state_->nextBookNumber++);
            workbook->addSheet(0);
        }
        // A new workbook starts unchanged either way.
        workbook->changed = false;
        state_->workbooks.push_back(workbook);
        state_->activate(workbook);
        return Value(DispatchPtr(std::make_shared<WorkbookObject>(state_, workbook)));
    }
    if (name == "open") {
        requireArg(args, 0, name);
        // The fifth and sixth arguments, the passwords, are refused when their text is not empty.
        for (const std::size_t index : {std::size_t{4}, std::size_t{5}}) {
            if (hasArg(args, index) && !args[index].toText().empty()) {
                notSupported("opening a workbook with a password");
            }
        }
        const std::filesystem::path file = documentPath(args[0].toText());
        // A file that is already open is activated and returned instead of being read again.
        if (const WorkbookPtr open = openFromFile(state_->workbooks, file)) {
            state_->activate(open);
            return Value(DispatchPtr(std::make_shared<WorkbookObject>(state_, open)));
        }
        letGoReplaced(state_->workbooks, state_->activeWorkbook, state_->shown, file);
        auto workbook = std::make_shared<Workbook>(readWorkbook(file));
        // The identity is taken from the path that readWorkbook recorded.
        workbook->file = fileIdentity(workbook->path);
        workbook->changed = false;
        state_->workbooks.push_back(workbook);
        state_->activate(workbook);
        return Value(DispatchPtr(std::make_shared<WorkbookObject>(state_, workbook)));
    }
    if (name == "close") {
        // Closes from the back of the list until none remain; the loop ends only because each
        // close removes that workbook from the list.
        while (!state_->workbooks.empty()) {
            state_->close(state_->workbooks.back());
        }
        return Value(true);
    }
    unknown(name);
}

// Each call wraps the workbook picked by name or number in a fresh object.
DispatchPtr WorkbooksObject::item(const Value& which) const {
    return std::make_shared<WorkbookObject>(
        state_, itemByNameOrNumber(state_->workbooks, which, "workbook"));
}

} // namespace rt::automation::spreadsheet
