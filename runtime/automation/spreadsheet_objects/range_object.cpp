/*
 * Implements the Range automation object: a rectangle of one worksheet, shared handles to the
 * application state and the workbook, and a view number. Columns sets the view to 1, Rows sets it
 * to 2, and autoFit reads it. Reads and calls go through a static table of lambdas keyed by name.
 * Writes go through set, which tries cell entries, merging, styles and sizes in turn. Most
 * operations edit the sheet's cell map, keyed by (row, column), and then call touch. Copy and cut
 * store a clip in the shared SpreadsheetState, which a later paste on any range reads, so a copy
 * must come before its paste.
 */
#include "runtime/automation/spreadsheet_objects/range_object.h"

#include "runtime/automation/spreadsheet_objects/cell_entry.h"
#include "runtime/automation/spreadsheet_objects/font_object.h"
#include "runtime/automation/spreadsheet_objects/range_arguments.h"
#include "runtime/automation/spreadsheet_objects/sheet_object.h"
#include "runtime/core/croatian_case.h"
#include "runtime/core/text.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace rt::automation::spreadsheet {

// What a range answers to each name it is read or called by; several names may share one
// answer. `unknown` names anything missing here.
const RangeObject::Readers& RangeObject::readers() {
    using Call = RangeObject::Call;
    // Built once, on first use, as a function-local static and then shared by every range. Each
    // lambda gets the range, the name it was reached by and the call's arguments.
    static const Readers table = makeReaders({
        {{"value", "value2"},
         [](Call c) {
             // A block of cells reads as the array of their values, one cell as its value.
             const CellRect& rect = c.range.rect_;
             // A range taller or wider than one cell reads as an array of values. A single cell
             // reads through its top-left cell, which cellValue treats as empty when it is absent.
             if (rect.rows() > 1 || rect.columns() > 1) {
                 return cellValues(*c.range.sheet_, rect);
             }
             return cellValue(c.range.topLeft());
         }},
        {{"text"}, [](Call c) { return Value(cellShownText(c.range.topLeft())); }},
        {{"formula", "formular1c1", "formulalocal"},
         [](Call c) { return Value(cellFormulaText(c.range.topLeft())); }},
        {{"select"},
         [](Call c) {
             c.range.select();
             return Value(true);
         }},
        {{"activate"},
         [](Call c) {
             c.range.activate();
             return Value(true);
         }},
        {{"font"},
         [](Call c) { return Value(DispatchPtr(std::make_shared<FontObject>(c.range.self()))); }},
        {{"numberformat"}, [](Call c) { return Value(c.range.style().numberFormat); }},
        {{"horizontalalignment"}, [](Call c) { return Value(c.range.style().horizontal); }},
        {{"verticalalignment"}, [](Call c) { return Value(c.range.style().vertical); }},
        {{"wraptext"}, [](Call c) { return Value(c.range.style().wrap != 0); }},
        {{"columnwidth"},
         [](Call c) { return Value(c.range.sheet_->columnWidth(c.range.rect_.left)); }},
        {{"rowheight"}, [](Call c) { return Value(c.range.sheet_->rowHeight(c.range.rect_.top)); }},
        {{"mergecells"}, [](Call c) { return Value(c.range.isMerged()); }},
        {{"columns"},
         [](Call c) {
             const CellRect& rect = c.range.rect_;
             if (hasArg(c.args, 0)) {
                 // Columns(n) counts from the range's left column: for C2:E4, Columns(2) is D2:D4.
                 // The view 1 marks the result as columns for autoFit.
                 const int column = rect.left + static_cast<int>(c.args[0].toInteger()) - 1;
                 return c.range.range({rect.top, column, rect.bottom, column}, 1);
             }
             return c.range.range(rect, 1);
         }},
        {{"rows"},
         [](Call c) {
             const CellRect& rect = c.range.rect_;
             if (hasArg(c.args, 0)) {
                 // Rows(n) counts from the top row in the same way and marks the result with view
                 // 2.
                 const int row = rect.top + static_cast<int>(c.args[0].toInteger()) - 1;
                 return c.range.range({row, rect.left, row, rect.right}, 2);
             }
             return c.range.range(rect, 2);
         }},
        {{"entirecolumn"},
         [](Call c) {
             const CellRect& rect = c.range.rect_;
             // Spans every row of the range's columns, so autoFit and insert treat the result as
             // whole columns.
             return c.range.range({1, rect.left, maxSheetRows, rect.right}, 1);
         }},
        {{"entirerow"},
         [](Call c) {
             const CellRect& rect = c.range.rect_;
             return c.range.range({rect.top, 1, rect.bottom, maxSheetColumns}, 2);
         }},
        {{"cells", "item"},
         [](Call c) {
             // Without arguments, the same rectangle comes back with view 0, which drops any
             // column or row view.
             if (c.args.empty()) {
                 return c.range.range(c.range.rect_, 0);
             }
             const CellRect cell = cellFromArgs(c.args, c.name);
             // Cells(row, column) counts from the top-left cell and always gives one cell: for
             // B2:D4, Cells(2, 3) becomes offset(1, 2), which is D3. The cell may lie outside the
             // rectangle.
             return c.range.offset(cell.top - 1, cell.left - 1, true);
         }},
        {{"offset"},
         [](Call c) {
             // Missing arguments default to 0, and the result keeps the range's size.
             return c.range.offset(static_cast<int>(integerArg(c.args, 0, 0)),
                                   static_cast<int>(integerArg(c.args, 1, 0)), false);
         }},
        {{"autofit"},
         [](Call c) {
             c.range.autoFit();
             return Value(true);
         }},
        {{"insert"},
         [](Call c) {
             c.range.insert(integerArg(c.args, 0, 0));
             return Value(true);
         }},
        {{"clear", "clearcontents"},
         [](Call c) {
             // Clear also drops styles; ClearContents keeps the cells that carry a style.
             c.range.clear(c.name == "clear");
             return Value(true);
         }},
        {{"merge"},
         [](Call c) {
             c.range.setMerged(true);
             return Value(true);
         }},
        {{"unmerge"},
         [](Call c) {
             c.range.setMerged(false);
             return Value(true);
         }},
        {{"autofilter"},
         [](Call c) {
             c.range.toggleAutoFilter();
             return Value(true);
         }},
        {{"copy", "cut"},
         [](Call c) {
             // A destination, when given, is pasted at once. For a cut, that also empties the
             // source and uses up the clip.
             c.range.copy(c.name == "cut");
             if (hasArg(c.args, 0)) {
                 c.range.pasteTo(c.args[0].toObject());
             }
             return Value(true);
         }},
        {{"paste"},
         [](Call c) {
             c.range.pasteHere();
             return Value(true);
         }},
        {{"replace"}, [](Call c) { return Value(c.range.replace(c.args)); }},
        {{"count"},
         [](Call c) {
             const CellRect& rect = c.range.rect_;
             // The count is multiplied as a double, so the product of two large counts cannot
             // overflow an int.
             return Value(static_cast<double>(rect.rows()) * rect.columns());
         }},
        {{"row"}, [](Call c) { return Value(c.range.rect_.top); }},
        {{"column"}, [](Call c) { return Value(c.range.rect_.left); }},
        {{"address"}, [](Call c) { return Value(c.range.absoluteAddress()); }},
        {{"worksheet", "parent"}, [](Call c) { return c.range.sheetObject(); }},
        {{"autoformat", "printout", "pastespecial"},
         [](Call c) -> Value { c.range.notSupported(c.name); }},
    });
    return table;
}

