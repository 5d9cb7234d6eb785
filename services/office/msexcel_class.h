/*
 * Declares MSEXCELCLASS, the spreadsheet side of MSOFFICECLASS: it overrides the base's alignment
 * pair and START, and adds virtual operations on cells, rows, columns, sheets, charts, page setup
 * and files. Most operations come in up to three overloads, one for the current selection, one for
 * a range or cell text, and one for row and column numbers; the BYNUMBER names take a column
 * number where the plain name takes its letter. READBLOCK reads a rectangle in one call, and the
 * static target builders give path heads that other code can reuse. The private helpers hold the
 * steps shared by selecting, chart titles and chart areas.
 */
#pragma once

// MSEXCELCLASS: drives a spreadsheet application under the program identifier
// "Excel.Application". Every operation composes command texts for the base primitives; a
// byte argument goes into a command as its number (0 to 255). The virtual operations follow
// the base operations in this order.

#include "services/office/msoffice_class.h"

namespace vomar::office {

// Declares no fields of its own; state such as OBJECT and the container comes from MSOFFICECLASS.
class MSEXCELCLASS : public MSOFFICECLASS {
public:
    // Overrides of the base.
    std::int32_t GETALIGNMENT() override;
    // Both overrides forward to the horizontal forms, so GETALIGNMENT and SETALIGNMENT act on the
    // selection's horizontal alignment.
    void SETALIGNMENT(std::uint8_t justification) override;
    // Gives the container the spreadsheet application's identifier, then runs the base START.
    void START() override;

