/*
 * Models a spreadsheet application's scripting objects over in-memory workbooks kept in a shared
 * SpreadsheetState. The object chain runs application, workbooks, workbook, sheets, sheet, range,
 * and then font or page setup. Each object is a Dispatch that answers get and set by a lower-case
 * member name. Each one holds only shared pointers to the state, the workbook and the sheet, and
 * builds fresh child objects on every access, so all data stays in Workbook and Worksheet. Writes
 * set the workbook's changed flag, which Save, SaveAs and Close clear after writeXlsx. Copy and
 * Cut leave a clip in the state for a later Paste.
 */
#include "runtime/automation/spreadsheet_objects.h"

#include "runtime/automation/application_object.h"
#include "runtime/automation/cell_format.h"
#include "runtime/automation/document_path.h"
#include "runtime/automation/open_documents.h"
#include "runtime/automation/page_margins.h"
#include "runtime/automation/spreadsheet_server.h"
#include "runtime/automation/workbook_files.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/croatian_case.h"
#include "runtime/core/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rt::automation {

namespace {

using StatePtr = std::shared_ptr<SpreadsheetState>;
using WorkbookPtr = std::shared_ptr<Workbook>;
using SheetPtr = std::shared_ptr<Worksheet>;

// Upper bound on the cells that one call reads or writes position by position, and on the rows
// that one RowHeight assignment touches. For example, 1001 rows by 1000 columns is 1,001,000 cells
// and is refused.
constexpr long long maxCellsAtOnce = 1000000;
// The number format that makes a cell hold text.
constexpr std::string_view textFormat = "@";

// ---- typed entries ---------------------------------------------------------------------

// Whether a text that a program writes into a cell is a number in the notation of formulas:
// an optional sign, digits, an optional decimal point with digits, an optional exponent.
// A leading zero before further digits (an OIB, a postal code) and more than 15 digits keep
// the text, so that nothing of it is lost.
bool isEntryNumber(const std::string& text, double& number) {
    // Checks the shape by hand before converting. For example, "-12.5e3" passes as a sign, two
    // digits, a point, one digit and an exponent of "3". "1,5" stops at the comma and stays text.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    // Only digits before the point are counted at this test. "0.25" has one digit here and passes,
    // while "007" or "-01" has more than one digit starting with '0' and is kept as text.
    if (digits > 1 && text[start] == '0') {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    // The count now includes the fraction digits. For example, "1234567890.123456" has 16 and
    // stays text. A lone sign or a lone "." has none and stays text.
    if (digits == 0 || digits > 15) {
        return false;
    }
    // An exponent needs at least one digit, so "1e" and "1e+" stay text while "1e5" is a number.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) {
            ++j;
        }
        const std::size_t exponent = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            ++j;
        }
        if (j == exponent) {
            return false;
        }
        i = j;
    }
    // Any character left over, such as a trailing space, keeps the whole entry as text.
    if (i != text.size()) {
        return false;
    }
    // The shape check only picks the candidates. Value::parseNumber makes the final conversion and
    // its result decides.
    return Value::parseNumber(text, number);
}

// Puts a value into a cell as the spreadsheet takes a typed entry; a formula is kept as its
// text and never evaluated. A text put into a cell whose format is text ("@") stays the text
// exactly as given, even when it reads as a number (a telephone number with its "+" or its
// leading zero, "1e5").
void enterValue(Cell& cell, const Value& value) {
    // The old text is cleared first, so a cell that held text and now gets a number, a boolean or
    // nothing does not keep a stale string. The cell's style is never touched here.
    cell.text.clear();
    if (value.isBool()) {
        cell.kind = CellKind::boolean;
        // A boolean is stored as 1 or 0 with kind boolean. cellValue and cellText tell it apart
        // from a number by its kind.
        cell.number = value.toBool() ? 1 : 0;
        return;
    }
    if (value.isNumber()) {
        cell.kind = CellKind::number;
        cell.number = value.toNumber();
        return;
    }
    if (value.isEmpty() || value.isMissing()) {
        cell.kind = CellKind::empty;
        return;
    }
    // The checks below run in order: empty text empties the cell; a text-formatted cell or a text
    // starting with '=' (such as "=A1+1") stays text verbatim; anything else becomes a number only
    // if isEntryNumber accepts it.
    const std::string text = value.toText();
    double number = 0;
    if (text.empty()) {
        cell.kind = CellKind::empty;
    } else if (cell.style.numberFormat != textFormat && text.front() != '=' &&
               isEntryNumber(text, number)) {
        cell.kind = CellKind::number;
        cell.number = number;
    } else {
        cell.kind = CellKind::text;
        cell.text = text;
    }
}

// A null cell means no stored entry and reads as an empty Value. A number under a date format
// reads as the text from dateValueText, not as its serial number.
Value cellValue(const Cell* cell) {
    if (cell == nullptr) {
        return Value();
    }
    switch (cell->kind) {
    case CellKind::number:
        if (isDateFormat(cell->style.numberFormat)) {
            return Value(dateValueText(cell->number));
        }
        return Value(cell->number);
    case CellKind::text:
        return Value(cell->text);
    case CellKind::boolean:
        // Booleans come back as true or false from the stored 1 or 0.
        return Value(cell->number != 0);
    case CellKind::empty:
        break;
    }
    return Value();
}

// The values of the cells of a rectangle, row by row; empty where a cell holds nothing.
Value cellValues(const Worksheet& sheet, const CellRect& rect) {
    // Checked before anything is allocated, in long long, so that the product of rows and columns
    // cannot overflow int.
    if (static_cast<long long>(rect.rows()) * rect.columns() > maxCellsAtOnce) {
        throw AutomationError("The range " + rectName(rect) +
                              " holds too many cells to read at once");
    }
    // Values are laid out row-major. In a 2 by 3 array, the cell at row offset 1 and column offset
    // 2 lands at index 1*3+2 = 5.
    auto array = std::make_shared<ValueArray>();
    array->rows = rect.rows();
    array->columns = rect.columns();
    array->values.resize(static_cast<std::size_t>(array->rows) *
                         static_cast<std::size_t>(array->columns));
    for (int row = rect.top; row <= rect.bottom; ++row) {
        const auto base =
            static_cast<std::size_t>(row - rect.top) * static_cast<std::size_t>(array->columns);
        // Visits only the stored cells of this row. It starts at lower_bound of (row, left) and
        // stops at the first key in a later row or right of the range, so a sparse sheet costs no
        // work per empty position. Positions with no cell keep the default empty Value.
        for (auto it = sheet.cells.lower_bound({row, rect.left});
             it != sheet.cells.end() && it->first.first == row && it->first.second <= rect.right;
             ++it) {
            array->values[base + static_cast<std::size_t>(it->first.second - rect.left)] =
                cellValue(&it->second);
        }
    }
    return Value(std::shared_ptr<const ValueArray>(std::move(array)));
}

// The text of a cell, its numbers written by `numberText`.
template <typename NumberText>
std::string cellText(const Cell* cell, NumberText numberText) {
    // No stored cell gives an empty string. Each kind is handled, and the number case is left to
    // the caller's routine.
    if (cell == nullptr) {
        return {};
    }
    switch (cell->kind) {
    case CellKind::number:
        return numberText(*cell);
    case CellKind::text:
        return cell->text;
    case CellKind::boolean:
        // Booleans give TRUE or FALSE whichever number routine is passed.
        return cell->number != 0 ? "TRUE" : "FALSE";
    case CellKind::empty:
        break;
    }
    return {};
}

