#pragma once

// The settings of the schema tool: the parameter file setup_app.inc ("|"-separated lines of
// name, value and an ignored third field; a name beginning with ";" is a comment), the queue
// of its parameters read once at start-up, the lookup QSET, and the connection and project
// settings shared by every window of the tool.

#include "runtime/core/fixed_text.h"
#include "runtime/core/queue.h"
#include "runtime/data/table.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace generator {

// ---- SETUP (prefix SET): the parameter file ----

struct SetupRecord {
    rt::String<255> A1; // name
    rt::String<255> A2; // value
    rt::String<255> A3; // ignored
};
const rt::data::TableDeclaration& setupDeclaration();
extern rt::data::Table<SetupRecord> SETUP;

// ---- SetupQueue (prefix QS) ----

struct SetupQueueRow {
    rt::String<20> NAREDBA;      // name, cut to 20 characters
    rt::String<255> OPISNAREDBE; // value
};
extern rt::Queue<SetupQueueRow> SetupQueue;

// ---- Settings shared by all windows ----

extern rt::String<222> SetupFile;   // the current folder and "/setup_app.inc"
extern rt::String<222> ReportOwner; // owner (ODBC connection) of QXREPORT: MYSQLPUT
extern rt::String<100> GLO_HOST;
extern std::int32_t GLO_PORT;
extern rt::String<50> GLO_USER;
extern rt::String<100> GLO_PASSWORD; // 100: a longer password than 20 must not be cut
extern rt::String<50> GLO_DATEBASE;
extern rt::String<50> ProjectName;
extern rt::String<222> ProjectPath;
extern rt::String<35> GLO_TABELA; // the table selected in the schema browser

// The web-site settings group (SA): filled from the parameters of the same names.
struct SaGroup {
    rt::String<20> HOST;
    rt::String<20> USER;
    rt::String<20> PASSWORD;
    rt::String<20> PORT;
    rt::String<100> DATABASE;
    rt::String<30> KODNA_TABELA;
    rt::String<20> FORMAT_DATUMA;
    rt::String<20> FORMAT_VREMENA;
    rt::String<255> OSNOVNA_META;
    rt::String<100> NAZIV_SKRACEN;
    rt::String<255> NAZIV_PUNI;
    rt::String<255> NAZIV_OPIS;
    rt::String<255> MJESTO_FIRME;
    rt::String<255> ADRESA;
    rt::String<255> DNO_PRVI_RED;
    rt::String<255> DNO_DRUGI_RED;
    rt::String<255> DNO_TRECI_RED;
    rt::String<255> OSNOVNI_CSS;
};
extern SaGroup SA;

// The value of the parameter `name` (compared as cut or padded to 20 characters). A name
// that is not there shows "Parametar nije podešen|", the name, "|" and the error text, and
// gives an empty value.
rt::String<255> QSET(std::string_view name);

// The current folder as the tool names files in it (no trailing slash).
std::string currentFolder();

// The lines of a new parameter file, in their order: the dated comment, then MYSQL, HOST,
// PORT, USER, PASS, PROJEKT and DATABASE (and MYSQLPUT, when mysql_server.ini gives a
// connection). The connection comes from mysql_server.ini of the current folder when that
// file names a server; otherwise the built-in defaults stand.
struct SetupLine {
    std::string name;
    std::string value;
};
std::vector<SetupLine> defaultSetupLines();

// Creates setup_app.inc with its default lines when it does not exist (readable by its
// owner only, as it holds a password); the messages of a failed step as the start-up shows
// them.
void createDefaultSetup();

// Start-up of the frame: SetupFile, the default file, the queue of parameters, and the
// shared settings (each connection setting only while it is still empty).
void LoadSetup();

} // namespace generator