// Registers every name of every property. emplace keeps the first lambda when a name appears
// twice.
RangeObject::Readers RangeObject::makeReaders(std::initializer_list<Property> properties) {
    Readers readers;
    for (const Property& property : properties) {
        for (const std::string_view name : property.names) {
            readers.emplace(name, property.read);
        }
    }
    return readers;
}

// The table's keys are lowercase, so the lookup matches a name only in its lowercase form.
Value RangeObject::get(const std::string& name, const Args& args) {
    const Readers& table = readers();
    const auto found = table.find(name);
    if (found == table.end()) {
        unknown(name);
    }
    // The Call bundles this range, the name and the arguments for the lambda.
    return found->second({*this, name, args});
}

namespace {

// The names by which a range's cells are written: each takes the value as typed.
bool writesEntries(const std::string& name) {
    return name == "value" || name == "value2" || name == "formula" || name == "formular1c1" ||
           name == "formulalocal";
}

} // namespace

void RangeObject::set(const std::string& name, const Args&, const Value& value) {
    if (writesEntries(name)) {
        // Each cell of the rectangle takes the same value through enterValue, as if typed.
        forEachCell([&](Cell& cell) { enterValue(cell, value); });
        if (value.isText() && value.toText().empty()) {
            // After empty text is written, the cells of the rectangle that are now empty and keep
            // the default style are removed from the map.
            dropEmptyCells();
        }
    } else if (name == "mergecells") {
        setMerged(value.toBool());
    } else if (!setStyle(name, value) && !setSize(name, value)) {
        unknown(name);
    }
    // Reached after any write that did not throw.
    touch();
}

