/*
 * Drives the word-processing automation server through an AutomationSession and saves documents
 * into temporary folders. The saved files are then checked with python-docx in a separate process,
 * so they are judged by a reader independent of the server. readDocument prints one line per
 * header paragraph, body paragraph and table, and the tests compare those lines. Other tests check
 * edits through the session's own answers, and count errors for calls that must be refused.
 */
#include "automation_session.h"
#include "python_reader.h"

#include <gtest/gtest.h>

namespace {

using automation_test::lines;
using automation_test::runPython;
using automation_test::TempFolder;

struct WordProcessor : AutomationSession {
    WordProcessor() : AutomationSession("Word.Application") {}
};

// Paths are passed into command texts as double-quoted string arguments.
std::string quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

// Prints the header only when it is not linked to a previous section. Runs show font name and size
// in the header, and font name, bold and color in the body. Each value is None unless it is set
// explicitly. python-docx lists all paragraphs before any table, whatever their order in the
// document.
const char* const readDocument = R"(
import sys, docx
document = docx.Document(sys.argv[1])
section = document.sections[0]
for paragraph in ([] if section.header.is_linked_to_previous else section.header.paragraphs):
    print("header", repr(paragraph.text), paragraph.alignment,
          [(run.font.name, run.font.size.pt if run.font.size else None) for run in paragraph.runs])
for paragraph in document.paragraphs:
    print("body", repr(paragraph.text), paragraph.alignment,
          [(run.font.name, run.font.bold, str(run.font.color.rgb) if run.font.color and run.font.color.type else None) for run in paragraph.runs])
for table in document.tables:
    print("table", [[cell.text for cell in row.cells] for row in table.rows])
)";

// The expected lines show where each setting lands. The first text, typed after SeekView is set to
// 9, is read back as the centered Arial 12 header. The texts typed after SeekView is set to 0 are
// body paragraphs. Each "\r\n" closes a paragraph, while "\t" stays in the text.
TEST(WordProcessor, WritesHeaderParagraphsFontsAndAlignmentThatAnIndependentReaderReads) {
    TempFolder folder;
    const auto file = folder / "izvoz.docx";
    WordProcessor word;
    word.run("Documents.Add");
    word.put("ActiveWindow.ActivePane.View.SeekView", "9");
    word.put("Selection.Font.Name", "Arial");
    word.put("Selection.Font.Size", "12");
    word.put("Selection.ParagraphFormat.Alignment", "1");
    // Doubled quotes inside the string argument stand for one quote, as the expected header text
    // 'Udruga "Č" Zagreb' shows.
    word.run("Selection.TypeText(\"Udruga \"\"Č\"\" Zagreb\")");
    word.put("ActiveWindow.ActivePane.View.SeekView", "0");
    word.put("Selection.Font.Name", "Courier");
    word.run("Selection.TypeText(\"Čop Ćirić\tŽana Šimić Đurđa\r\n\")");
    // Bold and the color index apply only to the next paragraph: the run read back is bold with
    // color FF0000, and both settings are reset before the following text.
    word.put("Selection.Font.Bold", "1");
    word.put("Selection.Font.ColorIndex", "6");
    word.run("Selection.TypeText(\"drugi red\r\n\")");
    word.put("Selection.Font.Bold", "0");
    word.put("Selection.Font.ColorIndex", "0");
    word.put("Selection.ParagraphFormat.Alignment", "1");
    word.run("Selection.TypeText(\" -  Kraj ispisa - \r\n\")");
    EXPECT_EQ(word.run("Selection.ParagraphFormat.Alignment"), "1");
    // SaveAs with its extra positional arguments must raise no error and must take the file's name
    // as the document name.
    word.run("Application.ActiveDocument.SaveAs(" + quoted(file) + ",0,0,\"\",1,\"\",0,0)");
    ASSERT_TRUE(word.errors.empty());
    EXPECT_EQ(word.run("ActiveDocument.Name"), "izvoz.docx");

    // The final "\r\n" leaves an empty last paragraph. It has no runs but keeps the centered
    // alignment set before it.
    const auto read = runPython(readDocument, {file.string()});
    ASSERT_EQ(read.exitCode, 0) << read.errors;
    EXPECT_EQ(lines(read.output),
              (std::vector<std::string>{
                  "header 'Udruga \"Č\" Zagreb' CENTER (1) [('Arial', 12.0)]",
                  "body 'Čop Ćirić\\tŽana Šimić Đurđa' None [('Courier', None, None)]",
                  "body 'drugi red' None [('Courier', True, 'FF0000')]",
                  "body ' -  Kraj ispisa - ' CENTER (1) [('Courier', None, None)]",
                  "body '' CENTER (1) []"}));
}