// What the cell shows: numbers in its number format.
std::string cellShownText(const Cell* cell) {
    // The cell's own number format decides how a number looks, through formatNumber.
    return cellText(cell, [](const Cell& number) {
        return formatNumber(number.number, number.style.numberFormat);
    });
}

// What a formula reads: numbers with up to 15 significant digits.
std::string cellFormulaText(const Cell* cell) {
    return cellText(cell, [](const Cell& number) {
        // With %.15g, a stored 0.30000000000000004 reads "0.3" and 1e20 reads "1e+20". The buffer
        // of 40 holds any such output.
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.15g", number.number);
        return std::string(buffer);
    });
}

// ---- colours -----------------------------------------------------------------------------

std::uint32_t paletteBgr(int index) {
    // Maps an index from 1 to 16 to its table entry. Any other index, including 0 and 17 to 56,
    // gives 0.
    static const std::uint32_t palette[] = {
        0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00,
        0x000080, 0x008000, 0x800000, 0x008080, 0x800080, 0x808000, 0xC0C0C0, 0x808080};
    return index >= 1 && index <= 16 ? palette[index - 1] : 0;
}

// 0 and -4142 become 0, which is what the font stores for no underline. 1 and -1 both become 2.
// Every other value is stored as given.
int normalUnderline(long long value) {
    if (value == 0 || value == -4142) {
        return 0;
    }
    if (value == 1 || value == -1) {
        return 2;
    }
    return static_cast<int>(value);
}

// ---- objects -------------------------------------------------------------------------------

class RangeObject;
// Declared ahead because RangeObject creates further ranges through it before its definition
// below. view defaults to 0, which means cells.
DispatchPtr makeRange(const StatePtr& state, const WorkbookPtr& workbook, const SheetPtr& sheet,
                      CellRect rect, int view = 0);

// One argument is any address that parseCellRect reads. With a second one, the result is the
// bounding rectangle of both. For example, ("B3","A5") gives rows 3 to 5 and columns 1 to 2.
CellRect rectFromArgs(const Args& args, std::string_view name) {
    requireArg(args, 0, name);
    CellRect rect;
    const std::string first = args[0].toText();
    if (!parseCellRect(first, rect)) {
        throw AutomationError("\"" + first + "\" is no cell address");
    }
    if (hasArg(args, 1)) {
        CellRect second;
        const std::string text = args[1].toText();
        if (!parseCellRect(text, second)) {
            throw AutomationError("\"" + text + "\" is no cell address");
        }
        rect = {std::min(rect.top, second.top), std::min(rect.left, second.left),
                std::max(rect.bottom, second.bottom), std::max(rect.right, second.right)};
    }
    return rect;
}

// Row and column are checked as long long before narrowing to int, so a huge number is refused
// rather than wrapped. A column given as text is read by columnNumber.
CellRect cellFromArgs(const Args& args, std::string_view name) {
    requireArg(args, 0, name);
    requireArg(args, 1, name);
    const long long row = args[0].toInteger();
    long long column = 0;
    if (args[1].isText()) {
        column = columnNumber(args[1].toText());
    } else {
        column = args[1].toInteger();
    }
    if (row < 1 || row > maxSheetRows || column < 1 || column > maxSheetColumns) {
        throw AutomationError("The cell (" + std::to_string(row) + "," + std::to_string(column) +
                              ") lies outside the sheet");
    }
    const int r = static_cast<int>(row);
    const int c = static_cast<int>(column);
    return {r, c, r, c};
}

// Selects whether wholeLinesFromArg builds whole columns or whole rows.
enum class Lines { columns, rows };

// Whole columns or rows: one by its number, or one or more by their text ("C", "C:E", "3",
// "3:5").
CellRect wholeLinesFromArg(const Value& arg, Lines lines) {
    const bool columns = lines == Lines::columns;
    if (arg.isText()) {
        const std::string text = arg.toText();
        CellRect rect;
        // A single "C" or "3" is widened to "C:C" or "3:3" before parsing. The result must then
        // span whole columns (or rows), so "C3" becomes "C3:C3", fails that test and is refused.
        const std::string spec = text.find(':') == std::string::npos ? text + ":" + text : text;
        if (!parseCellRect(spec, rect) || !(columns ? rect.wholeColumns() : rect.wholeRows())) {
            throw AutomationError("\"" + text + "\" is no " + (columns ? "column" : "row"));
        }
        return rect;
    }
    const long long number = arg.toInteger();
    // A bare number is bounded by the column or the row limit to match lines.
    if (number < 1 || number > (columns ? maxSheetColumns : maxSheetRows)) {
        throw AutomationError((columns ? "Column " : "Row ") + std::to_string(number) +
                              " lies outside the sheet");
    }
    const int n = static_cast<int>(number);
    // Column n spans every row of the sheet, and row n spans every column.
    return columns ? CellRect{1, n, maxSheetRows, n} : CellRect{n, 1, n, maxSheetColumns};
}

CellRect wholeSheet() {
    return {1, 1, maxSheetRows, maxSheetColumns};
}

// Font of a range. Reads take the range's top-left style, and writes go through
// RangeObject::forEachStyle. It holds the range by shared pointer, so the range lives as long as
// the font does.
class FontObject : public Dispatch {
public:
    FontObject(std::shared_ptr<RangeObject> range) : range_(std::move(range)) {}
    std::string_view typeName() const override { return "Font"; }
    Value get(const std::string& name, const Args& args) override;
    void set(const std::string& name, const Args& args, const Value& value) override;

private:
    std::shared_ptr<RangeObject> range_;
};

// Rectangle on one sheet plus a view that tells what ColumnWidth, RowHeight and AutoFit mean. It
// holds no cell data of its own: every member reads or changes sheet_ at the time of the call.
class RangeObject : public Dispatch {
public:
    // view: 0 cells, 1 columns, 2 rows (what ColumnWidth, RowHeight and AutoFit refer to).
    RangeObject(StatePtr state, WorkbookPtr workbook, SheetPtr sheet, CellRect rect, int view)
        : state_(std::move(state)), workbook_(std::move(workbook)), sheet_(std::move(sheet)),
          rect_(rect), view_(view) {}

    std::string_view typeName() const override { return "Range"; }

