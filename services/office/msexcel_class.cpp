/*
 * Turns each spreadsheet operation into a command or property path for the base's SENDCOMMAND,
 * SETPROPERTY and GETPROPERTY, or for readNumber when the answer is numeric. Five target builders
 * give the path heads Cells, Range, Columns and Rows, so most operations come in forms for the
 * selection, a range text, and a row and column. Forms that go through SELECT first move the
 * selection, recorded in OBJECT by selectBy, and then act on it; the others address their target
 * directly and leave the selection as it was. Only START and READBLOCK use the container
 * themselves; READBLOCK reads a whole rectangle in one call.
 */
#include "services/office/msexcel_class.h"

#include "runtime/automation/cell_address.h"
#include "runtime/core/text.h"

#include <algorithm>
#include <vector>

namespace vomar::office {

namespace {

// A byte as its decimal number, 0 to 255; e.g. 7 gives "7", the form every byte argument takes in
// a command.
std::string byteText(std::uint8_t value) {
    return std::to_string(static_cast<int>(value));
}

} // namespace

// Both numbers go in as plain numbers, e.g. (3, 2) gives "Cells(3,2)".
std::string MSEXCELCLASS::cellTarget(std::int32_t row, std::int32_t column) {
    return "Cells(" + number(row) + "," + number(column) + ")";
}

// The range text goes between double quotes as given, e.g. "A1:B2" gives Range("A1:B2").
std::string MSEXCELCLASS::rangeTarget(std::string_view range) {
    return "Range(\"" + std::string(range) + "\")";
}

// By letter, e.g. "C" gives Columns("C"); the numeric overload below writes the number without
// quotes, e.g. Columns(3).
std::string MSEXCELCLASS::columnTarget(std::string_view column) {
    return "Columns(\"" + std::string(column) + "\")";
}

std::string MSEXCELCLASS::columnTarget(std::int32_t column) {
    return "Columns(" + number(column) + ")";
}

std::string MSEXCELCLASS::rowTarget(std::int32_t row) {
    return "Rows(" + number(row) + ")";
}

// Selects by reading the target's Select property rather than sending a command; the first 19
// characters of the answer become OBJECT, so every SELECT form replaces what OBJECT held before.
void MSEXCELCLASS::selectBy(const std::string& target) {
    OBJECT = GETPROPERTY(target + ".Select").view().substr(0, 19);
}

// The override answers the selection's horizontal alignment, the same value as GETHALIGNMENT().
std::int32_t MSEXCELCLASS::GETALIGNMENT() {
    return GETHALIGNMENT();
}

void MSEXCELCLASS::SETALIGNMENT(std::uint8_t justification) {
    SETHALIGNMENT(justification);
}

// The application's identifier is handed to the container before the base START runs; without a
// container, only the base START runs.
void MSEXCELCLASS::START() {
    if (rt::automation::OleContainer* control = container()) {
        control->setCreate("Excel.Application");
    }
    MSOFFICECLASS::START();
}

// AutoFilter on the current selection; the overload below names a range instead of using the
// selection.
void MSEXCELCLASS::ACTIVATEFILTER() {
    SENDCOMMAND("Selection.AutoFilter");
}

void MSEXCELCLASS::ACTIVATEFILTER(std::string_view range) {
    SENDCOMMAND(rangeTarget(range) + ".AutoFilter");
}

// One Sheets.Add per count, so 0 adds none and 3 sends three commands.
void MSEXCELCLASS::ADDSHEET(std::uint8_t count) {
    for (int i = 0; i < count; ++i) {
        SENDCOMMAND("Sheets.Add");
    }
}

// Writes the text into the active cell's FormulaR1C1 property; the other two forms first move the
// selection with SELECT, so the sheet's selection changes.
void MSEXCELCLASS::ASSIGN(std::string_view contents) {
    SETPROPERTY("ActiveCell.FormulaR1C1", contents);
}

void MSEXCELCLASS::ASSIGN(std::string_view range, std::string_view contents) {
    SELECT(range);
    ASSIGN(contents);
}

void MSEXCELCLASS::ASSIGN(std::int32_t row, std::int32_t column, std::string_view contents) {
    SELECT(row, column);
    ASSIGN(contents);
}

void MSEXCELCLASS::AUTOFITCOLUMN() {
    SENDCOMMAND("Selection.Columns.AutoFit");
}

void MSEXCELCLASS::AUTOFITCOLUMN(std::string_view column) {
    SENDCOMMAND(columnTarget(column) + ".AutoFit");
}

void MSEXCELCLASS::AUTOFITCOLUMNBYNUMBER(std::int32_t column) {
    SENDCOMMAND(columnTarget(column) + ".AutoFit");
}

void MSEXCELCLASS::AUTOFITROW() {
    SENDCOMMAND("Selection.Rows.AutoFit");
}

void MSEXCELCLASS::AUTOFITROW(std::int32_t row) {
    SENDCOMMAND(rowTarget(row) + ".AutoFit");
}

// The format number is followed by six arguments of 1, the same on every call.
void MSEXCELCLASS::AUTOFORMAT(std::uint8_t format) {
    SENDCOMMAND("Selection.AutoFormat(" + byteText(format) + ",1,1,1,1,1,1)");
}

void MSEXCELCLASS::AUTOFORMAT(std::string_view range, std::uint8_t format) {
    SELECT(range);
    AUTOFORMAT(format);
}

// savechanges goes in as its number, e.g. 0 or 1.
void MSEXCELCLASS::CLOSE(std::uint8_t savechanges) {
    SENDCOMMAND("ActiveWindow.Close(" + byteText(savechanges) + ")");
}

void MSEXCELCLASS::CREATEFILE() {
    SENDCOMMAND("Workbooks.Add");
}

// The file name passes through doubledQuotes before it is placed between the quotes; OPENFILE and
// the SAVE forms do the same.
void MSEXCELCLASS::CREATEFILE(std::string_view filename) {
    SENDCOMMAND("Workbooks.Add(\"" + doubledQuotes(filename) + "\")");
}

void MSEXCELCLASS::DATALABELS(std::uint8_t label) {
    SENDCOMMAND("ActiveChart.ApplyDataLabels(" + byteText(label) + ")");
}

// Any non-zero show turns on both the data table and its legend keys, e.g. 5 acts as 1; 0 turns
// both off.
void MSEXCELCLASS::DATASOURCE(std::uint8_t show) {
    const std::string value = show != 0 ? "1" : "0";
    SETPROPERTY("ActiveChart.HasDataTable", value);
    SETPROPERTY("ActiveChart.DataTable.ShowLegendKey", value);
}

void MSEXCELCLASS::EXECFUNCTION(std::string_view contents) {
    // The contents fill the cells from the active cell on, a tab moving one cell to the
    // right and a line break one row down, as a paste of the text would; the cells are
    // written directly so that the user's clipboard stays as it was.
    const std::string_view text = rt::clip(contents);
    // An empty clipped text writes nothing, so the cells keep their contents.
    if (text.empty()) {
        return;
    }
    // Holds one vector of fields per line; the views point into text, which is only read until the
    // writes below finish.
    std::vector<std::vector<std::string_view>> rows;
    std::size_t lineStart = 0;
    // Each pass takes one line, from lineStart to the next CR or LF, or to the end of the text.
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find_first_of("\r\n", lineStart);
        const std::string_view line =
            text.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos
                                                                     : lineEnd - lineStart);
        // Fields are split at each tab: a line without tabs is one field, an empty line is one
        // empty field, and two tabs in a row leave an empty field between them.
        std::vector<std::string_view> fields;
        std::size_t fieldStart = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', fieldStart);
            fields.push_back(line.substr(fieldStart, tab == std::string_view::npos
                                                         ? std::string_view::npos
                                                         : tab - fieldStart));
            if (tab == std::string_view::npos) {
                break;
            }
            fieldStart = tab + 1;
        }
        rows.push_back(std::move(fields));
        if (lineEnd == std::string_view::npos) {
            break;
        }
        // CR LF counts as one break, while a lone CR or a lone LF is one break each; so LF
        // followed by CR puts an empty row between its lines.
        if (text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n') {
            ++lineEnd;
        }
        lineStart = lineEnd + 1;
        // A break at the very end adds no empty row: "a\tb\r\nc" gives the rows {a, b} and {c},
        // and "a\n" gives just {a}.
        if (lineStart == text.size()) {
            break;
        }
    }
    // One SETPROPERTY per cell, at Offset(row, column) from the active cell; an empty field writes
    // an empty text into its cell as well.
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            SETPROPERTY("ActiveCell.Offset(" + number(static_cast<long long>(row)) + "," +
                            number(static_cast<long long>(column)) + ").FormulaR1C1",
                        rows[row][column]);
        }
    }
}