// The two lines typed last are selected with MoveUp and become a 2 by 2 table, split at their
// tabs. Text typed after MoveDown is expected as a body paragraph, not in a cell. No font was ever
// set, so every run reports None.
TEST(WordProcessor, MakesATableOfTheLinesTypedLast) {
    TempFolder folder;
    const auto file = folder / "tablica.docx";
    WordProcessor word;
    word.run("Documents.Add");
    word.run("Selection.TypeText(\"Naslov\r\n\")");
    word.run("Selection.TypeText(\"Ime\tMjesto\r\nČop\tĐakovo\r\n\")");
    word.run("Application.Selection.MoveUp(5,2,1)");
    word.run("Application.Selection.ConvertToTable(1,,,,16)");
    word.run("Application.Selection.Cells.AutoFit");
    word.run("Application.Selection.MoveDown(5,1)");
    word.run("Selection.TypeText(\"ispod\")");
    word.run("ActiveDocument.SaveAs(" + quoted(file) + ")");
    const auto read = runPython(readDocument, {file.string()});
    ASSERT_EQ(read.exitCode, 0) << read.errors;
    EXPECT_EQ(lines(read.output),
              (std::vector<std::string>{"body 'Naslov' None [(None, None, None)]",
                                        "body 'ispod' None [(None, None, None)]",
                                        "table [['Ime', 'Mjesto'], ['Čop', 'Đakovo']]"}));
}

// Answers are "-1" for a successful search and "0" for a failed one. The expectations show the
// lower-case search text replacing both upper-case hits. Range(0,10) covers the first ten
// characters, and the whole text ends in the final paragraph mark "\r".
TEST(WordProcessor, SearchesReplacesAndReadsRanges) {
    WordProcessor word;
    word.run("Documents.Add");
    word.run("Selection.TypeText(\"Dragi IME, hvala IME.\")");
    EXPECT_EQ(word.run("ActiveDocument.Content.Find.Execute(\"ime\",0,0,0,0,0,1,1,0,\"Ana\",2)"),
              "-1");
    EXPECT_EQ(word.run("ActiveDocument.Range(0,10).Text"), "Dragi Ana,");
    // The range that run returns can start a later command, even with spaces before the dot.
    const std::string range = word.run("ActiveDocument.Range(6,9)");
    EXPECT_EQ(word.run(range + "     .Text"), "Ana");
    EXPECT_EQ(word.run("ActiveDocument.Range.Text"), "Dragi Ana, hvala Ana.\r");

    // After HomeKey(6) and a successful Find.Execute, the selection holds the hit, and TypeText
    // replaces it. A failed search then leaves the text as it was.
    word.run("Selection.HomeKey(6)");
    word.put("Selection.Find.Text", "hvala");
    word.put("Selection.Find.Forward", "1");
    word.put("Selection.Find.Wrap", "1");
    EXPECT_EQ(word.run("Selection.Find.Execute"), "-1");
    EXPECT_EQ(word.run("Selection.Text"), "hvala");
    word.run("Selection.TypeText(\"pozdrav\")");
    word.put("Selection.Find.Text", "nema");
    EXPECT_EQ(word.run("Selection.Find.Execute"), "0");
    EXPECT_EQ(word.run("ActiveDocument.Content.Text"), "Dragi Ana, pozdrav Ana.\r");
}