    // Scalar properties such as Text, Formula and NumberFormat read only the top-left position of
    // the rectangle.
    Value get(const std::string& name, const Args& args) override {
        if (name == "value" || name == "value2") {
            // A block of cells reads as the array of their values, one cell as its value.
            if (rect_.rows() > 1 || rect_.columns() > 1) {
                return cellValues(*sheet_, rect_);
            }
            return cellValue(topLeft());
        }
        if (name == "text") {
            return Value(cellShownText(topLeft()));
        }
        // All three names give the same text. Formulas are stored as text, so a formula cell reads
        // back its "=..." entry.
        if (name == "formula" || name == "formular1c1" || name == "formulalocal") {
            return Value(cellFormulaText(topLeft()));
        }
        if (name == "select") {
            select();
            return Value(true);
        }
        if (name == "activate") {
            activate();
            return Value(true);
        }
        if (name == "font") {
            // self() requires this range to be owned by a shared_ptr, which makeRange guarantees.
            return Value(DispatchPtr(std::make_shared<FontObject>(self())));
        }
        if (name == "numberformat") {
            return Value(style().numberFormat);
        }
        if (name == "horizontalalignment") {
            return Value(style().horizontal);
        }
        if (name == "verticalalignment") {
            return Value(style().vertical);
        }
        if (name == "wraptext") {
            return Value(style().wrap != 0);
        }
        if (name == "columnwidth") {
            // Width of the first column and height of the first row of the range only.
            return Value(sheet_->columnWidth(rect_.left));
        }
        if (name == "rowheight") {
            return Value(sheet_->rowHeight(rect_.top));
        }
        if (name == "mergecells") {
            return Value(isMerged());
        }
        // The index counts from the range's left edge. For example, Columns(2) on C1:E4 is column
        // D over rows 1 to 4, with view 1.
        if (name == "columns") {
            if (hasArg(args, 0)) {
                const long long index = args[0].toInteger();
                const int column = rect_.left + static_cast<int>(index) - 1;
                return range({rect_.top, column, rect_.bottom, column}, 1);
            }
            return range(rect_, 1);
        }
        if (name == "rows") {
            if (hasArg(args, 0)) {
                // Rows(i) counts from the range's top edge in the same way. For example, Rows(2)
                // on a range starting at row 5 is row 6.
                const int row = rect_.top + static_cast<int>(args[0].toInteger()) - 1;
                return range({row, rect_.left, row, rect_.right}, 2);
            }
            return range(rect_, 2);
        }
        // Widens to every row while keeping the range's columns, and marks the view as columns.
        if (name == "entirecolumn") {
            return range({1, rect_.left, maxSheetRows, rect_.right}, 1);
        }
        if (name == "entirerow") {
            return range({rect_.top, 1, rect_.bottom, maxSheetColumns}, 2);
        }
        // Cells(r, c) is relative to the top-left, with Cells(1,1) being that cell. cellFromArgs
        // bounds r and c themselves, and offset then checks the result. For example, Cells(2,3) on
        // B2:D4 gives D3.
        if (name == "cells" || name == "item") {
            if (args.empty()) {
                return range(rect_, 0);
            }
            const CellRect cell = cellFromArgs(args, name);
            return offset(cell.top - 1, cell.left - 1, true);
        }
        if (name == "offset") {
            // Offset keeps the range's size and moves both corners. Missing arguments count as 0.
            return offset(static_cast<int>(integerArg(args, 0, 0)),
                          static_cast<int>(integerArg(args, 1, 0)), false);
        }
        if (name == "autofit") {
            autoFit();
            return Value(true);
        }
        if (name == "insert") {
            // The Shift argument defaults to 0, which insert treats as shifting down.
            insert(integerArg(args, 0, 0));
            return Value(true);
        }
        // Clear also drops formats. ClearContents keeps the cells that carry a style, as empty
        // cells.
        if (name == "clear" || name == "clearcontents") {
            clear(name == "clear");
            return Value(true);
        }
        if (name == "merge") {
            setMerged(true);
            return Value(true);
        }
        if (name == "unmerge") {
            setMerged(false);
            return Value(true);
        }
        if (name == "autofilter") {
            toggleAutoFilter();
            return Value(true);
        }
        // Copy or Cut always fills the clip. With a destination argument it pastes at once;
        // otherwise the clip waits for a later Paste.
        if (name == "copy" || name == "cut") {
            copy(name == "cut");
            if (hasArg(args, 0)) {
                pasteTo(args[0].toObject());
            }
            return Value(true);
        }
        if (name == "paste") {
            pasteHere();
            return Value(true);
        }
        if (name == "replace") {
            return Value(replace(args));
        }
        if (name == "count") {
            // Computed in double so that the product of rows and columns of a large range cannot
            // overflow.
            return Value(static_cast<double>(rect_.rows()) * rect_.columns());
        }
        if (name == "row") {
            return Value(rect_.top);
        }
        if (name == "column") {
            return Value(rect_.left);
        }
        if (name == "address") {
            return Value(absoluteAddress());
        }
        if (name == "worksheet" || name == "parent") {
            return sheetObject();
        }
        // These names are recognised but not carried out.
        if (name == "autoformat" || name == "printout" || name == "pastespecial") {
            notSupported(name);
        }
        unknown(name);
    }

    // Arguments are ignored. Every branch that does not fall to unknown ends in touch(), so the
    // workbook is marked changed.
    void set(const std::string& name, const Args&, const Value& value) override {
        if (name == "value" || name == "value2" || name == "formula" || name == "formular1c1" ||
            name == "formulalocal") {
            // Each position of the rectangle receives the same value. For example,
            // Range("A1:B2").Value = 0 writes four zeros.
            forEachCell([&](Cell& cell) { enterValue(cell, value); });
            // Assigning "" leaves empty cells, and those with a default style are removed again
            // rather than kept in the map.
            if (value.isText() && value.toText().empty()) {
                dropEmptyCells();
            }
        } else if (name == "numberformat") {
            // Setting "@" afterwards does not turn numbers already stored into text. enterValue
            // reads the format only when a value is entered.
            const std::string format = value.toText();
            forEachStyle([&](CellStyle& style) { style.numberFormat = format; });
        } else if (name == "horizontalalignment") {
            const int alignment = static_cast<int>(value.toInteger());
            forEachStyle([&](CellStyle& style) { style.horizontal = alignment; });
        } else if (name == "verticalalignment") {
            const int alignment = static_cast<int>(value.toInteger());
            forEachStyle([&](CellStyle& style) { style.vertical = alignment; });
        } else if (name == "wraptext") {
            const int wrap = value.toBool() ? 1 : 0;
            forEachStyle([&](CellStyle& style) { style.wrap = wrap; });
        } else if (name == "columnwidth") {
            const double width = value.toNumber();
            // Checked before any column is changed, so a refused width changes nothing.
            if (width < 0 || width > 255) {
                throw AutomationError("A column width lies between 0 and 255");
            }
            for (int column = rect_.left; column <= rect_.right; ++column) {
                sheet_->columnWidths[column] = width;
            }
        } else if (name == "rowheight") {
            const double height = value.toNumber();
            if (height < 0 || height > 409) {
                throw AutomationError("A row height lies between 0 and 409");
            }
            // Stops after maxCellsAtOnce rows, so a whole-sheet range sets at most that many row
            // heights.
            for (int row = rect_.top; row <= rect_.bottom && row - rect_.top < maxCellsAtOnce;
                 ++row) {
                sheet_->rowHeights[row] = height;
            }
        } else if (name == "mergecells") {
            setMerged(value.toBool());
        } else {
            unknown(name);
        }
        touch();
    }

    // Used by FontObject.
    CellStyle style() const { return sheet_->styleAt(rect_.top, rect_.left); }