// The range and row-column forms move the selection first, so the block starts at the active cell
// that SELECT leaves.
void MSEXCELCLASS::EXECFUNCTION(std::string_view range, std::string_view contents) {
    SELECT(range);
    EXECFUNCTION(contents);
}

void MSEXCELCLASS::EXECFUNCTION(std::int32_t row, std::int32_t column, std::string_view contents) {
    SELECT(row, column);
    EXECFUNCTION(contents);
}

std::int32_t MSEXCELCLASS::GETALIGNMENT(std::string_view cell) {
    return GETHALIGNMENT(cell);
}

std::int32_t MSEXCELCLASS::GETALIGNMENT(std::int32_t row, std::int32_t column) {
    return GETHALIGNMENT(row, column);
}

// readNumber turns the property's answer into a number; the getters without an argument ask about
// the selection.
std::int32_t MSEXCELCLASS::GETCOLUMNWIDTH() {
    return readNumber("Selection.Columns.ColumnWidth");
}

std::int32_t MSEXCELCLASS::GETCOLUMNWIDTH(std::string_view column) {
    return readNumber(columnTarget(column) + ".ColumnWidth");
}

std::int32_t MSEXCELCLASS::GETCOLUMNWIDTHBYNUMBER(std::int32_t column) {
    return readNumber(columnTarget(column) + ".ColumnWidth");
}

