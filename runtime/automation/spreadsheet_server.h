#pragma once

// Our spreadsheet application behind the program identifier "Excel.Application": an object
// model of workbooks, sheets, ranges, the selection and the active cell, fonts, widths,
// formats and page set-up, that answers the command texts programs send to a spreadsheet.
// It reads .xlsx, .xls and .csv files and saves .xlsx files. Charts, printing, macros and
// automatic formats are not offered; asking for them is an automation error.

#include "runtime/automation/application_server.h"
#include "runtime/automation/application_state.h"
#include "runtime/automation/desktop_opener.h"
#include "runtime/automation/spreadsheet_model.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rt::automation {

// What the application holds, shared by its objects.
struct SpreadsheetState : ApplicationState {
    SpreadsheetState() : ApplicationState("The spreadsheet application has quit", normalWindow) {}
    static constexpr int normalWindow = -4143;

    std::vector<std::shared_ptr<Workbook>> workbooks;
    std::shared_ptr<Workbook> activeWorkbook;
    int nextBookNumber = 1;
    DocumentOpener opener;
    std::set<const Workbook*> shown; // shown in the desktop's office suite, unchanged since

    // Cells copied or cut with Copy or Cut, for Paste.
    struct Clip {
        std::vector<std::pair<std::pair<int, int>, Cell>> cells; // relative to the corner
        int rows = 0;
        int columns = 0;
        std::shared_ptr<Worksheet> cutFrom;
        CellRect cutRect;
    };
    std::optional<Clip> clip;

    std::shared_ptr<Workbook> requireWorkbook() const;
    std::shared_ptr<Worksheet> requireSheet() const;
    void activate(const std::shared_ptr<Workbook>& workbook);
    void close(const std::shared_ptr<Workbook>& workbook);
    void present();
};

class SpreadsheetServer : public ApplicationServer<SpreadsheetState> {
public:
    explicit SpreadsheetServer(DocumentOpener opener);
};

} // namespace rt::automation
