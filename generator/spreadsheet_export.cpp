/*
 * Exports the marked columns of the table selected in the schema browser to a workbook.
 * markedColumns takes the POLJA rows of GLO_TABELA with OZN 1, and exportStatement quotes their
 * names into a SELECT. The result table QXREPORT runs that SELECT on the connection ReportOwner
 * names. exportMarkedColumns then copies up to 30 columns of each result row into the spreadsheet
 * hosted in the window's OLE control and saves it under radnidir. QXREPORT is shared through its
 * use count: it is opened only at zero and closed when the export brings the count back to zero.
 */
#include "generator/spreadsheet_export.h"

#include "generator/catalog_files.h"
#include "generator/settings.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/data/local_path.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "services/layouts/check_open.h"
#include "services/office/msexcel_class.h"
#include "services/office/saved_file.h"
#include "services/office/window_ole_host.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace generator {

namespace {

using rt::data::TableDeclaration;

// Column j of a result row as the sheet receives it: the first 23 up to their terminator,
// the others with the blanks that pad them.
std::string resultValue(int column) {
    // The column is 1-based, so column 1 reads fields[0], taken from the current record buffer at
    // that field's offset.
    const auto& f = QXREPORT.declaration().fields[static_cast<std::size_t>(column - 1)];
    const char* data = reinterpret_cast<const char*>(QXREPORT.recordBytes() + f.offset);
    if (f.kind == rt::data::FieldKind::CString) {
        // strnlen stops at the capacity, so a text field filled to its end without a terminator is
        // not read past.
        return std::string(data, ::strnlen(data, f.capacity));
    }
    return std::string(data, f.capacity);
}

// Opens the result table on the connection MYSQLPUT names. A missing MYSQLPUT or a server
// that cannot be reached is said, and the window stays as it was; false then.
bool openResultTable() {
    const std::string failed = rt::utf8ToCp1250("Export u XLS nije moguć: ");
    if (rt::clip(ReportOwner.view()).empty()) {
        rt::ui::message(failed + rt::utf8ToCp1250("parametar MYSQLPUT nije podešen u ") +
                            SetupFile.clipped(),
                        rt::utf8ToCp1250("Pogreška"), rt::ui::Icon::Exclamation);
        return false;
    }
    if (!QXREPORT.open()) {
        std::string why = rt::errorText();
        if (const std::string server = rt::fileError(); !server.empty()) {
            why += " (" + server + ")";
        }
        rt::ui::message(failed + rt::utf8ToCp1250("veza sa serverom iz MYSQLPUT nije uspjela: ") +
                            why,
                        rt::utf8ToCp1250("Pogreška"), rt::ui::Icon::Exclamation);
        return false;
    }
    return true;
}

} // namespace