    // Applies one change to every style that governs the range. A partial range goes cell by cell;
    // whole columns or rows change their line styles instead, so unstored positions are not
    // created.
    template <typename Change>
    void forEachStyle(Change change) {
        if (!rect_.wholeColumns() && !rect_.wholeRows()) {
            forEachCell([&](Cell& cell) { change(cell.style); });
            return;
        }
        // Whole columns or rows: their own styles, and those of the cells stored in them.
        if (rect_.wholeColumns()) {
            for (int column = rect_.left; column <= rect_.right; ++column) {
                change(sheet_->columnStyles[column]);
            }
        } else {
            for (int row = rect_.top; row <= rect_.bottom; ++row) {
                change(sheet_->rowStyles[row]);
            }
        }
        // The cell map is keyed by (row, column) and cannot be cut by column, so every stored cell
        // is tested against the range.
        for (auto& [where, cell] : sheet_->cells) {
            if (rect_.contains(where.first, where.second)) {
                change(cell.style);
            }
        }
        touch();
    }

private:
    // Shared application state, used to activate the workbook and to hold the clip.
    StatePtr state_;
    // Owner of the changed flag that touch() sets.
    WorkbookPtr workbook_;
    // Sheet that every read and write of this range goes to.
    SheetPtr sheet_;
    // Inclusive bounds, top to bottom and left to right.
    CellRect rect_;
    // Meaning of the range's lines: 0 cells, 1 columns, 2 rows.
    int view_;

    std::shared_ptr<RangeObject> self() {
        return std::static_pointer_cast<RangeObject>(shared_from_this());
    }

    Value range(CellRect rect, int view) const {
        return Value(makeRange(state_, workbook_, sheet_, rect, view));
    }

    Value sheetObject() const;

    void touch() { workbook_->changed = true; }

    // Null when the top-left position has no stored cell, which callers read as empty.
    const Cell* topLeft() const { return sheet_->find(rect_.top, rect_.left); }

    template <typename Change>
    void forEachCell(Change change) {
        if (static_cast<long long>(rect_.rows()) * rect_.columns() > maxCellsAtOnce) {
            throw AutomationError("The range " + rectName(rect_) + " is too large for this");
        }
        for (int row = rect_.top; row <= rect_.bottom; ++row) {
            for (int column = rect_.left; column <= rect_.right; ++column) {
                change(sheet_->at(row, column));
            }
        }
        touch();
    }

    // Removes cells in the range that are empty and carry a default style, so clearing by
    // assignment leaves no bare entries behind.
    void dropEmptyCells() {
        std::erase_if(sheet_->cells, [&](const auto& entry) {
            return rect_.contains(entry.first.first, entry.first.second) &&
                   entry.second.kind == CellKind::empty && entry.second.style == CellStyle{};
        });
    }

    Value offset(int rows, int columns, bool singleCell) const {
        const int top = rect_.top + rows;
        const int left = rect_.left + columns;
        const int bottom = singleCell ? top : rect_.bottom + rows;
        const int right = singleCell ? left : rect_.right + columns;
        // Only the top and left can fall below 1 and only the bottom and right can pass the
        // limits, so these four tests cover the whole rectangle.
        if (top < 1 || left < 1 || bottom > maxSheetRows || right > maxSheetColumns) {
            throw AutomationError("The offset lies outside the sheet");
        }
        return range({top, left, bottom, right}, 0);
    }

    // Makes this workbook active, then finds the sheet by pointer. A range whose sheet was deleted
    // throws here before any selection is touched.
    void activateSheet() {
        state_->activate(workbook_);
        const auto position = std::find(workbook_->sheets.begin(), workbook_->sheets.end(), sheet_);
        if (position == workbook_->sheets.end()) {
            throw AutomationError("The sheet of this range no longer exists");
        }
        workbook_->activeSheet = static_cast<std::size_t>(position - workbook_->sheets.begin());
    }

    // The selection becomes the range, and the active cell becomes its top-left.
    void select() {
        activateSheet();
        sheet_->selection = rect_;
        sheet_->activeRow = rect_.top;
        sheet_->activeColumn = rect_.left;
    }

    // Inside the current selection only the active cell moves; otherwise the range becomes the
    // selection. For example, with A1:C3 selected, activating B2 keeps A1:C3 and makes B2 active.
    void activate() {
        activateSheet();
        if (sheet_->selection.contains(rect_.top, rect_.left)) {
            sheet_->activeRow = rect_.top;
            sheet_->activeColumn = rect_.left;
        } else {
            select();
        }
    }

    // True only when a merged area equals this range exactly. A range inside or around a merged
    // area reads false.
    bool isMerged() const {
        return std::any_of(sheet_->merged.begin(), sheet_->merged.end(),
                           [&](const CellRect& merged) { return merged == rect_; });
    }

    // Every merged area that shares any cell with the range is removed first. Merge then adds the
    // range unless it is a single cell. For example, merging B2:C3 while A1:B2 is merged leaves
    // only B2:C3.
    void setMerged(bool merge) {
        auto overlaps = [&](const CellRect& other) {
            return !(other.bottom < rect_.top || other.top > rect_.bottom ||
                     other.right < rect_.left || other.left > rect_.right);
        };
        std::erase_if(sheet_->merged, overlaps);
        if (merge && (rect_.rows() > 1 || rect_.columns() > 1)) {
            sheet_->merged.push_back(rect_);
        }
        touch();
    }

    // A second call removes the filter, whatever range it is called on. A sheet holds at most one
    // filter.
    void toggleAutoFilter() {
        if (sheet_->autoFilter) {
            sheet_->autoFilter.reset();
        } else {
            CellRect area = rect_;
            // A single cell filters the whole used range. Whole columns or rows are cut down to
            // the used range: columns A:C with B2:E10 used give B2:C10.
            if (rect_.rows() == 1 && rect_.columns() == 1) {
                area = sheet_->usedRange();
            } else if (rect_.wholeColumns() || rect_.wholeRows()) {
                const CellRect used = sheet_->usedRange();
                area = {std::max(rect_.top, used.top), std::max(rect_.left, used.left),
                        std::min(rect_.bottom, used.bottom), std::min(rect_.right, used.right)};
            }
            sheet_->autoFilter = area;
        }
        touch();
    }

    // View 1 or 2 decides. A cell range with view 0 counts only when it spans whole columns or
    // whole rows.
    void autoFit() {
        const bool columns = view_ == 1 || (view_ == 0 && rect_.wholeColumns());
        const bool rows = view_ == 2 || (view_ == 0 && rect_.wholeRows());
        if (columns) {
            for (int column = rect_.left; column <= rect_.right; ++column) {
                double widest = 0;
                for (const auto& [where, cell] : sheet_->cells) {
                    if (where.second == column && rect_.contains(where.first, column)) {
                        // Width is the length of the shown text scaled by font size over 11. For
                        // example, 10 characters at size 22 give 20, and ceil(20+1) makes a width
                        // of 21, capped at 255.
                        const double scale = cell.style.font.size / 11.0;
                        widest = std::max(widest,
                                          static_cast<double>(cellShownText(&cell).size()) * scale);
                    }
                }
                if (widest > 0) {
                    sheet_->columnWidths[column] = std::min(255.0, std::ceil(widest + 1));
                } else {
                    // A column with no shown text loses its own width and falls back to the
                    // sheet's default.
                    sheet_->columnWidths.erase(column);
                }
            }
        } else if (rows) {
            // Row fitting only removes the explicit heights of the range's rows, so they take the
            // default height again.
            for (auto it = sheet_->rowHeights.begin(); it != sheet_->rowHeights.end();) {
                it = rect_.contains(it->first, rect_.left) ? sheet_->rowHeights.erase(it)
                                                           : std::next(it);
            }
        } else {
            throw AutomationError("AutoFit works on whole rows or columns");
        }
        touch();
    }