std::int32_t MSEXCELCLASS::GETHALIGNMENT() {
    return readNumber("Selection.HorizontalAlignment");
}

std::int32_t MSEXCELCLASS::GETHALIGNMENT(std::string_view cell) {
    return readNumber(rangeTarget(cell) + ".HorizontalAlignment");
}

std::int32_t MSEXCELCLASS::GETHALIGNMENT(std::int32_t row, std::int32_t column) {
    return readNumber(cellTarget(row, column) + ".HorizontalAlignment");
}

// Application.International with the setting's number; the answer comes back as text.
rt::String<255> MSEXCELCLASS::GETREGIONALSETTING(std::int16_t setting) {
    return GETPROPERTY("Application.International(" + number(setting) + ")");
}

std::int32_t MSEXCELCLASS::GETROWHEIGHT() {
    return readNumber("Selection.Rows.RowHeight");
}

std::int32_t MSEXCELCLASS::GETROWHEIGHT(std::int32_t row) {
    return readNumber(rowTarget(row) + ".RowHeight");
}

std::int32_t MSEXCELCLASS::GETSERIESCOUNT() {
    return readNumber("ActiveChart.SeriesCollection.Count");
}

std::int32_t MSEXCELCLASS::GETSHEETCOUNT() {
    return readNumber("Sheets.Count");
}

std::int32_t MSEXCELCLASS::GETSHEETINDEX() {
    return readNumber("ActiveSheet.Index");
}

// The sheet name goes between quotes as given.
std::int32_t MSEXCELCLASS::GETSHEETINDEX(std::string_view name) {
    return readNumber("Sheets(\"" + std::string(name) + "\").Index");
}

