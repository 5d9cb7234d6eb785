// Reading the old binary .xls workbooks through libfreexl: values, texts and dates of the
// cells of every sheet.

#include "runtime/automation/cell_format.h"
#include "runtime/automation/dispatch.h"
#include "runtime/automation/document_path.h"
#include "runtime/automation/workbook_files.h"
#include "runtime/core/cp1250.h"

#include <cstdio>
#include <freexl.h>

namespace rt::automation {

namespace {

// Owns a libfreexl handle for the reader's lifetime. The constructor opens the file and throws on
// failure, after closing any handle left partly open. The destructor closes the handle, and
// copying is deleted so it is closed exactly once.
class FreexlHandle {
public:
    explicit FreexlHandle(const std::filesystem::path& file) {
        if (freexl_open(file.c_str(), &handle_) != FREEXL_OK) {
            if (handle_ != nullptr) {
                freexl_close(handle_);
            }
            throw AutomationError("The file \"" + rt::utf8ToCp1250(file.string()) +
                                  "\" is no readable workbook");
        }
    }
    ~FreexlHandle() { freexl_close(handle_); }
    FreexlHandle(const FreexlHandle&) = delete;
    FreexlHandle& operator=(const FreexlHandle&) = delete;

    const void* get() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

// "2024-10-15", "2024-10-15 13:45:00" or "13:45:00" as a serial.
double serialFromText(const char* text, int type) {
    // Fields that sscanf cannot read stay zero, so a date with no time falls at midnight, and a
    // time-only cell has no date part.
    int year = 0;
    int month = 0;
    int day = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    double serial = 0;
    if (type == FREEXL_CELL_TIME) {
        std::sscanf(text, "%d:%d:%d", &hours, &minutes, &seconds);
    } else {
        std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hours, &minutes, &seconds);
        serial = serialFromDate(year, month, day);
    }
    // The time adds a fraction of a day; 13:45:00 adds 49500 / 86400, about 0.5729.
    return serial + (hours * 3600 + minutes * 60 + seconds) / 86400.0;
}

} // namespace

Workbook readXls(const std::filesystem::path& file) {
    const FreexlHandle xls(file);
    unsigned int sheetCount = 0;
    // A file whose sheet count cannot be read fails the same way as one that cannot be opened.
    if (freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK) {
        throw AutomationError("The file \"" + rt::utf8ToCp1250(file.string()) +
                              "\" is no readable workbook");
    }
    Workbook workbook;
    workbook.path = file;
    workbook.name = documentName(file);
    for (unsigned short index = 0; index < sheetCount; ++index) {
        const char* name = nullptr;
        freexl_get_worksheet_name(xls.get(), index, &name);
        auto sheet = std::make_shared<Worksheet>(
            name != nullptr ? rt::utf8ToCp1250(name) : "List" + std::to_string(index + 1));
        unsigned int rows = 0;
        unsigned short columns = 0;
        // A sheet that cannot be selected or sized stays empty instead of failing the whole
        // workbook.
        if (freexl_select_active_worksheet(xls.get(), index) == FREEXL_OK &&
            freexl_worksheet_dimensions(xls.get(), &rows, &columns) == FREEXL_OK) {
            for (unsigned int row = 0; row < rows; ++row) {
                for (unsigned short column = 0; column < columns; ++column) {
                    FreeXL_CellValue value;
                    // Cells whose value cannot be read are skipped.
                    if (freexl_get_cell_value(xls.get(), row, column, &value) != FREEXL_OK) {
                        continue;
                    }
                    Cell cell;
                    switch (value.type) {
                    case FREEXL_CELL_INT:
                        cell.kind = CellKind::number;
                        cell.number = value.value.int_value;
                        break;
                    case FREEXL_CELL_DOUBLE:
                        cell.kind = CellKind::number;
                        cell.number = value.value.double_value;
                        break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                        cell.kind = CellKind::text;
                        cell.text = rt::utf8ToCp1250(value.value.text_value);
                        break;
                    case FREEXL_CELL_DATE:
                    case FREEXL_CELL_DATETIME:
                    case FREEXL_CELL_TIME:
                        cell.kind = CellKind::number;
                        cell.number = serialFromText(value.value.text_value, value.type);
                        // Dates, times and date-times are stored as serial numbers with a matching
                        // display format.
                        cell.style.numberFormat = value.type == FREEXL_CELL_DATE ? "dd.mm.yyyy"
                                                  : value.type == FREEXL_CELL_TIME
                                                      ? "hh:mm:ss"
                                                      : "dd.mm.yyyy hh:mm:ss";
                        break;
                    default:
                        // Other cell kinds, such as empty cells, are not stored.
                        continue;
                    }
                    // Rows and columns become one-based, so the library's row 0, column 2 is
                    // stored at {1, 3}.
                    sheet->cells[{static_cast<int>(row) + 1, column + 1}] = std::move(cell);
                }
            }
        }
        workbook.sheets.push_back(std::move(sheet));
    }
    // A workbook with no sheets gets one empty sheet named List1, so callers always find a first
    // sheet.
    if (workbook.sheets.empty()) {
        workbook.sheets.push_back(std::make_shared<Worksheet>("List1"));
    }
    return workbook;
}

} // namespace rt::automation
