#pragma once

// A range of cells of a sheet: values, formats, widths, merging, filters, copy and paste,
// and the ranges around it.

#include "runtime/automation/cell_address.h"
#include "runtime/automation/dispatch.h"
#include "runtime/automation/spreadsheet_objects/cell_entry.h"
#include "runtime/automation/spreadsheet_objects/object_types.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rt::automation::spreadsheet {

class RangeObject : public Dispatch {
public:
    // view: 0 cells, 1 columns, 2 rows (what ColumnWidth, RowHeight and AutoFit refer to).
    RangeObject(StatePtr state, WorkbookPtr workbook, SheetPtr sheet, CellRect rect, int view)
        : state_(std::move(state)), workbook_(std::move(workbook)), sheet_(std::move(sheet)),
          rect_(rect), view_(view) {}

    std::string_view typeName() const override { return "Range"; }

    Value get(const std::string& name, const Args& args) override;

    void set(const std::string& name, const Args&, const Value& value) override;

    // Used by FontObject.
    CellStyle style() const { return sheet_->styleAt(rect_.top, rect_.left); }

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
        for (auto& [where, cell] : sheet_->cells) {
            if (rect_.contains(where.first, where.second)) {
                change(cell.style);
            }
        }
        touch();
    }

private:
    // A read or call of a name, as its entry of the property table takes it.
    struct Call {
        RangeObject& range;
        const std::string& name;
        const Args& args;
    };
    using Reader = Value (*)(Call);
    using Readers = std::unordered_map<std::string_view, Reader>;
    struct Property {
        std::initializer_list<std::string_view> names;
        Reader read;
    };
    static const Readers& readers();
    static Readers makeReaders(std::initializer_list<Property> properties);

    StatePtr state_;
    WorkbookPtr workbook_;
    SheetPtr sheet_;
    CellRect rect_;
    int view_;

    std::shared_ptr<RangeObject> self();

    Value range(CellRect rect, int view) const;

    Value sheetObject() const;

    void touch() { workbook_->changed = true; }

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

    void dropEmptyCells();

    Value offset(int rows, int columns, bool singleCell) const;

    void activateSheet();

    void select();

    void activate();

    bool isMerged() const;

    void setMerged(bool merge);

    // Writes a property of the cells' style, or of their columns' widths or rows' heights;
    // false for a name of neither.
    bool setStyle(const std::string& name, const Value& value);
    bool setSize(const std::string& name, const Value& value);

    void toggleAutoFilter();

    void autoFit();

    void insert(long long shift);

    // Moves the cells beside or below a partial range to make room for it.
    void shiftCells(bool down);

    void clear(bool formatsToo);

    void copy(bool cut);

    void pasteHere();

    void pasteTo(const DispatchPtr& destination);

    // Replace(What, Replacement, LookAt, SearchOrder, MatchCase): LookAt 1 the whole cell,
    // 2 a part of it.
    bool replace(const Args& args);

    std::string absoluteAddress() const;
};

// A range of `sheet`; view: 0 cells, 1 columns, 2 rows.
DispatchPtr makeRange(const StatePtr& state, const WorkbookPtr& workbook, const SheetPtr& sheet,
                      CellRect rect, int view = 0);

} // namespace rt::automation::spreadsheet