    // Whole rows are tested before whole columns, so a whole-sheet range inserts rows. Anything
    // else shifts cells down unless Shift equals shiftRight.
    void insert(long long shift) {
        constexpr long long shiftDown = -4121;
        constexpr long long shiftRight = -4161;
        if (rect_.wholeRows()) {
            sheet_->insertRows(rect_.top, rect_.rows());
        } else if (rect_.wholeColumns()) {
            sheet_->insertColumns(rect_.left, rect_.columns());
        } else {
            shiftCells(shift != shiftRight || shift == shiftDown);
        }
        touch();
    }

    // Moves the cells beside or below a partial range to make room for it.
    void shiftCells(bool down) {
        std::map<std::pair<int, int>, Cell> moved;
        for (auto& [where, cell] : sheet_->cells) {
            auto [row, column] = where;
            if (down && column >= rect_.left && column <= rect_.right && row >= rect_.top) {
                row += rect_.rows();
            } else if (!down && row >= rect_.top && row <= rect_.bottom && column >= rect_.left) {
                column += rect_.columns();
            }
            // Cells pushed past the last row or column are dropped.
            if (row <= maxSheetRows && column <= maxSheetColumns) {
                moved.emplace(std::pair{row, column}, std::move(cell));
            }
        }
        sheet_->cells = std::move(moved);
    }

    // The text is cleared even on cells that stay, so a kept styled cell reads as empty.
    void clear(bool formatsToo) {
        for (auto it = sheet_->cells.begin(); it != sheet_->cells.end();) {
            Cell& cell = it->second;
            if (!rect_.contains(it->first.first, it->first.second)) {
                ++it;
                continue;
            }
            cell.kind = CellKind::empty;
            cell.text.clear();
            // With formats too, every cell in the range goes. Otherwise only cells whose style is
            // default go.
            const bool drop = formatsToo || cell.style == CellStyle{};
            it = drop ? sheet_->cells.erase(it) : std::next(it);
        }
        touch();
    }

    void copy(bool cut) {
        SpreadsheetState::Clip clip;
        const CellRect used = sheet_->usedRange();
        // The clip's size is cut to the used range. For example, copying A1:A1000 with the used
        // range ending at row 20 gives min(1000, max(20,1)) - 1 + 1 = 20 rows.
        clip.rows = std::min(rect_.bottom, std::max(used.bottom, rect_.top)) - rect_.top + 1;
        clip.columns = std::min(rect_.right, std::max(used.right, rect_.left)) - rect_.left + 1;
        for (const auto& [where, cell] : sheet_->cells) {
            if (rect_.contains(where.first, where.second)) {
                // Cells are stored with offsets from the range's top-left, so a paste can place
                // them anywhere.
                clip.cells.push_back({{where.first - rect_.top, where.second - rect_.left}, cell});
            }
        }
        if (cut) {
            // A cut remembers its source sheet and rectangle; the source is emptied only when the
            // clip is pasted.
            clip.cutFrom = sheet_;
            clip.cutRect = rect_;
        }
        // Any earlier clip is replaced.
        state_->clip = std::move(clip);
    }

    // Pastes at this range's top-left whatever the range's size.
    void pasteHere() {
        if (!state_->clip) {
            throw AutomationError("There is nothing to paste");
        }
        SpreadsheetState::Clip& clip = *state_->clip;
        // The cut source is erased before the clip is written. If the destination overlaps the
        // source, the pasted cells survive instead of being erased afterwards.
        if (clip.cutFrom) {
            std::erase_if(clip.cutFrom->cells, [&](const auto& entry) {
                return clip.cutRect.contains(entry.first.first, entry.first.second);
            });
        }
        for (const auto& [offset, cell] : clip.cells) {
            const int row = rect_.top + offset.first;
            const int column = rect_.left + offset.second;
            // Cells that would land past the sheet's edge are skipped.
            if (row <= maxSheetRows && column <= maxSheetColumns) {
                sheet_->cells[{row, column}] = cell;
            }
        }
        // A cut pastes once; a copy's clip stays for further pastes.
        if (clip.cutFrom) {
            state_->clip.reset();
        }
        touch();
    }

    // The destination must be a RangeObject, and its own pasteHere does the work.
    void pasteTo(const DispatchPtr& destination) {
        auto target = std::dynamic_pointer_cast<RangeObject>(destination);
        if (target == nullptr) {
            throw AutomationError("The destination of a copy is a range");
        }
        target->pasteHere();
    }

    // Replace(What, Replacement, LookAt, SearchOrder, MatchCase): LookAt 1 the whole cell,
    // 2 a part of it.
    bool replace(const Args& args) {
        requireArg(args, 0, "Replace");
        requireArg(args, 1, "Replace");
        const std::string what = args[0].toText();
        const std::string replacement = args[1].toText();
        // LookAt defaults to 2, so without it a part of the cell is replaced.
        const bool whole = integerArg(args, 2, 2) == 1;
        const bool matchCase = boolArg(args, 4, false);
        // An empty search text matches nothing and changes nothing.
        if (what.empty()) {
            return false;
        }
        // Without MatchCase both sides are compared in upper case through rt::upper, while the
        // pieces kept come from the original text.
        const std::string wanted = matchCase ? what : rt::upper(what);
        bool any = false;
        for (auto& [where, cell] : sheet_->cells) {
            if (!rect_.contains(where.first, where.second) || cell.kind == CellKind::empty) {
                continue;
            }
            // Numbers are searched in their formula text, so a stored 0.1 is found as "0.1" and
            // not in its displayed format.
            const std::string original = cellFormulaText(&cell);
            const std::string compared = matchCase ? original : rt::upper(original);
            std::string result;
            if (whole) {
                if (compared != wanted) {
                    continue;
                }
                result = replacement;
            } else {
                std::size_t from = 0;
                std::size_t found = compared.find(wanted);
                if (found == std::string::npos) {
                    continue;
                }
                while (found != std::string::npos) {
                    result += original.substr(from, found - from) + replacement;
                    // The search resumes after the match, so each occurrence is replaced once. For
                    // example, "ana" to "Iva" in "Ana i ana", case-insensitive, gives "Iva i Iva".
                    from = found + what.size();
                    found = compared.find(wanted, from);
                }
                result += original.substr(from);
            }
            // The result is entered like a typed value, so a replaced text that reads as a number
            // becomes a number unless the cell's format is "@".
            enterValue(cell, Value(result));
            any = true;
        }
        if (any) {
            touch();
        }
        return any;
    }

    // Each corner is "$", its column letters from columnLetters, "$", and its row. A block joins
    // two corners with a colon; a single cell gives one.
    std::string absoluteAddress() const {
        auto one = [](int row, int column) {
            return "$" + columnLetters(column) + "$" + std::to_string(row);
        };
        if (rect_.rows() == 1 && rect_.columns() == 1) {
            return one(rect_.top, rect_.left);
        }
        return one(rect_.top, rect_.left) + ":" + one(rect_.bottom, rect_.right);
    }
};

// Every range is created here as a shared_ptr, which the self() in FontObject creation relies on.
DispatchPtr makeRange(const StatePtr& state, const WorkbookPtr& workbook, const SheetPtr& sheet,
                      CellRect rect, int view) {
    return std::make_shared<RangeObject>(state, workbook, sheet, rect, view);
}

