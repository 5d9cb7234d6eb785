#pragma once

// ISPISI: the report menu "Meni izvještaja". On the left the tree of report entries read from
// meni.inc (only the section GLO:METODAISPIS names, expanded, when it names one; else all of
// it, collapsed), on the right the criteria tab of the chosen entry; "Start" runs the entry's
// report code. Everything it opens runs on its thread and blocks it until closed.

#include <string>

void ISPISI();

// UPIT: the window "Upit" showing the statement GLO:UPIT.
void UPIT();

namespace reports {

// The menu file shipped with the program, as cp1250 text.
std::string shippedMenuFile();

// Writes the shipped menu file into the current folder as meni.inc when there is none, and
// adds the shipped column layout of every list whose key the folder's QXISPIS does not hold
// (a layout the office has is never changed).
void installMenuFile();

// Makes the windows and codes of the reports known to the window catalogue and the data-view
// call: ISPISI, UPIT, the data view and the report codes.
void registerReportWindows();

} // namespace reports
