#include "runtime/automation/spreadsheet_server.h"

#include "runtime/automation/cell_format.h"
#include "runtime/automation/document_path.h"
#include "runtime/automation/spreadsheet_objects.h"
#include "runtime/automation/workbook_files.h"
#include "runtime/core/cp1250.h"

#include <algorithm>

namespace rt::automation {

std::shared_ptr<Workbook> SpreadsheetState::requireWorkbook() const {
    if (quit) {
        throw AutomationError("The spreadsheet application has quit");
    }
    if (activeWorkbook == nullptr) {
        throw AutomationError("No workbook is open");
    }
    return activeWorkbook;
}

std::shared_ptr<Worksheet> SpreadsheetState::requireSheet() const {
    return requireWorkbook()->active();
}

void SpreadsheetState::activate(const std::shared_ptr<Workbook>& workbook) {
    activeWorkbook = workbook;
}

void SpreadsheetState::close(const std::shared_ptr<Workbook>& workbook) {
    shown.erase(workbook.get());
    std::erase(workbooks, workbook);
    if (activeWorkbook == workbook) {
        activeWorkbook = workbooks.empty() ? nullptr : workbooks.back();
    }
}

void SpreadsheetState::present() {
    if (!visible || quit || !opener) {
        return;
    }
    for (const auto& workbook : workbooks) {
        if (!workbook->changed && shown.count(workbook.get()) != 0) {
            continue;
        }
        std::filesystem::path file = workbook->path;
        if (workbook->changed || file.empty()) {
            // What the user has not saved is shown from a copy; the workbook's own file, if
            // it has one, stays as the program last saved it.
            const std::filesystem::path folder = presentationFolder();
            const std::string stem =
                file.empty() ? rt::cp1250ToUtf8(workbook->name) : file.stem().string();
            file = folder / (stem + ".xlsx");
            writeXlsx(*workbook, file);
        }
        workbook->changed = false;
        shown.insert(workbook.get());
        opener(file);
    }
}

SpreadsheetServer::SpreadsheetServer(DocumentOpener opener)
    : state_(std::make_shared<SpreadsheetState>()) {
    state_->opener = std::move(opener);
    application_ = makeSpreadsheetApplication(state_);
}

DispatchPtr SpreadsheetServer::application() {
    return application_;
}

void SpreadsheetServer::presentDocuments() {
    state_->present();
}

} // namespace rt::automation