// Writes one style field across the range through forEachStyle. The values are stored as given,
// with no range checks.
bool RangeObject::setStyle(const std::string& name, const Value& value) {
    if (name == "numberformat") {
        const std::string format = value.toText();
        forEachStyle([&](CellStyle& style) { style.numberFormat = format; });
    } else if (name == "horizontalalignment") {
        const int alignment = static_cast<int>(value.toInteger());
        forEachStyle([&](CellStyle& style) { style.horizontal = alignment; });
    } else if (name == "verticalalignment") {
        const int alignment = static_cast<int>(value.toInteger());
        forEachStyle([&](CellStyle& style) { style.vertical = alignment; });
    } else if (name == "wraptext") {
        // Stored as 1 or 0, which the wraptext reader turns back into a bool.
        const int wrap = value.toBool() ? 1 : 0;
        forEachStyle([&](CellStyle& style) { style.wrap = wrap; });
    } else {
        return false;
    }
    return true;
}

bool RangeObject::setSize(const std::string& name, const Value& value) {
    if (name == "columnwidth") {
        const double width = value.toNumber();
        if (width < 0 || width > 255) {
            throw AutomationError("A column width lies between 0 and 255");
        }
        // Each column of the range gets its own entry in columnWidths.
        for (int column = rect_.left; column <= rect_.right; ++column) {
            sheet_->columnWidths[column] = width;
        }
    } else if (name == "rowheight") {
        const double height = value.toNumber();
        if (height < 0 || height > 409) {
            throw AutomationError("A row height lies between 0 and 409");
        }
        // Heights are written one row at a time, for at most maxCellsAtOnce rows counted from the
        // top.
        for (int row = rect_.top; row <= rect_.bottom && row - rect_.top < maxCellsAtOnce; ++row) {
            sheet_->rowHeights[row] = height;
        }
    } else {
        return false;
    }
    return true;
}

// shared_from_this needs this object to be owned by a shared_ptr, which makeRange provides. A
// FontObject keeps the range alive through the pointer returned here.
std::shared_ptr<RangeObject> RangeObject::self() {
    return std::static_pointer_cast<RangeObject>(shared_from_this());
}

// The new range shares this range's state, workbook and sheet handles.
Value RangeObject::range(CellRect rect, int view) const {
    return Value(makeRange(state_, workbook_, sheet_, rect, view));
}

void RangeObject::dropEmptyCells() {
    // Keys are (row, column) pairs.
    std::erase_if(sheet_->cells, [&](const auto& entry) {
        return rect_.contains(entry.first.first, entry.first.second) &&
               entry.second.kind == CellKind::empty && entry.second.style == CellStyle{};
    });
}