rt::String<255> MSEXCELCLASS::GETSHEETNAME() {
    return GETPROPERTY("ActiveSheet.Name");
}

rt::String<255> MSEXCELCLASS::GETSHEETNAME(std::int32_t sheet) {
    return GETPROPERTY("Sheets(" + number(sheet) + ").Name");
}

std::int32_t MSEXCELCLASS::GETVALIGNMENT() {
    return readNumber("Selection.VerticalAlignment");
}

std::int32_t MSEXCELCLASS::GETVALIGNMENT(std::string_view cell) {
    return readNumber(rangeTarget(cell) + ".VerticalAlignment");
}

std::int32_t MSEXCELCLASS::GETVALIGNMENT(std::int32_t row, std::int32_t column) {
    return readNumber(cellTarget(row, column) + ".VerticalAlignment");
}

std::int32_t MSEXCELCLASS::GETWRAPTEXT() {
    return readNumber("Selection.WrapText");
}

std::int32_t MSEXCELCLASS::GETWRAPTEXT(std::string_view cell) {
    return readNumber(rangeTarget(cell) + ".WrapText");
}

std::int32_t MSEXCELCLASS::GETWRAPTEXT(std::int32_t row, std::int32_t column) {
    return readNumber(cellTarget(row, column) + ".WrapText");
}

// Adds a chart, sets its type, then moves it with Location(location, "sheet"); the three steps
// must run in this order because each one acts on ActiveChart.
void MSEXCELCLASS::GRAPH(std::int16_t graphtype, std::uint8_t location, std::string_view sheet) {
    SENDCOMMAND("Charts.Add");
    SETPROPERTY("ActiveChart.ChartType", number(graphtype));
    SENDCOMMAND("ActiveChart.Location(" + byteText(location) + ", \"" + std::string(sheet) + "\")");
}

// Sets six properties on whatever is selected, so each caller first selects the plot area or the
// chart area.
void MSEXCELCLASS::setChartArea(std::int16_t color, std::int16_t width, std::int16_t style,
                                std::int16_t background, std::int16_t bgcolor,
                                std::int16_t format) {
    SETPROPERTY("Selection.Border.ColorIndex", number(color));
    SETPROPERTY("Selection.Border.Weight", number(width));
    SETPROPERTY("Selection.Border.LineStyle", number(style));
    SETPROPERTY("Selection.Interior.ColorIndex", number(background));
    SETPROPERTY("Selection.Border.PatternColorIndex", number(bgcolor));
    SETPROPERTY("Selection.Border.Pattern", number(format));
}

void MSEXCELCLASS::GRAPHBACKGROUND(std::int16_t color, std::int16_t width, std::int16_t style,
                                   std::int16_t background, std::int16_t bgcolor,
                                   std::int16_t format) {
    SENDCOMMAND("ActiveChart.PlotArea.Select");
    setChartArea(color, width, style, background, bgcolor, format);
}

void MSEXCELCLASS::GRAPHFRAME(std::int16_t color, std::int16_t width, std::int16_t style,
                              std::int16_t background, std::int16_t bgcolor, std::int16_t format) {
    SENDCOMMAND("ActiveChart.ChartArea.Select");
    setChartArea(color, width, style, background, bgcolor, format);
}

void MSEXCELCLASS::HEADERFOOTER(std::string_view leftheader, std::string_view centerheader,
                                std::string_view rightheader, std::string_view leftfooter,
                                std::string_view centerfooter, std::string_view rightfooter) {
    SETPROPERTY("ActiveSheet.PageSetup.LeftHeader", leftheader);
    SETPROPERTY("ActiveSheet.PageSetup.CenterHeader", centerheader);
    SETPROPERTY("ActiveSheet.PageSetup.RightHeader", rightheader);
    SETPROPERTY("ActiveSheet.PageSetup.LeftFooter", leftfooter);
    SETPROPERTY("ActiveSheet.PageSetup.CenterFooter", centerfooter);
    SETPROPERTY("ActiveSheet.PageSetup.RightFooter", rightfooter);
}