    virtual void ACTIVATEFILTER();
    virtual void ACTIVATEFILTER(std::string_view range);
    virtual void ADDSHEET(std::uint8_t count);
    // ASSIGN and EXECFUNCTION both write through FormulaR1C1; EXECFUNCTION spreads tab- and
    // line-separated text over several cells, starting at the active cell.
    virtual void ASSIGN(std::string_view contents);
    virtual void ASSIGN(std::string_view range, std::string_view contents);
    virtual void ASSIGN(std::int32_t row, std::int32_t column, std::string_view contents);
    virtual void AUTOFITCOLUMN();
    virtual void AUTOFITCOLUMN(std::string_view column);
    virtual void AUTOFITCOLUMNBYNUMBER(std::int32_t column);
    virtual void AUTOFITROW();
    virtual void AUTOFITROW(std::int32_t row);
    // format is a byte sent as its number; the range form selects the range first.
    virtual void AUTOFORMAT(std::uint8_t format);
    virtual void AUTOFORMAT(std::string_view range, std::uint8_t format);
    virtual void CLOSE(std::uint8_t savechanges);
    virtual void CREATEFILE();
    virtual void CREATEFILE(std::string_view filename);
    virtual void DATALABELS(std::uint8_t label);
    // Any non-zero show turns on the chart's data table together with its legend keys.
    virtual void DATASOURCE(std::uint8_t show);
    virtual void EXECFUNCTION(std::string_view contents);
    virtual void EXECFUNCTION(std::string_view range, std::string_view contents);
    virtual void EXECFUNCTION(std::int32_t row, std::int32_t column, std::string_view contents);
    virtual std::int32_t GETALIGNMENT(std::string_view cell);
    virtual std::int32_t GETALIGNMENT(std::int32_t row, std::int32_t column);
    virtual std::int32_t GETCOLUMNWIDTH();
    virtual std::int32_t GETCOLUMNWIDTH(std::string_view column);
    virtual std::int32_t GETCOLUMNWIDTHBYNUMBER(std::int32_t column);
    virtual std::int32_t GETHALIGNMENT();
    virtual std::int32_t GETHALIGNMENT(std::string_view cell);
    virtual std::int32_t GETHALIGNMENT(std::int32_t row, std::int32_t column);
    // Answered as text of at most 255 bytes.
    virtual rt::String<255> GETREGIONALSETTING(std::int16_t setting);
    virtual std::int32_t GETROWHEIGHT();
    virtual std::int32_t GETROWHEIGHT(std::int32_t row);
    virtual std::int32_t GETSERIESCOUNT();
    virtual std::int32_t GETSHEETCOUNT();
    virtual std::int32_t GETSHEETINDEX();
    virtual std::int32_t GETSHEETINDEX(std::string_view name);
    virtual rt::String<255> GETSHEETNAME();
    virtual rt::String<255> GETSHEETNAME(std::int32_t sheet);
    virtual std::int32_t GETVALIGNMENT();
    virtual std::int32_t GETVALIGNMENT(std::string_view cell);
    virtual std::int32_t GETVALIGNMENT(std::int32_t row, std::int32_t column);
    virtual std::int32_t GETWRAPTEXT();
    virtual std::int32_t GETWRAPTEXT(std::string_view cell);
    virtual std::int32_t GETWRAPTEXT(std::int32_t row, std::int32_t column);
    // graphtype and location are sent as numbers; sheet names the target sheet for Location.
    virtual void GRAPH(std::int16_t graphtype, std::uint8_t location, std::string_view sheet);
    virtual void GRAPHBACKGROUND(std::int16_t color, std::int16_t width, std::int16_t style,
                                 std::int16_t background, std::int16_t bgcolor,
                                 std::int16_t format);
    virtual void GRAPHFRAME(std::int16_t color, std::int16_t width, std::int16_t style,
                            std::int16_t background, std::int16_t bgcolor, std::int16_t format);
    virtual void HEADERFOOTER(std::string_view leftheader, std::string_view centerheader,
                              std::string_view rightheader, std::string_view leftfooter,
                              std::string_view centerfooter, std::string_view rightfooter);
    virtual void INSERTCOLUMN(std::string_view column);
    virtual void INSERTCOLUMNBYNUMBER(std::int32_t column);
    virtual void INSERTROW(std::int32_t row);
    virtual void LOCATELEGEND(std::int16_t where);
    virtual void LOCATESERIE(std::int16_t serie, std::int16_t where);
    virtual void MERGECELLS();
    virtual void MERGECELLS(std::string_view range);
    // An empty or blank file name creates a new workbook instead.
    virtual void OPENFILE(std::string_view filename);
    virtual void PAGESETUP(std::uint8_t papersize, std::uint8_t orientation);
    virtual void PRINTDOC(std::uint8_t copies);
    // The forms that take a cell move the selection to it before reading.
    virtual rt::String<255> READ();
    virtual rt::String<255> READ(std::string_view cell);
    virtual rt::String<255> READ(std::int32_t row, std::int32_t column);
    // name 1 goes to a defined name and writes there; any other value replaces text in every cell
    // of the active sheet.
    virtual void REPLACE(std::string_view search, std::string_view replace, std::uint8_t matchcase,
                         std::uint8_t name);
    virtual void SAVE(std::string_view filename);
    virtual void SAVE(std::string_view filename, std::int32_t format, std::string_view password,
                      std::string_view readonlypassword, std::uint8_t recommendreadonly);
    // The SELECT forms go through selectBy and set OBJECT; SELECTSHEET and SELECTSHEETBYNAME send
    // a command instead.
    virtual void SELECT(std::string_view range);
    virtual void SELECT(std::int32_t row, std::int32_t column);
    virtual void SELECTCOLUMN(std::string_view column);
    virtual void SELECTCOLUMNBYNUMBER(std::int32_t column);
    virtual void SELECTROW(std::int32_t row);
    virtual void SELECTSHEET(std::int16_t sheet);
    virtual void SELECTSHEETBYNAME(std::string_view sheet);
    virtual void SETALIGNMENT(std::string_view range, std::uint8_t alignment);
    virtual void SETALIGNMENT(std::int32_t row, std::int32_t column, std::uint8_t alignment);
    virtual void SETCOLUMNWIDTH(std::int32_t width);
    virtual void SETCOLUMNWIDTH(std::string_view column, std::int32_t width);
    virtual void SETCOLUMNWIDTHBYNUMBER(std::int32_t column, std::int32_t width);
    virtual void SETGRAPHTITLE(std::string_view title);
    virtual void SETHALIGNMENT(std::uint8_t alignment);
    virtual void SETHALIGNMENT(std::string_view range, std::uint8_t alignment);
    virtual void SETHALIGNMENT(std::int32_t row, std::int32_t column, std::uint8_t alignment);
    // Margins are in whole centimetres and are converted to points by the application.
    virtual void SETMARGINS(std::int16_t top, std::int16_t bottom, std::int16_t left,
                            std::int16_t right);
    virtual void SETMERGECELLS(std::uint8_t merge);
    virtual void SETNUMBERFORMAT(std::string_view format);
    virtual void SETNUMBERFORMAT(std::string_view range, std::string_view format);
    virtual void SETNUMBERFORMAT(std::int32_t row, std::int32_t column, std::string_view format);
    virtual void SETROWHEIGHT(std::int32_t height);
    virtual void SETROWHEIGHT(std::int32_t row, std::int32_t height);
    // Only the first 31 bytes of name are used.
    virtual void SETSHEETNAME(std::int16_t sheet, std::string_view name);
    virtual void SETVALIGNMENT(std::uint8_t alignment);
    virtual void SETVALIGNMENT(std::string_view range, std::uint8_t alignment);
    virtual void SETVALIGNMENT(std::int32_t row, std::int32_t column, std::uint8_t alignment);
    virtual void SETWRAPTEXT(std::uint8_t wraptext);
    virtual void SETWRAPTEXT(std::string_view range, std::uint8_t wraptext);
    virtual void SETWRAPTEXT(std::int32_t row, std::int32_t column, std::uint8_t wraptext);
    // Each sets the title of one axis of the active chart through setChartTitle.
    virtual void SETXAXISTITLE(std::string_view title);
    virtual void SETYAXISTITLE(std::string_view title);
    virtual void SETZAXISTITLE(std::string_view title);
    virtual void SHOWLINES(std::uint8_t axistype, std::uint8_t upper, std::uint8_t lower);

    // The texts of the cells from (firstRow, firstColumn) to (lastRow, lastColumn) of the
    // active sheet in one read, row by row, each as READ answers it (at most 255 bytes, no
    // blanks at its end). The block always has the rows and columns asked for: when the read
    // fails (reported as any other), its texts are "".
    rt::automation::AnswerBlock READBLOCK(std::int32_t firstRow, std::int32_t firstColumn,
                                          std::int32_t lastRow, std::int32_t lastColumn);

    // The heads of property names for each kind of target.
    static std::string cellTarget(std::int32_t row, std::int32_t column);
    // rangeTarget and the text form of columnTarget put their text between quotes as given; the
    // numeric forms write the number without quotes.
    static std::string rangeTarget(std::string_view range);
    static std::string columnTarget(std::string_view column);
    static std::string columnTarget(std::int32_t column);
    static std::string rowTarget(std::int32_t row);

private:
    // Selects through a read of the target's Select property and keeps the first 19 characters of
    // the answer in OBJECT.
    void selectBy(const std::string& target);
    // Selects the chart area, then sets HasTitle and the axis title's text under head.
    void setChartTitle(const std::string& head, std::string_view title);
    // Sets border, interior and pattern properties on the current selection, so callers select the
    // area first.
    void setChartArea(std::int16_t color, std::int16_t width, std::int16_t style,
                      std::int16_t background, std::int16_t bgcolor, std::int16_t format);
};

} // namespace vomar::office
