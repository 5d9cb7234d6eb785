/*
 * Fills in the word-processor side of the office base: the two alignment hooks, a START that names
 * Word.Application before the base sets the locale, and commands for documents, tables, printing,
 * saving, searching, mail merge, and page headers and footers. Almost every operation is one or a
 * few SENDCOMMAND, SETPROPERTY or GETPROPERTY calls whose numeric arguments are written by
 * byteText or number. Depending on the operation, text arguments go in raw, clipped, doubled by
 * doubledQuotes, or doubled and capped by QUOTEOT. Header and footer work switches the active
 * pane's SeekView and sets it back afterwards. A GETVERSION of 9 or more picks between two command
 * forms for colour and for the merge source.
 */
#include "services/office/msword_class.h"

#include "runtime/core/text.h"

namespace vomar::office {

namespace {

// SeekView values written through setSeekView; the main document is the view that REPLACE and
// pageText return to.
constexpr int seekMainDocument = 0;
constexpr int seekHeader = 9;
constexpr int seekFooter = 10;
// The field type passed to ActiveDocument.Fields.Add by ADDMERGEFIELD.
constexpr int mergeFieldType = 59;

// Widens to int first so a byte is written as digits; for example, 2 becomes "2" rather than the
// character with that code.
std::string byteText(std::uint8_t value) {
    return std::to_string(static_cast<int>(value));
}

// Shared by setSeekView and by ADDMERGEFIELD, which reads the current view through it so it can
// restore that view later.
const char* const seekViewName = "ActiveWindow.ActivePane.View.SeekView";

} // namespace

// Keeps at most 255 characters. The input is cut first, each quote is doubled in place, and the
// buffer is cut back to 255 after each insertion. So a"b becomes a""b, and a full text loses its
// last character for each quote.
std::string QUOTEOT(std::string_view text) {
    constexpr std::size_t capacity = 255;
    std::string buffer(text.substr(0, capacity));
    std::size_t position = 0;
    while (position < buffer.size()) {
        const std::size_t quote = buffer.find('"', position);
        if (quote == std::string::npos) {
            break;
        }
        buffer.insert(quote, 1, '"');
        if (buffer.size() > capacity) {
            buffer.resize(capacity);
        }
        // Stepping past both quotes keeps the inserted quote from being found and doubled again.
        position = quote + 2;
    }
    return buffer;
}

// Maps sixteen exact colour values to ColorIndex numbers for versions below 9. Any other value,
// such as 100, gives 0, so near colours are not matched.
std::int32_t MSWORDCLASS::colourIndexOf(std::int32_t colour) {
    switch (colour) {
    case 0:
        return 1;
    case 128:
        return 13;
    case 255:
        return 6;
    case 32768:
        return 11;
    case 32896:
        return 14;
    case 65280:
        return 4;
    case 65535:
        return 7;
    case 8388608:
        return 9;
    case 8388736:
        return 12;
    case 8421376:
        return 10;
    case 8421504:
        return 15;
    case 12632256:
        return 16;
    case 16711680:
        return 2;
    case 16711935:
        return 5;
    case 16776960:
        return 3;
    case 16777215:
        return 8;
    default:
        return 0;
    }
}

std::int32_t MSWORDCLASS::GETALIGNMENT() {
    return readNumber("Selection.ParagraphFormat.Alignment");
}

void MSWORDCLASS::SETALIGNMENT(std::uint8_t justification) {
    SETPROPERTY("Selection.ParagraphFormat.Alignment", byteText(justification));
}

void MSWORDCLASS::SETFONTCOLOR(std::int32_t fontcolor) {
    // From version 9 the colour goes to Font.Color unchanged. Below that, or when no interface
    // answers and the version reads 0, it goes through colourIndexOf to Font.ColorIndex.
    if (GETVERSION() >= 9) {
        SETPROPERTY("Selection.Font.Color", number(fontcolor));
        return;
    }
    SETPROPERTY("Selection.Font.ColorIndex", number(colourIndexOf(fontcolor)));
}

void MSWORDCLASS::START() {
    if (rt::automation::OleContainer* control = container()) {
        // The application to create is named before the base START sets the locale on the same
        // container.
        control->setCreate("Word.Application");
    }
    MSOFFICECLASS::START();
}

void MSWORDCLASS::setSeekView(int view) {
    SETPROPERTY(seekViewName, number(view));
}

// Turns every hit of psearch into a merge field named pfield. Each pass sets the find options and
// repeats Selection.Find.Execute while its answer is -1, adding a field at each hit and setting
// the options again before the next search. With pwhere not 0, the header and footer are searched
// first and the original SeekView is restored before the main pass. The result is the main pass's
// last Execute answer cast to a byte; because the loop stops only on an answer other than -1, an
// answer of 0 gives 0.
std::uint8_t MSWORDCLASS::ADDMERGEFIELD(std::string_view psearch, std::string_view pfield,
                                        std::uint8_t pwhere, std::uint8_t matchcase,
                                        std::uint8_t matchwholeword, std::uint8_t matchwildcards,
                                        std::uint8_t startfrombeginning) {
    rt::CString<20> PRANGE;
    std::int32_t VIEWTYPE = 0;
    std::int32_t ORIGINALVIEW = 0;
    std::int32_t found = 0;

    auto FILLSEARCHOPTIONS = [&] {
        if (startfrombeginning != 0) {
            // startfrombeginning moves home again on every call, including the one after each
            // replacement.
            SENDCOMMAND("Selection.HomeKey(6)");
        }
        SENDCOMMAND("Selection.Find.ClearFormatting");
        SETPROPERTY("Selection.Find.Text", psearch);
        SETPROPERTY("Selection.Find.Forward", "1");
        SETPROPERTY("Selection.Find.Wrap", "1");
        SETPROPERTY("Selection.Find.Format", "0");
        SETPROPERTY("Selection.Find.MatchCase", byteText(matchcase));
        SETPROPERTY("Selection.Find.MatchWholeWord", byteText(matchwholeword));
        SETPROPERTY("Selection.Find.MatchWildcards", byteText(matchwildcards));
        SETPROPERTY("Selection.Find.MatchSoundsLike", "0");
        SETPROPERTY("Selection.Find.MatchAllWordForms", "0");
    };
    auto ACTIVATEPAGETEXT = [&](int seekView) {
        // View types 1 and 2 are switched to 3 before the seek view is set; other types are left
        // as they are.
        VIEWTYPE = readNumber("ActiveWindow.ActivePane.View.Type");
        if (VIEWTYPE == 1 || VIEWTYPE == 2) {
            SETPROPERTY("ActiveWindow.ActivePane.View.Type", "3");
        }
        setSeekView(seekView);
    };
    auto REPLACEMENT = [&] {
        // PRANGE keeps at most 19 characters of the range answer, which becomes the first argument
        // of Fields.Add.
        PRANGE = GETPROPERTY("Selection.Range").view().substr(0, 19);
        SENDCOMMAND("ActiveDocument.Content.Find.Execute(\"" + std::string(psearch) + "\")");
        SENDCOMMAND("ActiveDocument.Fields.Add(" + std::string(rt::clip(PRANGE.view())) + "," +
                    number(mergeFieldType) + ",\"" + std::string(rt::clip(pfield)) + "\")");
        SENDCOMMAND("Selection.Find.ClearFormatting");
    };
    auto onePass = [&] {
        FILLSEARCHOPTIONS();
        found = readNumber("Selection.Find.Execute");
        while (found == -1) {
            REPLACEMENT();
            FILLSEARCHOPTIONS();
            found = readNumber("Selection.Find.Execute");
        }
    };

    if (pwhere != 0) {
        // Read before any switch, so the pass over the main document runs in the view the caller
        // had.
        ORIGINALVIEW = readNumber(seekViewName);
        ACTIVATEPAGETEXT(seekHeader);
        onePass();
        ACTIVATEPAGETEXT(seekFooter);
        onePass();
        setSeekView(ORIGINALVIEW);
    }
    onePass();
    return static_cast<std::uint8_t>(found);
}

void MSWORDCLASS::CHECKGRAMMAR() {
    SENDCOMMAND("ActiveDocument.CheckGrammar");
}

void MSWORDCLASS::CHECKSPELLING() {
    SENDCOMMAND("ActiveDocument.CheckSpelling");
}

void MSWORDCLASS::CLOSEALLDOCS() {
    SENDCOMMAND("Documents.Close");
}

void MSWORDCLASS::CLOSEALLDOCS(std::uint8_t savechanges) {
    SENDCOMMAND("Documents.Close(" + byteText(savechanges) + ")");
}

void MSWORDCLASS::CLOSEDOC() {
    SENDCOMMAND("Document.Close");
}

void MSWORDCLASS::CLOSEDOC(std::uint8_t savechanges) {
    SENDCOMMAND("Document.Close(" + byteText(savechanges) + ")");
}

void MSWORDCLASS::CREATEDOC() {
    SENDCOMMAND("Documents.Add");
}

void MSWORDCLASS::CREATEDOC(std::string_view filename) {
    SENDCOMMAND("Documents.Add(\"" + doubledQuotes(filename) + "\")");
}

// lines is the count given to MoveUp, and the selection that move leaves is converted into a table
// with the given style. autofit is applied only for exactly 1, not for other nonzero values.
void MSWORDCLASS::CREATETABLE(std::int16_t style, std::int16_t lines, std::uint8_t autofit) {
    SENDCOMMAND("Application.Selection.MoveUp(5," + number(lines) + ",1)");
    SENDCOMMAND("Application.Selection.ConvertToTable(1,,,," + number(style) + ")");
    if (autofit == 1) {
        SENDCOMMAND("Application.Selection.Cells.AutoFit");
    }
    SENDCOMMAND("Application.Selection.MoveDown(5,1)");
}

void MSWORDCLASS::moveCursor(const char* method, std::int16_t units, std::int16_t unit,
                             std::uint8_t selecting) {
    // The unit goes first and the count second; for example, CURSORDOWN(3, 5, 1) reads
    // "Selection.MoveDown(5,3,1)". It is sent as a GETPROPERTY read, so the prefix applies and the
    // answer is dropped.
    GETPROPERTY(std::string("Selection.") + method + "(" + number(unit) + "," + number(units) +
                "," + truth(selecting) + ")");
}

void MSWORDCLASS::CURSORDOWN(std::int16_t units, std::int16_t unit, std::uint8_t selecting) {
    moveCursor("MoveDown", units, unit, selecting);
}

void MSWORDCLASS::CURSORLEFT(std::int16_t units, std::int16_t unit, std::uint8_t selecting) {
    moveCursor("MoveLeft", units, unit, selecting);
}

void MSWORDCLASS::CURSORRIGHT(std::int16_t units, std::int16_t unit, std::uint8_t selecting) {
    moveCursor("MoveRight", units, unit, selecting);
}

void MSWORDCLASS::CURSORUP(std::int16_t units, std::int16_t unit, std::uint8_t selecting) {
    moveCursor("MoveUp", units, unit, selecting);
}

// Returns true whatever the merge answered; failures show only through errorCount and lastError.
bool MSWORDCLASS::EXECUTEMERGE(std::uint8_t showerrors, std::uint8_t supressblanklines) {
    SETPROPERTY("ActiveDocument.MailMerge.SuppressBlankLines", byteText(supressblanklines));
    SENDCOMMAND("ActiveDocument.MailMerge.Execute(" + byteText(showerrors) + ")");
    return true;
}

rt::String<255> MSWORDCLASS::GETDEFAULTPATHS(std::uint8_t option) {
    return GETPROPERTY("Options.DefaultFilePath(" + byteText(option) + ")");
}

rt::String<255> MSWORDCLASS::GETDOCUMENTNAME() {
    return GETPROPERTY("Documents.Items(1).Name");
}

std::int32_t MSWORDCLASS::GETDOCUMENTVIEW() {
    return readNumber("ActiveWindow.ActivePane.View.Type");
}

std::int32_t MSWORDCLASS::GETDOCUMENTSCOUNT() {
    return readNumber("Documents.Count");
}

rt::String<255> MSWORDCLASS::GETEMAILADDRESSFIELD() {
    return GETPROPERTY("ActiveDocument.MailMerge.MailAddressFieldName");
}

rt::String<255> MSWORDCLASS::GETEMAILSUBJECT() {
    return GETPROPERTY("ActiveDocument.MailMerge.MailSubject");
}

rt::String<255> MSWORDCLASS::GETMERGESOURCE() {
    return GETPROPERTY("ActiveDocument.MailMerge.DataSource.Name");
}

std::int32_t MSWORDCLASS::GETMERGETYPE() {
    return readNumber("ActiveDocument.MailMerge.MainDocumentType");
}

void MSWORDCLASS::GOBOTTOM() {
    // Sent as a read whose answer is dropped, so GOTOP and GOBOTTOM act like SENDCOMMAND calls.
    GETPROPERTY("Selection.EndKey(" + number(6) + ")");
}

void MSWORDCLASS::GOTOP() {
    GETPROPERTY("Selection.HomeKey(" + number(6) + ")");
}

void MSWORDCLASS::INSERTIMAGE(std::string_view filename, std::uint8_t linktofile,
                              std::uint8_t savewithdocument) {
    // The file name is clipped but not quoted, so the caller supplies any quotes the command
    // needs.
    SENDCOMMAND("Selection.InLineShapes.AddPicture(" + std::string(rt::clip(filename)) + "," +
                byteText(linktofile) + "," + byteText(savewithdocument) + ")");
}

void MSWORDCLASS::NEWPAGE() {
    SENDCOMMAND("Selection.InsertBreak(" + number(7) + ")");
}

void MSWORDCLASS::OPENDOC(std::string_view filename, std::uint8_t preadonly) {
    SENDCOMMAND("Documents.Open(\"" + doubledQuotes(filename) + "\",0," + byteText(preadonly) +
                ")");
}

void MSWORDCLASS::OPENDOC(std::string_view filename, std::string_view password,
                          std::uint8_t preadonly) {
    // Only the file name is quoted and doubled; the password goes between quotes as passed.
    SENDCOMMAND("Documents.Open(\"" + doubledQuotes(filename) + "\",0," + byteText(preadonly) +
                ",0,\"" + std::string(password) + "\")");
}

void MSWORDCLASS::PAGESETUP(std::uint8_t papersize, std::uint8_t orientation) {
    SETPROPERTY("ActiveDocument.PageSetup.PaperSize", byteText(papersize));
    SETPROPERTY("ActiveDocument.PageSetup.Orientation", byteText(orientation));
}

void MSWORDCLASS::PRINTDOC(std::uint8_t pcopies, std::uint8_t pbackgroundprint) {
    SENDCOMMAND("Application.ActiveDocument.PrintOut(" + byteText(pbackgroundprint) + ",0,0,,,,," +
                byteText(pcopies) + ",,,0,1,,)");
}

void MSWORDCLASS::PRINTDOC(std::uint8_t pcopies, std::uint8_t pbackgroundprint,
                           std::uint8_t pappend, std::uint8_t prange,
                           std::string_view poutputfilename, std::int32_t pfrom, std::int32_t pto,
                           std::uint8_t pitem, std::string_view ppages, std::uint8_t ppagetype,
                           std::uint8_t pprinttofile, std::uint8_t pcollate) {
    // poutputfilename and the clipped ppages go in without quotes, so each must already be written
    // the way the command needs it.
    SENDCOMMAND("Application.ActiveDocument.PrintOut(" + byteText(pbackgroundprint) + "," +
                byteText(pappend) + "," + byteText(prange) + "," + std::string(poutputfilename) +
                "," + number(pfrom) + "," + number(pto) + "," + byteText(pitem) + "," +
                byteText(pcopies) + "," + std::string(rt::clip(ppages)) + "," +
                byteText(ppagetype) + "," + byteText(pprinttofile) + "," + byteText(pcollate) +
                ")");
}

std::string MSWORDCLASS::READTEXT(std::int32_t pstart, std::int32_t pend) {
    // A range is asked for only when both positions are not 0; if either one is 0, the whole
    // document's range is read.
    const rt::String<255> range =
        pstart != 0 && pend != 0
            ? GETPROPERTY("ActiveDocument.Range(" + number(pstart) + "," + number(pend) + ")")
            : GETPROPERTY("ActiveDocument.Range");
    // The second read goes to the control directly: no prefix, and the lock stays taken.
    const std::string name = range.str() + ".Text";
    rt::automation::OleContainer* control = container();
    return control != nullptr ? control->getProperty(name)
                              : std::string(rt::automation::OleContainer::noInterfaceAnswer);
}

bool MSWORDCLASS::REPLACE(std::string_view search, std::string_view replace, std::uint8_t bookmark,
                          std::uint8_t w_where) {
    // With bookmark set, search is a bookmark name. The replacement is inserted at it in the
    // header or footer chosen by w_where (1 or 2), then again in the main document, and the result
    // is always false.
    if (bookmark != 0) {
        if (w_where == 1) {
            setSeekView(seekHeader);
        } else if (w_where == 2) {
            setSeekView(seekFooter);
        }
        const std::string goTo = "Selection.GoTo(,,,\"" + std::string(search) + "\")";
        const std::string insert = "WordBasic.Insert(\"" + QUOTEOT(replace) + "\")";
        SENDCOMMAND(goTo);
        SENDCOMMAND(insert);
        setSeekView(seekMainDocument);
        SENDCOMMAND(goTo);
        SENDCOMMAND(insert);
        setSeekView(seekMainDocument);
        return false;
    }
    // The header or footer seek is undone at once by the switch to the main document, and the
    // replacement runs over ActiveDocument.Content. The result is true when the Execute answer is
    // not 0.
    if (w_where == 1) {
        setSeekView(seekHeader);
    } else if (w_where == 2) {
        setSeekView(seekFooter);
    }
    setSeekView(seekMainDocument);
    return readNumber("ActiveDocument.Content.Find.Execute(\"" + std::string(search) +
                      "\",0,0,0,0,0,1,1,0,\"" + std::string(replace) + "\",2)") != 0;
}

void MSWORDCLASS::SAVE() {
    SENDCOMMAND("Application.ActiveDocument.Save");
}

void MSWORDCLASS::SAVE(std::string_view filename) {
    // sendSaveAs inserts passwords as passed, so here the empty ones are given as a pair of
    // quotes. The next overload wraps its single password in quotes, and the full overload expects
    // already-quoted passwords from its caller.
    sendSaveAs(filename, 0, "\"\"", "\"\"", 0);
}

void MSWORDCLASS::SAVE(std::string_view filename, std::string_view password) {
    sendSaveAs(filename, 0, "\"" + std::string(password) + "\"", "\"\"", 0);
}

void MSWORDCLASS::SAVE(std::string_view filename, std::uint8_t format, std::string_view password,
                       std::string_view writepassword, std::uint8_t recommendreadonly) {
    sendSaveAs(filename, format, password, writepassword, recommendreadonly);
}

void MSWORDCLASS::sendSaveAs(std::string_view filename, std::uint8_t format,
                             std::string_view password, std::string_view writepassword,
                             std::uint8_t recommendreadonly) {
    // Only the file name is quoted and doubled; format and recommendreadonly are written as digits
    // between fixed arguments.
    SENDCOMMAND("Application.ActiveDocument.SaveAs(\"" + doubledQuotes(filename) + "\"," +
                byteText(format) + ",0," + std::string(password) + ",1," +
                std::string(writepassword) + "," + byteText(recommendreadonly) + ",0)");
}

bool MSWORDCLASS::SEARCH(std::string_view searchstring, std::uint8_t wrapaction,
                         std::uint8_t searchforward, std::uint8_t beginattop,
                         std::uint8_t matchcase, std::uint8_t matchwholeword,
                         std::uint8_t matchwildcards, std::uint8_t matchsoundslike,
                         std::uint8_t matchallwordforms) {
    // Uses the same option sequence as ADDMERGEFIELD's passes, but every flag comes from the
    // caller. The result is false when no interface answers, since the answer then reads "0".
    if (beginattop != 0) {
        SENDCOMMAND("Selection.HomeKey(6)");
    }
    SENDCOMMAND("Selection.Find.ClearFormatting");
    SETPROPERTY("Selection.Find.Text", searchstring);
    SETPROPERTY("Selection.Find.Forward", byteText(searchforward));
    SETPROPERTY("Selection.Find.Wrap", byteText(wrapaction));
    SETPROPERTY("Selection.Find.Format", "0");
    SETPROPERTY("Selection.Find.MatchCase", byteText(matchcase));
    SETPROPERTY("Selection.Find.MatchWholeWord", byteText(matchwholeword));
    SETPROPERTY("Selection.Find.MatchWildcards", byteText(matchwildcards));
    SETPROPERTY("Selection.Find.MatchSoundsLike", byteText(matchsoundslike));
    SETPROPERTY("Selection.Find.MatchAllWordForms", byteText(matchallwordforms));
    return readNumber("Selection.Find.Execute") != 0;
}

void MSWORDCLASS::SENDTEXT(std::string_view text) {
    // QUOTEOT doubles quotes and caps the text at 255 characters, so longer text is typed cut
    // short.
    SENDCOMMAND("Selection.TypeText(\"" + QUOTEOT(text) + "\")");
}

void MSWORDCLASS::SETACTIVEDOCUMENT(std::int32_t indexdocument) {
    SENDCOMMAND("Documents(" + number(indexdocument) + ").Activate");
}

void MSWORDCLASS::SETDEFAULTPATHS(std::uint8_t option, std::string_view optionvalue) {
    SETPROPERTY("Options.DefaultFilePath(" + byteText(option) + ")", optionvalue);
}

void MSWORDCLASS::SETDOCUMENTVIEW(std::uint8_t documentview) {
    SETPROPERTY("ActiveWindow.ActivePane.View.Type", byteText(documentview));
}

void MSWORDCLASS::SETEMAILADDRESSFIELD(std::string_view addressfield) {
    SETPROPERTY("ActiveDocument.MailMerge.MailAddressFieldName", addressfield);
}

void MSWORDCLASS::SETEMAILSUBJECT(std::string_view mailsubject) {
    SETPROPERTY("ActiveDocument.MailMerge.MailSubject", mailsubject);
}

void MSWORDCLASS::pageText(int seekView, std::string_view text, std::uint8_t justification,
                           std::string_view fontname, std::int16_t fontsize, std::uint8_t bold,
                           std::uint8_t italic, std::int32_t fontcolor) {
    // Unlike SETFORMAT, a size of 0 leaves the size alone. The text is typed in the chosen pane,
    // and the view always returns to the main document.
    setSeekView(seekView);
    if (!rt::clip(fontname).empty()) {
        SETFONT(fontname);
    }
    if (fontsize != 0) {
        SETFONTSIZE(fontsize);
    }
    SETBOLD(bold);
    SETITALIC(italic);
    SETFONTCOLOR(fontcolor);
    if (justification != 0) {
        SETALIGNMENT(justification);
    }
    SENDTEXT(text);
    setSeekView(seekMainDocument);
}

void MSWORDCLASS::SETFOOTER(std::string_view text, std::uint8_t justification,
                            std::string_view fontname, std::int16_t fontsize, std::uint8_t bold,
                            std::uint8_t italic, std::int32_t fontcolor) {
    pageText(seekFooter, text, justification, fontname, fontsize, bold, italic, fontcolor);
}

void MSWORDCLASS::SETHEADER(std::string_view text, std::uint8_t justification,
                            std::string_view fontname, std::int16_t fontsize, std::uint8_t bold,
                            std::uint8_t italic, std::int32_t fontcolor) {
    pageText(seekHeader, text, justification, fontname, fontsize, bold, italic, fontcolor);
}

void MSWORDCLASS::SETMARGINS(std::int16_t top, std::int16_t bottom, std::int16_t left,
                             std::int16_t right) {
    SETPROPERTY("ActiveDocument.PageSetup.TopMargin", number(top));
    SETPROPERTY("ActiveDocument.PageSetup.BottomMargin", number(bottom));
    SETPROPERTY("ActiveDocument.PageSetup.LeftMargin", number(left));
    SETPROPERTY("ActiveDocument.PageSetup.RightMargin", number(right));
}

void MSWORDCLASS::SETMERGEOPTIONS(std::uint8_t destination, std::uint8_t supressblanklines) {
    SETPROPERTY("ActiveDocument.MailMerge.Destination", byteText(destination));
    SETPROPERTY("ActiveDocument.MailMerge.SuppressBlankLines", byteText(supressblanklines));
}

void MSWORDCLASS::SETMERGERECORDS(std::int32_t pfrom, std::int32_t pto) {
    SETPROPERTY("ActiveDocument.MailMerge.DataSource.FirstRecord", number(pfrom));
    SETPROPERTY("ActiveDocument.MailMerge.DataSource.LastRecord", number(pto));
}

void MSWORDCLASS::SETMERGESOURCE(std::string_view sourcefile) {
    // From version 9 the clipped path goes in as passed, without quotes. Below that, the path is
    // quoted and a query is built from the file name without folder or extension; for example,
    // C:\data\clients.dbf gives "SELECT * FROM clients".
    const std::string file(rt::clip(sourcefile));
    if (GETVERSION() >= 9) {
        SENDCOMMAND("ActiveDocument.MailMerge.OpenDataSource(" + file + ")");
        return;
    }
    const std::size_t folderEnd = file.find_last_of("/\\:");
    std::string name = folderEnd == std::string::npos ? file : file.substr(folderEnd + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    SENDCOMMAND("ActiveDocument.MailMerge.OpenDataSource(\"" + file +
                "\", 0, False, False, True, False, , , , , , \"\", \"SELECT * FROM " + name +
                "\", \"\")");
}

void MSWORDCLASS::SETMERGETYPE(std::uint8_t mergetype) {
    SETPROPERTY("ActiveDocument.MailMerge.MainDocumentType", byteText(mergetype));
}

} // namespace vomar::office