// The column is selected before the insert, so the selection, and OBJECT with it, stays on that
// column afterwards.
void MSEXCELCLASS::INSERTCOLUMN(std::string_view column) {
    SELECTCOLUMN(column);
    SENDCOMMAND("Selection.Insert(" + number(-4161) + ")");
}

void MSEXCELCLASS::INSERTCOLUMNBYNUMBER(std::int32_t column) {
    SELECTCOLUMNBYNUMBER(column);
    SENDCOMMAND("Selection.Insert(" + number(-4161) + ")");
}

void MSEXCELCLASS::INSERTROW(std::int32_t row) {
    SELECTROW(row);
    SENDCOMMAND("Selection.Insert(" + number(-4121) + ")");
}

// The legend is selected first because its position is then set through Selection.
void MSEXCELCLASS::LOCATELEGEND(std::int16_t where) {
    SENDCOMMAND("ActiveChart.Legend.Select");
    SETPROPERTY("Selection.Position", number(where));
}

// Sets the AxisGroup of the series with that number in the active chart; where is written as a
// plain number.
void MSEXCELCLASS::LOCATESERIE(std::int16_t serie, std::int16_t where) {
    SETPROPERTY("ActiveChart.SeriesCollection(" + number(serie) + ").AxisGroup", number(where));
}

// Merges the current selection; the range form sets that range's MergeCells directly without
// moving the selection.
void MSEXCELCLASS::MERGECELLS() {
    SETMERGECELLS(1);
}

void MSEXCELCLASS::MERGECELLS(std::string_view range) {
    SETPROPERTY(rangeTarget(range) + ".MergeCells", "1");
}

// A file name that is empty, or only blanks, after clipping creates a new workbook instead of
// opening one.
void MSEXCELCLASS::OPENFILE(std::string_view filename) {
    if (rt::clip(filename).empty()) {
        CREATEFILE();
        return;
    }
    SENDCOMMAND("Workbooks.Open(\"" + doubledQuotes(filename) + "\")");
}

// Both bytes go in as their numbers.
void MSEXCELCLASS::PAGESETUP(std::uint8_t papersize, std::uint8_t orientation) {
    SETPROPERTY("ActiveSheet.PageSetup.PaperSize", byteText(papersize));
    SETPROPERTY("ActiveSheet.PageSetup.Orientation", byteText(orientation));
}

// The copies count fills the third argument of PrintOut; the other arguments stay empty.
void MSEXCELCLASS::PRINTDOC(std::uint8_t copies) {
    SENDCOMMAND("ActiveSheet.PrintOut(,," + byteText(copies) + ",,,,,)");
}

// The active cell's Value as text; the cell and row-column forms move the selection first, so
// later selection-based calls act on that cell.
rt::String<255> MSEXCELCLASS::READ() {
    return GETPROPERTY("ActiveCell.Value");
}

rt::String<255> MSEXCELCLASS::READ(std::string_view cell) {
    SELECT(cell);
    return READ();
}

rt::String<255> MSEXCELCLASS::READ(std::int32_t row, std::int32_t column) {
    SELECT(row, column);
    return READ();
}