// python-docx writes a header, a right-aligned paragraph, a one-row table of two cells and a
// closing paragraph. Range.Text must join paragraphs and table cells in document order, each ended
// by "\r".
TEST(WordProcessor, OpensADocumentWrittenByAnotherProgram) {
    TempFolder folder;
    const auto original = folder / "predlozak.docx";
    const auto made = runPython(R"(
import sys, docx
from docx.enum.text import WD_ALIGN_PARAGRAPH
document = docx.Document()
document.sections[0].header.paragraphs[0].text = "Zaglavlje Ž"
paragraph = document.add_paragraph("Poštovani Đuro,")
paragraph.alignment = WD_ALIGN_PARAGRAPH.RIGHT
table = document.add_table(rows=1, cols=2)
table.rows[0].cells[0].text = "a"
table.rows[0].cells[1].text = "b"
document.add_paragraph("kraj")
document.save(sys.argv[1])
)",
                                {original.string()});
    ASSERT_EQ(made.exitCode, 0) << made.errors;

    WordProcessor word;
    word.run("Documents.Open(" + quoted(original) + ",0,0)");
    EXPECT_EQ(word.run("ActiveDocument.Range.Text"), "Poštovani Đuro,\ra\rb\rkraj\r");
    // EndKey(6) is expected to put the cursor at the end, so the typed text joins the closing
    // paragraph as 'kraj i još'.
    word.run("Selection.EndKey(6)");
    word.run("Selection.TypeText(\" i još\")");
    const auto copy = folder / "kopija.docx";
    word.run("ActiveDocument.SaveAs(" + quoted(copy) + ")");
    const auto read = runPython(readDocument, {copy.string()});
    ASSERT_EQ(read.exitCode, 0) << read.errors;
    const auto got = lines(read.output);
    // rfind(prefix, 0) == 0 checks only the start of each line, leaving the run lists unchecked.
    ASSERT_EQ(got.size(), 4u) << read.output;
    EXPECT_EQ(got[0].rfind("header 'Zaglavlje Ž' ", 0), 0u) << got[0];
    EXPECT_EQ(got[1].rfind("body 'Poštovani Đuro,' RIGHT (2) ", 0), 0u) << got[1];
    EXPECT_EQ(got[2].rfind("body 'kraj i još' ", 0), 0u) << got[2];
    EXPECT_EQ(got[3], "table [['a', 'b']]");
}

// The file is opened again with 1 as the third argument, and Save on it must add exactly one
// error.
TEST(WordProcessor, AReadOnlyDocumentIsNotSavedOverItself) {
    TempFolder folder;
    const auto file = folder / "samo.docx";
    WordProcessor word;
    word.run("Documents.Add");
    word.run("Selection.TypeText(\"x\")");
    word.run("ActiveDocument.SaveAs(" + quoted(file) + ")");
    word.run("Document.Close(0)");
    word.run("Documents.Open(" + quoted(file) + ",0,1)");
    word.run("Selection.TypeText(\"y\")");
    word.get("Application.ActiveDocument.Save");
    EXPECT_EQ(word.errors.size(), 1u);
}

TEST(WordProcessor, PutsMailMergeFieldsInPlaceOfEveryFoundText) {
    TempFolder folder;
    const auto file = folder / "polja.docx";
    WordProcessor word;
    word.run("Documents.Add");
    word.run("Selection.TypeText(\"Dragi IME, hvala IME.\")");
    // What the class's merge-field operation sends for each hit, until nothing is found.
    word.run("Selection.HomeKey(6)");
    word.put("Selection.Find.Text", "IME");
    word.put("Selection.Find.Wrap", "1");
    int hits = 0;
    while (word.run("Selection.Find.Execute") == "-1" && hits < 10) {
        const std::string range = word.run("Selection.Range");
        word.run("ActiveDocument.Fields.Add(" + range + ",59,\"IME\")");
        ++hits;
    }
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(word.run("ActiveDocument.Content.Text"), "Dragi «IME», hvala «IME».\r");
    word.run("ActiveDocument.SaveAs(" + quoted(file) + ")");
    // Each field must be saved as a w:fldSimple element whose instruction, with type 59, reads
    // MERGEFIELD and the name.
    const auto read = runPython(R"(
import sys, docx
body = docx.Document(sys.argv[1]).element.body
print([field.get(docx.oxml.ns.qn("w:instr")) for field in body.iter(docx.oxml.ns.qn("w:fldSimple"))])
)",
                                {file.string()});
    EXPECT_EQ(read.output, "[' MERGEFIELD IME ', ' MERGEFIELD IME ']\n") << read.errors;
    // Field type 33 is expected to be refused with one error.
    word.get("ActiveDocument.Fields.Add(" + word.run("Selection.Range") + ",33,\"x\")");
    EXPECT_EQ(word.errors.size(), 1u);
}