Value FontObject::get(const std::string& name, const Args&) {
    // The whole font is taken from the range's top-left style, whatever the other cells hold.
    const CellFont font = range_->style().font;
    if (name == "name") {
        return Value(font.name);
    }
    if (name == "size") {
        return Value(font.size);
    }
    if (name == "bold") {
        return Value(font.bold);
    }
    if (name == "italic") {
        return Value(font.italic);
    }
    if (name == "underline") {
        // A stored 0 is reported as -4142; other values are reported as stored.
        return Value(font.underline == 0 ? -4142 : font.underline);
    }
    if (name == "colorindex") {
        // A stored index of 0 is reported as -4105.
        return Value(font.colorIndex == 0 ? -4105 : font.colorIndex);
    }
    if (name == "color") {
        // Color comes from the palette while an index is set, and otherwise from the stored rgb.
        // An index above 16 reads 0 through paletteBgr.
        return Value(
            static_cast<double>(font.colorIndex != 0 ? paletteBgr(font.colorIndex) : font.rgb));
    }
    unknown(name);
}

void FontObject::set(const std::string& name, const Args&, const Value& value) {
    if (name == "name") {
        // Surrounding spaces are trimmed before the empty check, so "  " is refused.
        const std::string fontName(rt::trim(value.toText()));
        if (fontName.empty()) {
            throw AutomationError("A font name is required");
        }
        range_->forEachStyle([&](CellStyle& style) { style.font.name = fontName; });
    } else if (name == "size") {
        const double size = value.toNumber();
        if (size < 1 || size > 409) {
            throw AutomationError("A font size lies between 1 and 409");
        }
        range_->forEachStyle([&](CellStyle& style) { style.font.size = size; });
    } else if (name == "bold") {
        const bool bold = value.toBool();
        range_->forEachStyle([&](CellStyle& style) { style.font.bold = bold; });
    } else if (name == "italic") {
        const bool italic = value.toBool();
        range_->forEachStyle([&](CellStyle& style) { style.font.italic = italic; });
    } else if (name == "underline") {
        const int underline = normalUnderline(value.toInteger());
        range_->forEachStyle([&](CellStyle& style) { style.font.underline = underline; });
    } else if (name == "colorindex") {
        long long index = value.toInteger();
        // -4105 and -4142 are both stored as index 0, the same value the getter reports as -4105.
        if (index == -4105 || index == -4142) {
            index = 0;
        }
        if (index < 0 || index > 56) {
            throw AutomationError("A colour index lies between 1 and 56");
        }
        // Setting an index clears rgb, and setting Color clears the index, so at most one of the
        // two is in effect.
        range_->forEachStyle([&](CellStyle& style) {
            style.font.colorIndex = static_cast<int>(index);
            style.font.rgb = 0;
        });
    } else if (name == "color") {
        // Only the low 24 bits are kept. The value is stored as given, with no byte reordering.
        const auto rgb = static_cast<std::uint32_t>(value.toInteger() & 0xFFFFFF);
        range_->forEachStyle([&](CellStyle& style) {
            style.font.rgb = rgb;
            style.font.colorIndex = 0;
        });
    } else {
        unknown(name);
    }
}

// Page setup of one sheet. Reads and writes go straight to sheet_->pageSetup, and every accepted
// write marks the workbook changed.
class PageSetupObject : public Dispatch {
public:
    PageSetupObject(WorkbookPtr workbook, SheetPtr sheet)
        : workbook_(std::move(workbook)), sheet_(std::move(sheet)) {}
    std::string_view typeName() const override { return "PageSetup"; }

    Value get(const std::string& name, const Args&) override {
        const SheetPageSetup& page = sheet_->pageSetup;
        if (name == "papersize") {
            return Value(page.paperSize);
        }
        if (name == "orientation") {
            return Value(page.orientation);
        }
        // pageMargin gives a pointer to the margin named, or null when the name is not a margin.
        if (const double* margin = pageMargin(page, name)) {
            return Value(*margin);
        }
        if (std::string* text = textOf(name)) {
            return Value(*text);
        }
        unknown(name);
    }

    void set(const std::string& name, const Args&, const Value& value) override {
        SheetPageSetup& page = sheet_->pageSetup;
        if (name == "papersize") {
            const long long size = value.toInteger();
            // Each value is checked before it is stored, so a refused value leaves the setup as it
            // was.
            if (size < 1 || size > 255) {
                throw AutomationError("Unknown paper size " + std::to_string(size));
            }
            page.paperSize = static_cast<int>(size);
        } else if (name == "orientation") {
            const long long orientation = value.toInteger();
            if (orientation != 1 && orientation != 2) {
                throw AutomationError("The orientation is 1 (portrait) or 2 (landscape)");
            }
            page.orientation = static_cast<int>(orientation);
        } else if (double* margin = pageMargin(page, name)) {
            const double points = value.toNumber();
            if (points < 0 || points > 1000) {
                throw AutomationError("A margin lies between 0 and 1000 points");
            }
            *margin = points;
        } else if (std::string* text = textOf(name)) {
            *text = value.toText();
        } else {
            unknown(name);
        }
        workbook_->changed = true;
    }

private:
    WorkbookPtr workbook_;
    SheetPtr sheet_;

    // Maps each header and footer name to its field. Unknown names give null, so get and set fall
    // through to unknown.
    std::string* textOf(const std::string& name) {
        SheetPageSetup& page = sheet_->pageSetup;
        if (name == "leftheader") {
            return &page.leftHeader;
        }
        if (name == "centerheader") {
            return &page.centerHeader;
        }
        if (name == "rightheader") {
            return &page.rightHeader;
        }
        if (name == "leftfooter") {
            return &page.leftFooter;
        }
        if (name == "centerfooter") {
            return &page.centerFooter;
        }
        if (name == "rightfooter") {
            return &page.rightFooter;
        }
        return nullptr;
    }
};

// One sheet of a workbook, found again by pointer on each use. Operations on a sheet deleted since
// then throw through position().
class SheetObject : public Dispatch {
public:
    SheetObject(StatePtr state, WorkbookPtr workbook, SheetPtr sheet)
        : state_(std::move(state)), workbook_(std::move(workbook)), sheet_(std::move(sheet)) {}
    std::string_view typeName() const override { return "Worksheet"; }

    Value get(const std::string& name, const Args& args) override {
        if (name == "name") {
            return Value(sheet_->name);
        }
        if (name == "index") {
            // The 1-based Index comes from the sheet's current place, so it follows inserts and
            // deletes.
            return Value(static_cast<long long>(position()) + 1);
        }
        // Select and Activate only make the workbook and this sheet active. The selection is left
        // as it was.
        if (name == "select" || name == "activate") {
            state_->activate(workbook_);
            workbook_->activeSheet = position();
            return Value(true);
        }
        if (name == "cells") {
            // Cells without arguments is the whole sheet; with arguments it is one absolute cell.
            return args.empty() ? range(wholeSheet()) : range(cellFromArgs(args, name));
        }
        if (name == "range") {
            return range(rectFromArgs(args, name));
        }
        if (name == "columns") {
            return hasArg(args, 0) ? range(wholeLinesFromArg(args[0], Lines::columns), 1)
                                   : range(wholeSheet(), 1);
        }
        if (name == "rows") {
            return hasArg(args, 0) ? range(wholeLinesFromArg(args[0], Lines::rows), 2)
                                   : range(wholeSheet(), 2);
        }
        if (name == "usedrange") {
            // The used range comes from sheet_->usedRange at the time of the call.
            return range(sheet_->usedRange());
        }
        if (name == "pagesetup") {
            return Value(DispatchPtr(std::make_shared<PageSetupObject>(workbook_, sheet_)));
        }
        if (name == "paste") {
            // Without a destination, the paste goes to the sheet's current selection.
            DispatchPtr destination = hasArg(args, 0)
                                          ? args[0].toObject()
                                          : makeRange(state_, workbook_, sheet_, sheet_->selection);
            return destination->get("paste", {});
        }
        if (name == "delete") {
            // The last sheet cannot be deleted.
            if (workbook_->sheets.size() < 2) {
                throw AutomationError("A workbook keeps at least one sheet");
            }
            const std::size_t index = position();
            workbook_->sheets.erase(workbook_->sheets.begin() + static_cast<std::ptrdiff_t>(index));
            // The active index is clamped to the new last sheet. For example, with three sheets
            // and index 2 active, any delete leaves index min(2,1) = 1.
            workbook_->activeSheet = std::min(workbook_->activeSheet, workbook_->sheets.size() - 1);
            workbook_->changed = true;
            return Value(true);
        }
        if (name == "printout" || name == "chartobjects") {
            notSupported(name);
        }
        unknown(name);
    }