// Swapped corners are put in order first, e.g. (5, 3) to (2, 1) reads rows 2 to 5 and columns 1 to
// 3.
rt::automation::AnswerBlock MSEXCELCLASS::READBLOCK(std::int32_t firstRow, std::int32_t firstColumn,
                                                    std::int32_t lastRow, std::int32_t lastColumn) {
    using rt::automation::CellRect;
    const CellRect rect{std::min(firstRow, lastRow), std::min(firstColumn, lastColumn),
                        std::max(firstRow, lastRow), std::max(firstColumn, lastColumn)};
    // Every text starts as "", so each early return still yields a block of the size asked for.
    rt::automation::AnswerBlock block{
        rect.rows(), rect.columns(),
        std::vector<std::string>(static_cast<std::size_t>(rect.rows()) *
                                 static_cast<std::size_t>(rect.columns()))};
    // Without a container nothing is read.
    rt::automation::OleContainer* control = container();
    if (control == nullptr) {
        return block;
    }
    // Each read names the part's range after SWITH's text, asks for its Value in one call, and
    // passes RuntimeLockUse::release.
    const auto read = [&](const CellRect& part) {
        return control->getValues(std::string(SWITH.view()) +
                                      rangeTarget(rt::automation::rectName(part)) + ".Value",
                                  rt::automation::RuntimeLockUse::release);
    };
    // The cells inside the sheet are read; a part outside it is refused (and reported) as a
    // cell there would be, and stays "".
    const CellRect inside{std::max(rect.top, 1), std::max(rect.left, 1),
                          std::min(rect.bottom, rt::automation::maxSheetRows),
                          std::min(rect.right, rt::automation::maxSheetColumns)};
    // The whole rectangle is read only when part of it lies outside the sheet; its answer is
    // dropped, so only the refusal remains.
    if (inside != rect) {
        read(rect);
    }
    // A rectangle wholly outside the sheet leaves an empty inside part, e.g. rows 0 to 0 clip to 1
    // to 0, and the block stays all "".
    if (inside.top > inside.bottom || inside.left > inside.right) {
        return block;
    }
    const rt::automation::AnswerBlock answers = read(inside);
    // An answer of any other shape is not copied, so the texts stay "".
    if (answers.rows != inside.rows() || answers.columns != inside.columns()) {
        return block;
    }
    for (int row = 0; row < answers.rows; ++row) {
        for (int column = 0; column < answers.columns; ++column) {
            std::string_view text = answers.at(row, column);
            // Each text is cut to 255 bytes and then clipped, as READ's text would be.
            text = rt::clip(text.substr(0, 255));
            // Each answer goes to its place in the full block: asked rows 0 to 2, clipped to rows
            // 1 to 2, put answer row 0 at block row 1, while block row 0 stays "".
            block.texts[static_cast<std::size_t>(row + inside.top - rect.top) *
                            static_cast<std::size_t>(block.columns) +
                        static_cast<std::size_t>(column + inside.left - rect.left)] = text;
        }
    }
    return block;
}

void MSEXCELCLASS::REPLACE(std::string_view search, std::string_view replace,
                           std::uint8_t matchcase, std::uint8_t name) {
    // name 1 goes to the name given in search and writes replace into the active cell; any other
    // value replaces search in all of the active sheet's cells, with matchcase sent as its number.
    if (name == 1) {
        SENDCOMMAND("Application.Goto(\"" + std::string(search) + "\")");
        ASSIGN(replace);
        return;
    }
    SENDCOMMAND("Cells.Replace(\"" + std::string(search) + "\",\"" + std::string(replace) +
                "\",1,1," + byteText(matchcase) + ")");
}

// Saves the active workbook under the given name, with its other arguments left to the
// application.
void MSEXCELCLASS::SAVE(std::string_view filename) {
    SENDCOMMAND("ActiveWorkbook.SaveAs(\"" + doubledQuotes(filename) + "\")");
}

// The format is a number, the password texts go in as given, and the remaining flags are fixed at
// 1.
void MSEXCELCLASS::SAVE(std::string_view filename, std::int32_t format, std::string_view password,
                        std::string_view readonlypassword, std::uint8_t recommendreadonly) {
    SENDCOMMAND("Application.ActiveWorkbook.SaveAs(\"" + doubledQuotes(filename) + "\"," +
                number(format) + "," + std::string(password) + ",1," +
                std::string(readonlypassword) + "," + byteText(recommendreadonly) + ",1)");
}

// Each SELECT form only builds its target and leaves the work to selectBy.
void MSEXCELCLASS::SELECT(std::string_view range) {
    selectBy(rangeTarget(range));
}

