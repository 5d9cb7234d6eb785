#pragma once

// The printer that the person chose last, kept for the program's next start: every printer
// dialog of the program (the frame's "Odabir printer", the report menu's, the data view's and
// its layout editor's, the print preview's "Podesavanje printera") sets the current printer
// and keeps it under the key "Printer" of the program's settings file
// (program_settings_file.h): a queue's name, or the file that the dialog prints into. The
// start makes the kept printer the current one again.

#include <string_view>

namespace services {

// Asks with the printer dialog under `caption`, the current printer offered; the printer
// chosen becomes the current one and is kept (a file that cannot keep it is told). False when
// the dialog was cancelled.
bool choosePrinter(std::string_view caption);

// At the start: the kept printer becomes the current one; none kept, the default queue stays.
void restoreKeptPrinter();

} // namespace services
