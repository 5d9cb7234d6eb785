/*
 * Writes the two generated sources through the line-driver table TMPASCII, one record per line.
 * BeginCodeFile sets CodeFile, makes the file anew and writes the dated header; addLine appends
 * records; EndCodeFile writes the closing line and closes. writeFileList and writeDeclarations
 * each walk the catalogues between one such pair, so a Begin must come before any line of a
 * source. Failures along the way are kept, first one only, in a thread-local text that
 * generateSources clears before a run and reports after it.
 */
#include "generator/code_generator.h"

#include "generator/catalog_files.h"
#include "generator/clock_texts.h"
#include "generator/settings.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/croatian_case.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/data/table.h"
#include "runtime/ui/message_box.h"

#include <vector>

namespace generator {

// TMPASCII takes its name from this, so it has to hold the new source's path before the table is
// made and opened.
rt::String<255> CodeFile;

namespace {

using rt::data::field;
using rt::data::TableDeclaration;

// TMPASCII: the generated source, one line per record. The line keeps its trailing blanks.
struct TmpAsciiRecord {
    rt::CString<1025> RED;
};

const TableDeclaration& tmpAsciiDeclaration() {
    static const TableDeclaration decl = [] {
        TableDeclaration t;
        t.label = "TMPASCII";
        t.prefix = "TMP";
        t.driver = rt::data::DriverKind::Line;
        t.recordSize = sizeof(TmpAsciiRecord);
        t.fields = {field("TMP:RED", &TmpAsciiRecord::RED)};
        // The name is a function of CodeFile rather than a fixed text, so this one declaration
        // serves whichever source BeginCodeFile names.
        t.name = [] { return CodeFile.clipped(); };
        return t;
    }();
    return decl;
}

rt::data::Table<TmpAsciiRecord> TMPASCII(&tmpAsciiDeclaration);

// The first failure in making the sources of this thread's run: the file and the error; empty
// while every step went well.
thread_local std::string codeFileFailure;

// Later failures of the same run are dropped, so the message names the earliest file and error,
// e.g. "<folder>/DeclarDat.inc: <error> (<driver error>)" when the driver adds a text.
void noteFailure() {
    if (codeFileFailure.empty()) {
        codeFileFailure = CodeFile.clipped() + ": " + rt::errorText();
        if (const std::string driver = rt::fileError(); !driver.empty()) {
            codeFileFailure += " (" + driver + ")";
        }
    }
}

void addLine(std::string_view line) {
    if (!TMPASCII.isOpen()) {
        return; // the failure to make the file is noted already
    }
    TMPASCII->RED = line;
    if (!TMPASCII.add()) {
        noteFailure();
    }
}

std::string clipped(std::string_view text) {
    return std::string(rt::clip(text));
}

// The table rows in the file's own order (the order in which they were added).
template <class Each>
void forEachRow(rt::data::TableBase& file, Each each) {
    file.set();
    while (file.next()) {
        each();
    }
}

std::int32_t writeFileList() {
    std::int32_t tables = 0;
    BeginCodeFile("PopisDatoteka");
    forEachRow(TABLICE, [&] {
        // Names are upper-cased here only: a row "sifre" gives the lines "  OF 'SIFRE'" and "
        // QXFile  &= SIFRE".
        const std::string name = rt::upper(rt::clip(TABLICE->NAZIV.view()));
        addLine("  OF '" + name + "'");
        addLine("    QXFile  &= " + name);
        ++tables;
    });
    EndCodeFile();
    return tables;
}

std::int32_t writeDeclarations() {
    std::int32_t tables = 0;
    BeginCodeFile("DeclarDat");
    // Every table row, then every column row of the table, each in the file's own order.
    std::vector<std::string> names;
    // The names are gathered first; each table then costs one full pass over POLJA, so ten tables
    // read every column row ten times.
    forEachRow(TABLICE, [&] { names.push_back(clipped(TABLICE->NAZIV.view())); });
    for (const std::string& t : names) {
        addLine(t + "     FILE,DRIVER('ODBC'),OWNER('" + GLO_DATEBASE.clipped() + "," +
                GLO_USER.clipped() + "'),NAME('" + t + "'),PRE(" + t + "),BINDABLE,CREATE,THREAD");
        addLine("PRIMARY                  KEY(" + t + ":id),NOCASE,OPT,PRIMARY");
        addLine("Record                   RECORD,PRE()");
        forEachRow(POLJA, [&] {
            // Columns belong to a table by exact, case-sensitive match of the clipped names.
            if (clipped(POLJA->TABLICA.view()) != t) {
                return;
            }
            const std::string line =
                columnDeclaration(rt::clip(POLJA->POLJE.view()), POLJA->VRSTA.view());
            // A column of a type columnDeclaration does not know is left out of the declaration
            // entirely.
            if (!line.empty()) {
                addLine(line);
            }
        });
        // The first END closes the RECORD opened above, the second the FILE declaration.
        addLine("  END");
        addLine("  END");
        ++tables;
    }
    EndCodeFile();
    return tables;
}

} // namespace

void BeginCodeFile(std::string_view name) {
    // E.g. "DeclarDat" becomes "<current folder>/DeclarDat.inc".
    CodeFile = currentFolder() + "/" + std::string(name) + std::string(codeFileExtension);
    TMPASCII.close();
    // When either step fails the failure is noted and the file stays closed, so every later
    // addLine of this source is skipped.
    if (!TMPASCII.create() || !TMPASCII.open()) {
        noteFailure();
        return;
    }
    // E.g. a header ending ":12.03.2025 14:05".
    addLine("!-Datoteka forimrana ca QX robotom :" + dateText(rt::today()) + " " +
            hoursMinutes(rt::clock(), ':'));
}

void EndCodeFile() {
    addLine("! --Kraj  --");
    // Only an open file is closed; a close that fails counts as the run's failure like a failed
    // write.
    if (TMPASCII.isOpen() && !TMPASCII.close()) {
        noteFailure();
    }
}

// Matched by prefix and case-sensitively: "int(11)" gives "id  long ", "varchar(45)" gives "naziv
// string(255)", "decimal(10,2)" gives "iznos   decimal(10,2)"; "text", "datetime" or "INT" give an
// empty text. "varchar" does not start with "char", so the two never meet.
std::string columnDeclaration(std::string_view column, std::string_view type) {
    const std::string c(column);
    if (type.starts_with("int")) {
        return c + "  long ";
    }
    if (type.starts_with("char")) {
        return c + "  string(255) ";
    }
    if (type.starts_with("varchar")) {
        return c + "  string(255)";
    }
    if (type.starts_with("decimal")) {
        return c + "   " + clipped(type);
    }
    return {};
}

std::string generateSources() {
    // Cleared first so that a failure of an earlier run on this thread is not reported again.
    codeFileFailure.clear();
    writeFileList();
    const std::int32_t tables = writeDeclarations();
    // Either source failing suppresses the count; the count shown is that of DeclarDat.
    if (!codeFileFailure.empty()) {
        rt::ui::message(rt::utf8ToCp1250("Datoteka nije formirana|") + codeFileFailure,
                        rt::utf8ToCp1250("Pogreška"), rt::ui::Icon::Exclamation);
        return codeFileFailure;
    }
    rt::ui::message("Datoteka je formirana |Broj tabela:" + std::to_string(tables));
    return {};
}

} // namespace generator