// Shifts both corners by the given rows and columns, or only the top-left corner when singleCell
// is set. B2:C3 shifted by (1, 1) gives C3:D4, or C3 alone as a single cell. Top and left are
// checked against 1, and bottom and right against the sheet's limits.
Value RangeObject::offset(int rows, int columns, bool singleCell) const {
    const int top = rect_.top + rows;
    const int left = rect_.left + columns;
    const int bottom = singleCell ? top : rect_.bottom + rows;
    const int right = singleCell ? left : rect_.right + columns;
    if (top < 1 || left < 1 || bottom > maxSheetRows || right > maxSheetColumns) {
        throw AutomationError("The offset lies outside the sheet");
    }
    return range({top, left, bottom, right}, 0);
}

// Makes the range's workbook the active one, then finds the range's sheet by pointer. The range
// still holds a sheet that was removed from the workbook, so the sheet is looked up rather than
// assumed to be there.
void RangeObject::activateSheet() {
    state_->activate(workbook_);
    const auto position = std::find(workbook_->sheets.begin(), workbook_->sheets.end(), sheet_);
    if (position == workbook_->sheets.end()) {
        throw AutomationError("The sheet of this range no longer exists");
    }
    workbook_->activeSheet = static_cast<std::size_t>(position - workbook_->sheets.begin());
}

// Selects exactly this rectangle and puts the active cell on its top-left.
void RangeObject::select() {
    activateSheet();
    sheet_->selection = rect_;
    sheet_->activeRow = rect_.top;
    sheet_->activeColumn = rect_.left;
}

// Keeps the current selection when it already holds the range's top-left cell and only moves the
// active cell there; otherwise it selects the range.
void RangeObject::activate() {
    activateSheet();
    if (sheet_->selection.contains(rect_.top, rect_.left)) {
        sheet_->activeRow = rect_.top;
        sheet_->activeColumn = rect_.left;
    } else {
        select();
    }
}

// Only an exact match counts: a cell inside a larger merged area reads false.
bool RangeObject::isMerged() const {
    return std::any_of(sheet_->merged.begin(), sheet_->merged.end(),
                       [&](const CellRect& merged) { return merged == rect_; });
}

void RangeObject::setMerged(bool merge) {
    // Two rectangles are apart when one lies wholly above, below, left or right of the other; an
    // overlap is the negation of that.
    auto overlaps = [&](const CellRect& other) {
        return !(other.bottom < rect_.top || other.top > rect_.bottom || other.right < rect_.left ||
                 other.left > rect_.right);
    };
    // Every merged area that touches the range is removed, whether merging or unmerging, so a new
    // area never overlaps an old one.
    std::erase_if(sheet_->merged, overlaps);
    // A single cell is never stored as merged.
    if (merge && (rect_.rows() > 1 || rect_.columns() > 1)) {
        sheet_->merged.push_back(rect_);
    }
    touch();
}

