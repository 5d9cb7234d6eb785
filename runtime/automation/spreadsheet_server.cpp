/*
 * Implements the spreadsheet state's workbook tracking: requiring an active workbook or sheet,
 * switching the active workbook, closing one, and showing documents. Both require calls check that
 * the application is running before looking at the active workbook, and the sheet is always that
 * of the active workbook.
 */
#include "runtime/automation/spreadsheet_server.h"

#include "runtime/automation/cell_format.h"
#include "runtime/automation/open_documents.h"
#include "runtime/automation/spreadsheet_objects/application.h"
#include "runtime/automation/workbook_files.h"

namespace rt::automation {

std::shared_ptr<Workbook> SpreadsheetState::requireWorkbook() const {
    requireRunning();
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
    closeDocument(workbooks, activeWorkbook, shown, workbook);
}

void SpreadsheetState::present() {
    // Showing happens only while the application is visible, has not quit and has an opener;
    // workbooks not yet shown are passed on with the .xlsx extension and writeXlsx as their
    // writer.
    if (!visible || quit || !opener) {
        return;
    }
    showUnseenDocuments(workbooks, shown, opener, ".xlsx", writeXlsx);
}

SpreadsheetServer::SpreadsheetServer(DocumentOpener opener)
    : ApplicationServer(std::move(opener), makeSpreadsheetApplication) {}

} // namespace rt::automation