const TableDeclaration& qxreportDeclaration() {
    static const TableDeclaration decl = [] {
        // Copies the layout and replaces only its name and owner; the owner lambda reads
        // ReportOwner each time it is called, not once when this static is built.
        TableDeclaration t = ::qxreportDeclaration();
        t.name = [] { return std::string("qxreport"); };
        t.owner = [] { return ReportOwner.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<::QxReportRecord> QXREPORT(&qxreportDeclaration);

// Example: a`b becomes `a``b`, so a backquote inside a name cannot end the identifier.
std::string quotedIdentifier(std::string_view name) {
    std::string quoted = "`";
    for (const char c : name) {
        quoted += c;
        if (c == '`') {
            quoted += '`';
        }
    }
    return quoted + "`";
}

std::string columnLetters(int column) {
    std::string letters;
    // Bijective base 26: subtracting 1 before each step makes 26 give Z instead of a carry. For
    // 28, 27 % 26 gives B and n becomes 1, which puts A in front, so AB; zero or a negative column
    // gives an empty string.
    for (int n = column; n > 0; n = (n - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return letters;
}

namespace {

// The names of the marked columns of the selected table, in the catalogue's order.
std::vector<std::string> markedColumns() {
    std::vector<std::string> names;
    POLJA.set();
    while (POLJA.next()) {
        if (rt::clip(POLJA->TABLICA.view()) == rt::clip(GLO_TABELA.view()) && POLJA->OZN == 1) {
            names.emplace_back(rt::clip(POLJA->NAZIVPOLJA.view()));
        }
    }
    return names;
}

// What the saved-file message names as exported: the marked columns, as many as the
// workbook holds, joined by ", ".
std::string exportedColumnNames() {
    std::string shown;
    int column = 0;
    for (const std::string& name : markedColumns()) {
        // Stops after 30 names, the same limit the copy loop puts on columns, so the message names
        // only columns that reach the sheet.
        if (++column > 30) {
            break;
        }
        shown += (shown.empty() ? "" : ", ") + name;
    }
    return shown;
}

} // namespace

std::string exportStatement(std::string_view query, int& count) {
    std::string columns;
    const std::vector<std::string> names = markedColumns();
    // count holds every marked column, even past 30; the export caps it when writing.
    count = static_cast<int>(names.size());
    for (const std::string& name : names) {
        columns += quotedIdentifier(name) + ",";
    }
    if (!columns.empty()) {
        columns.pop_back();
    }
    // The user's query text follows the table name as typed, only clipped.
    return "SELECT " + columns + "  FROM  " + quotedIdentifier(rt::clip(GLO_TABELA.view())) + " " +
           std::string(rt::clip(query));
}

std::string exportWorkbookPath() {
    return currentFolder() + "/radnidir/" + std::string(rt::clip(GLO_TABELA.view())) + ".xlsx";
}

void exportMarkedColumns(rt::ui::Window& window, int control, std::string_view query) {
    const std::string columnNames = exportedColumnNames();
    int count = 0;
    const std::string statement = exportStatement(query, count);
    // Opened only when no other user holds QXREPORT; a failed open returns before the count is
    // raised, so there is nothing to undo.
    if (QXREPORT.used() == 0 && !openResultTable()) {
        return;
    }
    ++QXREPORT.used();
    const bool sent = QXREPORT.sql(statement);
    // Read right after the statement, before the spreadsheet calls below can change the error
    // state.
    const std::string errorText = rt::fileError() + " " + rt::errorText();
    if (!sent) {
        rt::ui::message("Gre\x9Aka:" + errorText);
    } else {
        const std::string target = exportWorkbookPath();
        std::error_code ignored;
        // The result of creating the folder is ignored here; only the save below reports a
        // failure.
        std::filesystem::create_directories(rt::data::localPath(currentFolder() + "/radnidir"),
                                            ignored);
        vomar::office::WindowOleHost host(window);
        vomar::office::MSEXCELCLASS excel;
        excel.INIT(&host, control, 1, 1, 1);
        int rows = 0;
        std::string failure;
        {
            // The wait cursor lasts only for this block, so it is gone before either message
            // appears.
            const rt::ui::WaitCursor waiting;
            // A workbook left there by an earlier export is opened as well; none is no error.
            excel.SETREPORTEXCEPTION(0);
            excel.OPENFILE("C:\\TMP.XLS");
            excel.SETREPORTEXCEPTION(1);
            excel.CREATEFILE();
            // rows counts result rows; result row k goes to sheet row k+1, so the first row lands
            // in A1, B1 and on.
            for (; QXREPORT.next(); ++rows) {
                for (int column = 1; column <= std::min(count, 30); ++column) {
                    excel.ASSIGN(columnLetters(column) + std::to_string(rows + 1),
                                 resultValue(column));
                }
            }
            // The workbook is kept in the working folder, where the user finds it again.
            failure = vomar::office::saveReplacing(
                excel, rt::data::localPath(target),
                {[&](const std::string& file) { excel.SAVE(file); }, [&] { excel.CLOSE(0); },
                 [&](const std::string& file) { excel.OPENFILE(file); }});
        }
        if (failure.empty()) {
            rt::ui::message(rt::utf8ToCp1250("Export u XLS: ") + std::to_string(rows) +
                                rt::utf8ToCp1250(" redova tablice ") +
                                std::string(rt::clip(GLO_TABELA.view())) +
                                rt::utf8ToCp1250(" spremljeno je u datoteku|") + target +
                                rt::utf8ToCp1250("|Stupci: ") + columnNames,
                            "Export u XLS", rt::ui::Icon::Information);
        } else {
            rt::ui::message(rt::utf8ToCp1250("Export u XLS nije moguć: datoteka ") + target +
                                rt::utf8ToCp1250(" nije spremljena.|") + failure,
                            rt::utf8ToCp1250("Pogreška"), rt::ui::Icon::Exclamation);
        }
    }
    // Balances the increment above on every path past it; the table closes only when this export
    // was its last user.
    if (--QXREPORT.used() == 0) {
        QXREPORT.close();
    }
}

} // namespace generator