// The selection types, moves, selects, deletes, copies, cuts and pastes as a person does;
// each step shows the document's text and where the selection lies after it.
TEST(WordProcessor, TheSelectionEditsTheDocumentStepByStep) {
    // Positions count characters from 0, and "\r", "\v" and "\f" each count as one. The document
    // always ends in a final "\r" that the selection does not pass: WholeStory spans 0 to 10 of an
    // 11-character text. As a trace, MoveLeft(1,1,1) from 8 selects the "u" at 7 to 8, Delete
    // removes it, and InsertBreak(6) puts "\v" at 7, leaving the cursor at 8.
    WordProcessor word;
    word.run("Documents.Add");
    const struct {
        const char* command;
        const char* answer;
        const char* text; // of the whole document
        const char* start;
        const char* end;
    } steps[] = {
        {"Selection.TypeText(\"prvi\")", "-1", "prvi\r", "4", "4"},
        {"Selection.TypeParagraph", "-1", "prvi\r\r", "5", "5"},
        {"Selection.TypeText(\"drugi\")", "-1", "prvi\rdrugi\r", "10", "10"},
        {"Selection.MoveLeft(1,2)", "2", "prvi\rdrugi\r", "8", "8"},
        {"Selection.MoveLeft(1,1,1)", "1", "prvi\rdrugi\r", "7", "8"},
        {"Selection.Text", "u", "prvi\rdrugi\r", "7", "8"},
        {"Selection.Delete", "-1", "prvi\rdrgi\r", "7", "7"},
        {"Selection.InsertBreak(6)", "-1", "prvi\rdr\vgi\r", "8", "8"},
        {"Selection.MoveRight(2,1)", "1", "prvi\rdr\vgi\r", "10", "10"},
        {"Selection.WholeStory", "-1", "prvi\rdr\vgi\r", "0", "10"},
        {"Selection.Copy", "-1", "prvi\rdr\vgi\r", "0", "10"},
        {"Selection.Collapse(0)", "-1", "prvi\rdr\vgi\r", "10", "10"},
        {"Selection.Paste", "-1", "prvi\rdr\vgiprvi\rdr\vgi\r", "20", "20"},
        {"Selection.HomeKey(5)", "5", "prvi\rdr\vgiprvi\rdr\vgi\r", "15", "15"},
        {"Selection.EndKey(5,1)", "5", "prvi\rdr\vgiprvi\rdr\vgi\r", "15", "20"},
        {"Selection.Cut", "-1", "prvi\rdr\vgiprvi\r\r", "15", "15"},
        {"Selection.Paste", "-1", "prvi\rdr\vgiprvi\rdr\vgi\r", "20", "20"},
        {"Selection.Collapse", "-1", "prvi\rdr\vgiprvi\rdr\vgi\r", "20", "20"},
        {"Selection.InsertBreak", "-1", "prvi\rdr\vgiprvi\rdr\vgi\f\r\r", "22", "22"},
    };
    // Every step checks the answer, the whole text and both ends of the selection, so a wrong
    // position shows at the step that caused it.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        EXPECT_EQ(word.run(step.command), step.answer);
        EXPECT_EQ(word.run("ActiveDocument.Content.Text"), step.text);
        EXPECT_EQ(word.run("Selection.Start"), step.start);
        EXPECT_EQ(word.run("Selection.End"), step.end);
    }
    // The default InsertBreak in the table inserts "\f" and a new paragraph, while InsertBreak(3)
    // must be refused.
    word.get("Selection.InsertBreak(3)");
    EXPECT_EQ(word.errors.size(), 1u) << "a section break is not offered";
}

TEST(WordProcessor, AnswersWhatItDoesNotOfferAsAnAutomationError) {
    WordProcessor word;
    word.run("Documents.Add");
    for (const char* name : {"ActiveDocument.MailMerge.Execute(1)", "ActiveDocument.CheckSpelling",
                             "Application.ActiveDocument.PrintOut(1,0,0,,,,,1,,,0,1,,)",
                             "Selection.InLineShapes.AddPicture(a.png,0,1)",
                             "Selection.GoTo(,,,\"ZNAK\")", "Application.Run(Makro)"}) {
        // The count is taken before each call, so a call that adds no error or two errors fails on
        // its own.
        const std::size_t before = word.errors.size();
        word.get(name);
        EXPECT_EQ(word.errors.size(), before + 1) << name;
    }
}

} // namespace