    void set(const std::string& name, const Args&, const Value& value) override {
        if (name != "name") {
            unknown(name);
        }
        // The name is cut to 31 bytes before it is checked, so the error message shows the cut
        // name.
        const std::string newName = value.toText().substr(0, 31);
        if (newName.empty() || newName.find_first_of("[]:*?/\\") != std::string::npos) {
            throw AutomationError("The sheet name \"" + newName + "\" is not allowed");
        }
        for (const auto& other : workbook_->sheets) {
            // Names are compared ignoring case, and this sheet's own name is skipped, so renaming
            // "Plan" to "PLAN" is allowed.
            if (other != sheet_ && rt::equalsNoCase(other->name, newName)) {
                throw AutomationError("A sheet named \"" + newName + "\" exists already");
            }
        }
        sheet_->name = newName;
        workbook_->changed = true;
    }

private:
    StatePtr state_;
    WorkbookPtr workbook_;
    SheetPtr sheet_;

    std::size_t position() const {
        const auto found = std::find(workbook_->sheets.begin(), workbook_->sheets.end(), sheet_);
        if (found == workbook_->sheets.end()) {
            throw AutomationError("The sheet no longer exists");
        }
        return static_cast<std::size_t>(found - workbook_->sheets.begin());
    }

    Value range(CellRect rect, int view = 0) const {
        return Value(makeRange(state_, workbook_, sheet_, rect, view));
    }
};

Value RangeObject::sheetObject() const {
    return Value(DispatchPtr(std::make_shared<SheetObject>(state_, workbook_, sheet_)));
}

// Looks up a sheet by name or number through itemByNameOrNumber and wraps it in a SheetObject.
DispatchPtr sheetOf(const StatePtr& state, const WorkbookPtr& workbook, const Value& which) {
    return std::make_shared<SheetObject>(state, workbook,
                                         itemByNameOrNumber(workbook->sheets, which, "sheet"));
}

// Collection of a workbook's sheets: Count, Item and Add. Select is accepted and does nothing.
class SheetsObject : public Dispatch {
public:
    SheetsObject(StatePtr state, WorkbookPtr workbook)
        : state_(std::move(state)), workbook_(std::move(workbook)) {}
    std::string_view typeName() const override { return "Sheets"; }

    Value get(const std::string& name, const Args& args) override {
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
            // Before inserts at that sheet's index. After inserts one past it. Without either, the
            // active sheet's index is used.
            if (hasArg(args, 0)) {
                position = indexOf(args[0]);
            } else if (hasArg(args, 1)) {
                position = indexOf(args[1]) + 1;
            }
            const long long count = integerArg(args, 2, 1);
            if (count < 1 || count > 255) {
                throw AutomationError("Sheets are added 1 to 255 at a time");
            }
            // Each new sheet is added at the same position, and that position then becomes the
            // active sheet and the one returned.
            for (long long i = 0; i < count; ++i) {
                workbook_->addSheet(position);
            }
            workbook_->activeSheet = position;
            workbook_->changed = true;
            return Value(DispatchPtr(
                std::make_shared<SheetObject>(state_, workbook_, workbook_->sheets[position])));
        }
        if (name == "select") {
            return Value(true);
        }
        unknown(name);
    }

private:
    StatePtr state_;
    WorkbookPtr workbook_;

    // Turns the 1-based Index of a SheetObject argument into a 0-based position.
    std::size_t indexOf(const Value& value) const {
        auto sheet = std::dynamic_pointer_cast<SheetObject>(value.toObject());
        const Value index = sheet->get("index", {});
        return static_cast<std::size_t>(index.toInteger() - 1);
    }
};

// One open workbook. File properties from documentFileProperty are checked before any member name
// below.
class WorkbookObject : public Dispatch {
public:
    WorkbookObject(StatePtr state, WorkbookPtr workbook)
        : state_(std::move(state)), workbook_(std::move(workbook)) {}
    std::string_view typeName() const override { return "Workbook"; }

    Value get(const std::string& name, const Args& args) override {
        if (auto property = documentFileProperty(*workbook_, name)) {
            return *property;
        }
        if (name == "sheets" || name == "worksheets") {
            if (hasArg(args, 0)) {
                return Value(sheetOf(state_, workbook_, args[0]));
            }
            return Value(DispatchPtr(std::make_shared<SheetsObject>(state_, workbook_)));
        }
        // The active sheet is taken from workbook_->active() at the time of the call.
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
            // A workbook that was never saved or opened from a file has no path, and Save refuses
            // it.
            if (workbook_->path.empty()) {
                throw AutomationError("The workbook \"" + workbook_->name +
                                      "\" has no file yet; save it with SaveAs");
            }
            writeXlsx(*workbook_, workbook_->path);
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

    // Saved is the inverse of the changed flag. Saved = True makes a later Close(True) skip
    // writing.
    void set(const std::string& name, const Args&, const Value& value) override {
        if (name != "saved") {
            unknown(name);
        }
        workbook_->changed = !value.toBool();
    }

    // Close(SaveChanges, Filename).
    void close(const Args& args) {
        // An unchanged workbook, or a call without SaveChanges, is closed without writing. A
        // Filename argument saves through saveAs, password checks included.
        if (boolArg(args, 0, false) && workbook_->changed) {
            if (hasArg(args, 1)) {
                saveAs({args[1]});
            } else if (!workbook_->path.empty()) {
                writeXlsx(*workbook_, workbook_->path);
            } else {
                throw AutomationError("The workbook \"" + workbook_->name + "\" has no file yet");
            }
        }
        // The workbook is handed to the state to close even when nothing was written.
        state_->close(workbook_);
    }

private:
    StatePtr state_;
    WorkbookPtr workbook_;

    // SaveAs(Filename, FileFormat, Password, WriteResPassword, ReadOnlyRecommended, ...).
    void saveAs(const Args& args) {
        requireArg(args, 0, "SaveAs");
        // Password (argument 2) and WriteResPassword (argument 3) given as non-empty text are
        // refused before anything is written.
        for (const std::size_t index : {std::size_t{2}, std::size_t{3}}) {
            if (hasArg(args, index) && args[index].isText() && !args[index].toText().empty()) {
                throw AutomationError("Saving a workbook with a password is not supported");
            }
        }
        const std::filesystem::path file = documentPath(args[0].toText());
        // The file is written first; the path, name and changed flag change only after writeXlsx
        // returns.
        writeXlsx(*workbook_, file);
        workbook_->path = file;
        workbook_->name = documentName(file);
        workbook_->changed = false;
        // The workbook is removed from state_->shown after the save.
        state_->shown.erase(workbook_.get());
    }
};

// Collection of all open workbooks. Each member first calls requireRunning on the state.
class WorkbooksObject : public Dispatch {
public:
    explicit WorkbooksObject(StatePtr state) : state_(std::move(state)) {}
    std::string_view typeName() const override { return "Workbooks"; }