void MSEXCELCLASS::SELECT(std::int32_t row, std::int32_t column) {
    selectBy(cellTarget(row, column));
}

void MSEXCELCLASS::SELECTCOLUMN(std::string_view column) {
    selectBy(columnTarget(column));
}

void MSEXCELCLASS::SELECTCOLUMNBYNUMBER(std::int32_t column) {
    selectBy(columnTarget(column));
}

void MSEXCELCLASS::SELECTROW(std::int32_t row) {
    selectBy(rowTarget(row));
}

// Changes the active sheet by number or, in the method below, by name; this is sent as a command,
// unlike the selection of cells, and leaves OBJECT as it was.
void MSEXCELCLASS::SELECTSHEET(std::int16_t sheet) {
    SENDCOMMAND("Sheets(" + number(sheet) + ").Select");
}

void MSEXCELCLASS::SELECTSHEETBYNAME(std::string_view sheet) {
    SENDCOMMAND("Sheets(\"" + std::string(sheet) + "\").Select");
}

void MSEXCELCLASS::SETALIGNMENT(std::string_view range, std::uint8_t alignment) {
    SETHALIGNMENT(range, alignment);
}

void MSEXCELCLASS::SETALIGNMENT(std::int32_t row, std::int32_t column, std::uint8_t alignment) {
    SETHALIGNMENT(row, column, alignment);
}

void MSEXCELCLASS::SETCOLUMNWIDTH(std::int32_t width) {
    SETPROPERTY("Selection.Columns.ColumnWidth", number(width));
}

void MSEXCELCLASS::SETCOLUMNWIDTH(std::string_view column, std::int32_t width) {
    SETPROPERTY(columnTarget(column) + ".ColumnWidth", number(width));
}

void MSEXCELCLASS::SETCOLUMNWIDTHBYNUMBER(std::int32_t column, std::int32_t width) {
    SETPROPERTY(columnTarget(column) + ".ColumnWidth", number(width));
}

// Selects the chart area, then turns on the title of the axis that head names and sets its text.
void MSEXCELCLASS::setChartTitle(const std::string& head, std::string_view title) {
    SENDCOMMAND("ActiveChart.ChartArea.Select");
    SETPROPERTY(head + ".HasTitle", "1");
    SETPROPERTY(head + ".AxisTitle.Characters.Text", title);
}

void MSEXCELCLASS::SETGRAPHTITLE(std::string_view title) {
    SENDCOMMAND("ActiveChart.ChartArea.Select");
    SETPROPERTY("ActiveChart.HasTitle", "1");
    SETPROPERTY("ActiveChart.ChartTitle.Characters.Text", title);
}

// The alignment, format and wrap setters act on the selection without a target, and on the named
// range or cell directly otherwise.
void MSEXCELCLASS::SETHALIGNMENT(std::uint8_t alignment) {
    SETPROPERTY("Selection.HorizontalAlignment", byteText(alignment));
}

void MSEXCELCLASS::SETHALIGNMENT(std::string_view range, std::uint8_t alignment) {
    SETPROPERTY(rangeTarget(range) + ".HorizontalAlignment", byteText(alignment));
}

void MSEXCELCLASS::SETHALIGNMENT(std::int32_t row, std::int32_t column, std::uint8_t alignment) {
    SETPROPERTY(cellTarget(row, column) + ".HorizontalAlignment", byteText(alignment));
}

// Each margin is given in whole centimetres and converted by the application: CentimetersToPoints
// is read and that answer is then set, two round trips per margin.
void MSEXCELCLASS::SETMARGINS(std::int16_t top, std::int16_t bottom, std::int16_t left,
                              std::int16_t right) {
    const std::pair<const char*, std::int16_t> margins[] = {
        {"TopMargin", top}, {"BottomMargin", bottom}, {"LeftMargin", left}, {"RightMargin", right}};
    for (const auto& [property, centimetres] : margins) {
        const rt::String<255> points =
            GETPROPERTY("CentimetersToPoints(" + number(centimetres) + ")");
        SETPROPERTY(std::string("ActiveSheet.PageSetup.") + property, points);
    }
}

