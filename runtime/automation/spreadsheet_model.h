#pragma once

// The content of our spreadsheet application: workbooks of sheets of cells, with the
// formats, widths, merged areas and page set-up that a program can give them. Texts are
// Windows-1250 bytes; files are read and written by workbook_files.h.

#include "runtime/automation/cell_address.h"
#include "runtime/automation/file_identity.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt::automation {

struct CellFont {
    std::string name = "Calibri";
    double size = 11;
    bool bold = false;
    bool italic = false;
    int underline = 0;     // 0 none, 1 or 2 single, anything else double (as the value says)
    std::uint32_t rgb = 0; // Windows colour value 0xBBGGRR
    int colorIndex = 0;    // a palette index when set (0 is automatic)

    friend bool operator==(const CellFont&, const CellFont&) = default;
};

// A colour of a fill or a border: a Windows colour value 0xBBGGRR, or none (automatic).
using CellColour = std::optional<std::uint32_t>;

// The pattern of a cell's background with its two colours. Patterns are numbered as the file
// format lists them: 0 none, 1 solid, 2 medium grey, ... 17 grey 12.5 %, 18 grey 6.25 %.
struct CellFill {
    int pattern = 0;
    CellColour foreground; // the colour of a solid fill
    CellColour background;

    friend bool operator==(const CellFill&, const CellFill&) = default;
};

// One side's line. Styles are numbered as the file format lists them: 0 none, 1 thin,
// 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double, 7 hair, ... 13 slanted dash-dot.
struct CellBorder {
    int style = 0;
    CellColour colour;

    friend bool operator==(const CellBorder&, const CellBorder&) = default;
};

struct CellBorders {
    CellBorder left;
    CellBorder right;
    CellBorder top;
    CellBorder bottom;

    friend bool operator==(const CellBorders&, const CellBorders&) = default;
};

struct CellStyle {
    CellFont font;
    CellFill fill;
    CellBorders borders;
    std::string numberFormat = "General";
    int horizontal = 1;   // the spreadsheet's values: 1 general, -4131 left, -4108 centre, ...
    int vertical = -4107; // -4160 top, -4108 centre, -4107 bottom
    int wrap = 0;

    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

enum class CellKind { empty, number, text, boolean };

struct Cell {
    CellKind kind = CellKind::empty;
    double number = 0; // a number, a serial date (then the format is a date format), a truth
    std::string text;  // Windows-1250
    CellStyle style;
};

struct SheetPageSetup {
    int paperSize = 9;     // A4
    int orientation = 1;   // 1 portrait, 2 landscape
    double topMargin = 54; // in points
    double bottomMargin = 54;
    double leftMargin = 50.4;
    double rightMargin = 50.4;
    std::string leftHeader, centerHeader, rightHeader;
    std::string leftFooter, centerFooter, rightFooter;
};

class Worksheet {
public:
    explicit Worksheet(std::string name) : name(std::move(name)) {}

    std::string name;
    std::map<std::pair<int, int>, Cell> cells; // by (row, column)
    std::map<int, double> columnWidths;        // in characters
    std::map<int, double> rowHeights;          // in points
    std::map<int, CellStyle> columnStyles;
    std::map<int, CellStyle> rowStyles;
    std::vector<CellRect> merged;
    std::optional<CellRect> autoFilter;
    SheetPageSetup pageSetup;
    CellRect selection;
    int activeRow = 1;
    int activeColumn = 1;

    const Cell* find(int row, int column) const;
    // The cell, made (with the style of its row or column) when it did not exist.
    Cell& at(int row, int column);
    // The style a cell has or would have.
    CellStyle styleAt(int row, int column) const;
    double columnWidth(int column) const;
    double rowHeight(int row) const;

    // Moves the cells from `row` on down by `count` rows (right by `count` columns).
    void insertRows(int row, int count);
    void insertColumns(int column, int count);

    // The rectangle of all cells that hold something; {1,1,1,1} for an empty sheet.
    CellRect usedRange() const;

    static constexpr double standardColumnWidth = 8.43;
    static constexpr double standardRowHeight = 15;
};

class Workbook {
public:
    std::string name;           // Windows-1250: "Knjiga1", or the file's name
    std::filesystem::path path; // empty until the workbook is saved or opened from a file
    FileIdentity file;          // of the file at `path` when it was last read or written
    std::vector<std::shared_ptr<Worksheet>> sheets;
    std::size_t activeSheet = 0;
    bool changed = false; // since it was opened, saved or shown

    std::shared_ptr<Worksheet> active() const { return sheets.at(activeSheet); }
    // A new sheet named "ListN" with the lowest free N, put at `position`.
    std::shared_ptr<Worksheet> addSheet(std::size_t position);
    std::string freeSheetName() const;
};

} // namespace rt::automation