    Value get(const std::string& name, const Args& args) override {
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
            // A template path reads that file. Its stem plus a running number becomes the name,
            // and the path is cleared so that Save asks for SaveAs.
            if (hasArg(args, 0) && args[0].isText()) {
                *workbook = readWorkbook(documentPath(args[0].toText()));
                workbook->name = rt::utf8ToCp1250(workbook->path.stem().string()) +
                                 std::to_string(state_->nextBookNumber++);
                workbook->path.clear();
            } else {
                // A workbook with no template gets the fixed prefix plus the running number, and
                // one sheet. Both branches advance the same counter.
                workbook->name = "Knjiga" + std::to_string(state_->nextBookNumber++);
                workbook->addSheet(0);
            }
            workbook->changed = false;
            state_->workbooks.push_back(workbook);
            state_->activate(workbook);
            return Value(DispatchPtr(std::make_shared<WorkbookObject>(state_, workbook)));
        }
        if (name == "open") {
            requireArg(args, 0, name);
            // A password in argument 4 or 5 goes to notSupported before the file is touched.
            for (const std::size_t index : {std::size_t{4}, std::size_t{5}}) {
                if (hasArg(args, index) && !args[index].toText().empty()) {
                    notSupported("opening a workbook with a password");
                }
            }
            const std::filesystem::path file = documentPath(args[0].toText());
            // A file already open is activated and returned again instead of being read a second
            // time.
            if (const WorkbookPtr open = openFromFile(state_->workbooks, file)) {
                state_->activate(open);
                return Value(DispatchPtr(std::make_shared<WorkbookObject>(state_, open)));
            }
            auto workbook = std::make_shared<Workbook>(readWorkbook(file));
            workbook->changed = false;
            state_->workbooks.push_back(workbook);
            state_->activate(workbook);
            return Value(DispatchPtr(std::make_shared<WorkbookObject>(state_, workbook)));
        }
        if (name == "close") {
            // The loop expects state_->close to remove the workbook it is given.
            while (!state_->workbooks.empty()) {
                state_->close(state_->workbooks.back());
            }
            return Value(true);
        }
        unknown(name);
    }

private:
    StatePtr state_;

    // Finds a workbook by name or number through itemByNameOrNumber.
    DispatchPtr item(const Value& which) const {
        return std::make_shared<WorkbookObject>(
            state_, itemByNameOrNumber(state_->workbooks, which, "workbook"));
    }
};

// Window of the active workbook: Close, Activate and WindowState.
class WindowObject : public Dispatch {
public:
    explicit WindowObject(StatePtr state) : state_(std::move(state)) {}
    std::string_view typeName() const override { return "Window"; }

    Value get(const std::string& name, const Args& args) override {
        if (name == "close") {
            // Closing the window closes the active workbook, with the same SaveChanges and
            // Filename arguments as Workbook.Close.
            WorkbookObject(state_, state_->requireWorkbook()).close(args);
            return Value(true);
        }
        if (name == "activate") {
            return Value(true);
        }
        if (name == "windowstate") {
            return Value(state_->windowState);
        }
        unknown(name);
    }

    void set(const std::string& name, const Args&, const Value& value) override {
        if (name != "windowstate") {
            unknown(name);
        }
        // The value is stored as given; no check is made here.
        state_->windowState = static_cast<int>(value.toInteger());
    }

private:
    StatePtr state_;
};

// Root object. Members not recognised by ApplicationObject reach getMember and setMember here.
class SpreadsheetApplication : public ApplicationObject {
public:
    explicit SpreadsheetApplication(StatePtr state)
        : ApplicationObject(state, "Microsoft Excel"), state_(std::move(state)) {}

protected:
    Value getMember(const std::string& name, const Args& args) override {
        if (name == "workbooks") {
            auto workbooks = std::make_shared<WorkbooksObject>(state_);
            // Workbooks(x) is the same as Workbooks.Item(x).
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
            if (hasArg(args, 0)) {
                return Value(sheetOf(state_, workbook, args[0]));
            }
            return Value(DispatchPtr(std::make_shared<SheetsObject>(state_, workbook)));
        }
        if (name == "cells" || name == "range" || name == "columns" || name == "rows") {
            // Cells, Range, Columns and Rows on the application act on the active sheet of the
            // active workbook.
            return activeSheet()->get(name, args);
        }
        if (name == "selection") {
            const WorkbookPtr workbook = state_->requireWorkbook();
            const SheetPtr sheet = workbook->active();
            // Selection is always a range built from the active sheet's stored selection.
            return Value(makeRange(state_, workbook, sheet, sheet->selection));
        }
        if (name == "activecell") {
            const WorkbookPtr workbook = state_->requireWorkbook();
            const SheetPtr sheet = workbook->active();
            return Value(makeRange(
                state_, workbook, sheet,
                {sheet->activeRow, sheet->activeColumn, sheet->activeRow, sheet->activeColumn}));
        }
        if (name == "activewindow") {
            return Value(DispatchPtr(std::make_shared<WindowObject>(state_)));
        }
        if (name == "goto") {
            requireArg(args, 0, name);
            // A text argument is read as an address on the active sheet. Either way the target is
            // selected.
            DispatchPtr target = args[0].isObject()
                                     ? args[0].toObject()
                                     : activeSheet()->get("range", {args[0]}).toObject();
            return target->get("select", {});
        }
        if (name == "centimeterstopoints") {
            // A centimetre is 72 / 2.54 points, so 2.54 gives 72.
            return Value(numberArg(args, 0, 0) * 72.0 / 2.54);
        }
        if (name == "inchestopoints") {
            return Value(numberArg(args, 0, 0) * 72.0);
        }
        if (name == "international") {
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
            // An assignment such as Range("A1") = 5 sets Value on the range of the active sheet.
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

    // Drops every workbook without saving and clears the active one.
    void closeAll() override {
        state_->workbooks.clear();
        state_->activeWorkbook.reset();
    }

private:
    StatePtr state_;

    // Requires an active workbook and wraps its active sheet.
    DispatchPtr activeSheet() const {
        const WorkbookPtr workbook = state_->requireWorkbook();
        return std::make_shared<SheetObject>(state_, workbook, workbook->active());
    }

    // Fixed regional settings. Any other setting goes to notSupported.
    Value international(long long setting) {
        switch (setting) {
        case 1: // xlCountryCode
        case 2: // xlCountrySetting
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

// Builds the application object over a state shared with the objects it creates.
DispatchPtr makeSpreadsheetApplication(std::shared_ptr<SpreadsheetState> state) {
    return std::make_shared<SpreadsheetApplication>(std::move(state));
}

} // namespace rt::automation