void MSEXCELCLASS::SETMERGECELLS(std::uint8_t merge) {
    SETPROPERTY("Selection.MergeCells", byteText(merge));
}

void MSEXCELCLASS::SETNUMBERFORMAT(std::string_view format) {
    SETPROPERTY("Selection.NumberFormat", format);
}

void MSEXCELCLASS::SETNUMBERFORMAT(std::string_view range, std::string_view format) {
    SETPROPERTY(rangeTarget(range) + ".NumberFormat", format);
}

void MSEXCELCLASS::SETNUMBERFORMAT(std::int32_t row, std::int32_t column, std::string_view format) {
    SETPROPERTY(cellTarget(row, column) + ".NumberFormat", format);
}

void MSEXCELCLASS::SETROWHEIGHT(std::int32_t height) {
    SETPROPERTY("Selection.Rows.RowHeight", number(height));
}

void MSEXCELCLASS::SETROWHEIGHT(std::int32_t row, std::int32_t height) {
    SETPROPERTY(rowTarget(row) + ".RowHeight", number(height));
}

// The name is cut to its first 31 bytes before it is sent.
void MSEXCELCLASS::SETSHEETNAME(std::int16_t sheet, std::string_view name) {
    SETPROPERTY("Sheets(" + number(sheet) + ").Name", name.substr(0, 31));
}

void MSEXCELCLASS::SETVALIGNMENT(std::uint8_t alignment) {
    SETPROPERTY("Selection.VerticalAlignment", byteText(alignment));
}

void MSEXCELCLASS::SETVALIGNMENT(std::string_view range, std::uint8_t alignment) {
    SETPROPERTY(rangeTarget(range) + ".VerticalAlignment", byteText(alignment));
}

void MSEXCELCLASS::SETVALIGNMENT(std::int32_t row, std::int32_t column, std::uint8_t alignment) {
    SETPROPERTY(cellTarget(row, column) + ".VerticalAlignment", byteText(alignment));
}

void MSEXCELCLASS::SETWRAPTEXT(std::uint8_t wraptext) {
    SETPROPERTY("Selection.WrapText", byteText(wraptext));
}

void MSEXCELCLASS::SETWRAPTEXT(std::string_view range, std::uint8_t wraptext) {
    SETPROPERTY(rangeTarget(range) + ".WrapText", byteText(wraptext));
}

void MSEXCELCLASS::SETWRAPTEXT(std::int32_t row, std::int32_t column, std::uint8_t wraptext) {
    SETPROPERTY(cellTarget(row, column) + ".WrapText", byteText(wraptext));
}

// Axes(1,1), Axes(2,1) and Axes(3,1) go to setChartTitle, so all three axis titles take the same
// steps.
void MSEXCELCLASS::SETXAXISTITLE(std::string_view title) {
    setChartTitle("ActiveChart.Axes(1,1)", title);
}

void MSEXCELCLASS::SETYAXISTITLE(std::string_view title) {
    setChartTitle("ActiveChart.Axes(2,1)", title);
}

void MSEXCELCLASS::SETZAXISTITLE(std::string_view title) {
    setChartTitle("ActiveChart.Axes(3,1)", title);
}

// axistype picks the axis; upper sets its major gridlines and lower its minor ones, each sent as
// its number.
void MSEXCELCLASS::SHOWLINES(std::uint8_t axistype, std::uint8_t upper, std::uint8_t lower) {
    SENDCOMMAND("ActiveChart.PlotArea.Select");
    SETPROPERTY("ActiveChart.Axes(" + byteText(axistype) + ").HasMajorGridlines", byteText(upper));
    SETPROPERTY("ActiveChart.Axes(" + byteText(axistype) + ").HasMinorGridlines", byteText(lower));
}

} // namespace vomar::office