void RangeObject::toggleAutoFilter() {
    // A second call removes the filter, whatever range it is made on.
    if (sheet_->autoFilter) {
        sheet_->autoFilter.reset();
    } else {
        // A single cell filters the whole used range. Whole rows or columns are clipped to the
        // used range: columns A:C with a used range of A1:E10 give A1:C10. Any other rectangle is
        // taken as it is.
        CellRect area = rect_;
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

void RangeObject::autoFit() {
    // A Columns or Rows view decides the direction; a plain range must span whole columns or whole
    // rows.
    const bool columns = view_ == 1 || (view_ == 0 && rect_.wholeColumns());
    const bool rows = view_ == 2 || (view_ == 0 && rect_.wholeRows());
    if (columns) {
        for (int column = rect_.left; column <= rect_.right; ++column) {
            double widest = 0;
            // Every cell of the sheet is scanned once for each column.
            for (const auto& [where, cell] : sheet_->cells) {
                if (where.second == column && rect_.contains(where.first, column)) {
                    // Estimates the width as the number of characters shown, times the font size
                    // over 11, plus 1, rounded up and capped at 255. Ten characters at size 11
                    // give 11; at size 22 they give 21.
                    const double scale = cell.style.font.size / 11.0;
                    widest =
                        std::max(widest, static_cast<double>(cellShownText(&cell).size()) * scale);
                }
            }
            if (widest > 0) {
                sheet_->columnWidths[column] = std::min(255.0, std::ceil(widest + 1));
            } else {
                // A column with no content loses its set width.
                sheet_->columnWidths.erase(column);
            }
        }
    } else if (rows) {
        // Rows are not measured; their set heights are removed. The test uses the range's left
        // column, which lies inside the rectangle, so only the row decides.
        for (auto it = sheet_->rowHeights.begin(); it != sheet_->rowHeights.end();) {
            it = rect_.contains(it->first, rect_.left) ? sheet_->rowHeights.erase(it)
                                                       : std::next(it);
        }
    } else {
        throw AutomationError("AutoFit works on whole rows or columns");
    }
    touch();
}

// Whole rows or whole columns insert lines. Any other range moves cells down unless shift is
// -4161, so the default of 0 moves them down.
void RangeObject::insert(long long shift) {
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

void RangeObject::shiftCells(bool down) {
    // Builds a new map instead of changing keys in place, because a moved key could collide with
    // one that has not been visited yet.
    std::map<std::pair<int, int>, Cell> moved;
    for (auto& [where, cell] : sheet_->cells) {
        auto [row, column] = where;
        // Moving down shifts cells in the range's columns, at or below its top, by its row count:
        // inserting at B2:C3 moves B5 to B7. Moving right shifts cells in the range's rows, at or
        // right of its left edge, by its column count.
        if (down && column >= rect_.left && column <= rect_.right && row >= rect_.top) {
            row += rect_.rows();
        } else if (!down && row >= rect_.top && row <= rect_.bottom && column >= rect_.left) {
            column += rect_.columns();
        }
        // Cells pushed past the sheet's last row or column are dropped.
        if (row <= maxSheetRows && column <= maxSheetColumns) {
            moved.emplace(std::pair{row, column}, std::move(cell));
        }
    }
    sheet_->cells = std::move(moved);
}

void RangeObject::clear(bool formatsToo) {
    for (auto it = sheet_->cells.begin(); it != sheet_->cells.end();) {
        Cell& cell = it->second;
        if (!rect_.contains(it->first.first, it->first.second)) {
            ++it;
            continue;
        }
        // Contents are emptied in place. The cell stays only when formats are being kept and it
        // carries a non-default style.
        cell.kind = CellKind::empty;
        cell.text.clear();
        const bool drop = formatsToo || cell.style == CellStyle{};
        it = drop ? sheet_->cells.erase(it) : std::next(it);
    }
    touch();
}

void RangeObject::copy(bool cut) {
    SpreadsheetState::Clip clip;
    const CellRect used = sheet_->usedRange();
    // The clip's size stops at the used range: for A1:C100 with a used bottom row of 10, rows is
    // 10. When the used range ends above the range, one row is kept: A20:A30 with a used bottom
    // row of 10 gives 1.
    clip.rows = std::min(rect_.bottom, std::max(used.bottom, rect_.top)) - rect_.top + 1;
    clip.columns = std::min(rect_.right, std::max(used.right, rect_.left)) - rect_.left + 1;
    for (const auto& [where, cell] : sheet_->cells) {
        if (rect_.contains(where.first, where.second)) {
            // Cells are copied into the clip with offsets from the top-left, so the clip does not
            // depend on later edits to the sheet.
            clip.cells.push_back({{where.first - rect_.top, where.second - rect_.left}, cell});
        }
    }
    // A cut only records its source here; the source is emptied when the clip is pasted.
    if (cut) {
        clip.cutFrom = sheet_;
        clip.cutRect = rect_;
    }
    state_->clip = std::move(clip);
}

void RangeObject::pasteHere() {
    if (!state_->clip) {
        throw AutomationError("There is nothing to paste");
    }
    SpreadsheetState::Clip& clip = *state_->clip;
    // The cut source is emptied before the clip's cells are written, so a paste that overlaps the
    // source keeps the pasted cells.
    if (clip.cutFrom) {
        std::erase_if(clip.cutFrom->cells, [&](const auto& entry) {
            return clip.cutRect.contains(entry.first.first, entry.first.second);
        });
    }
    // Destination cells that have no entry in the clip keep their content, and entries beyond the
    // sheet's limits are skipped.
    for (const auto& [offset, cell] : clip.cells) {
        const int row = rect_.top + offset.first;
        const int column = rect_.left + offset.second;
        if (row <= maxSheetRows && column <= maxSheetColumns) {
            sheet_->cells[{row, column}] = cell;
        }
    }
    // A cut can be pasted once; a copied clip stays for further pastes.
    if (clip.cutFrom) {
        state_->clip.reset();
    }
    touch();
}

void RangeObject::pasteTo(const DispatchPtr& destination) {
    // dynamic_pointer_cast gives nullptr for any object that is not a range.
    auto target = std::dynamic_pointer_cast<RangeObject>(destination);
    if (target == nullptr) {
        throw AutomationError("The destination of a copy is a range");
    }
    target->pasteHere();
}

bool RangeObject::replace(const Args& args) {
    requireArg(args, 0, "Replace");
    requireArg(args, 1, "Replace");
    const std::string what = args[0].toText();
    const std::string replacement = args[1].toText();
    // Argument 2 set to 1 means whole-cell matches, and it defaults to 2, which matches part of
    // the text. Argument 4 turns on case matching.
    const bool whole = integerArg(args, 2, 2) == 1;
    const bool matchCase = boolArg(args, 4, false);
    if (what.empty()) {
        return false;
    }
    // Without case matching, both sides are compared in upper case. The pieces of the result are
    // still cut from the original text, so unmatched parts keep their case: replacing "b" with "x"
    // in "abcABC" gives "axcAxC".
    const std::string wanted = matchCase ? what : rt::upper(what);
    bool any = false;
    for (auto& [where, cell] : sheet_->cells) {
        if (!rect_.contains(where.first, where.second) || cell.kind == CellKind::empty) {
            continue;
        }
        // Matching runs on the formula text, so formulas are searched as written, and numbers as
        // up to 15 significant digits.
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
                from = found + what.size();
                found = compared.find(wanted, from);
            }
            result += original.substr(from);
        }
        // The result is entered as if typed, so a replaced formula text stays a formula.
        enterValue(cell, Value(result));
        any = true;
    }
    // The sheet is touched only when some cell changed, and the return value reports the same.
    if (any) {
        touch();
    }
    return any;
}

// Gives $B$2 for one cell and $B$2:$C$5 for a block.
std::string RangeObject::absoluteAddress() const {
    auto one = [](int row, int column) {
        return "$" + columnLetters(column) + "$" + std::to_string(row);
    };
    if (rect_.rows() == 1 && rect_.columns() == 1) {
        return one(rect_.top, rect_.left);
    }
    return one(rect_.top, rect_.left) + ":" + one(rect_.bottom, rect_.right);
}

DispatchPtr makeRange(const StatePtr& state, const WorkbookPtr& workbook, const SheetPtr& sheet,
                      CellRect rect, int view) {
    return std::make_shared<RangeObject>(state, workbook, sheet, rect, view);
}

// Each call wraps the sheet in a new SheetObject.
Value RangeObject::sheetObject() const {
    return Value(DispatchPtr(std::make_shared<SheetObject>(state_, workbook_, sheet_)));
}

} // namespace rt::automation::spreadsheet
