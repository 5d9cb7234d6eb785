/*
 * Lets the person pick a printer and keeps the choice under the key "Printer" of the program's
 * settings file. At the start the kept name is read back and made the current printer again.
 */
#include "services/desktop/kept_printer.h"

#include "runtime/core/cp1250.h"
#include "runtime/report/printer.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/standard_dialogs.h"
#include "services/desktop/ini_file.h"
#include "services/desktop/program_settings_file.h"

#include <string>

namespace services {

namespace {

constexpr std::string_view printerKey = "Printer";

} // namespace

bool choosePrinter(std::string_view caption) {
    std::string printer = rt::report::currentPrinter().name;
    // The dialog edits `printer` in place; on cancel neither the current printer nor the file
    // changes.
    if (!rt::ui::printerDialog(caption, printer)) {
        return false;
    }
    rt::report::setCurrentPrinter(rt::report::printerNamed(printer));
    // A failed write does not undo the choice: the printer stays current for this run, and the
    // person is told with the file's reason added to the text.
    if (const std::string problem =
            shell::writeIniValueProblem(shell::programSettingsPath(), shell::programSettingsSection,
                                        std::string(printerKey), printer);
        !problem.empty()) {
        rt::ui::message(rt::utf8ToCp1250("Printer je odabran, ali neće biti zapamćen za "
                                         "sljedeće pokretanje programa.|") +
                            problem,
                        rt::utf8ToCp1250("Pogreška"), rt::ui::Icon::Exclamation);
    }
    return true;
}

void restoreKeptPrinter() {
    const std::string kept = shell::readIniValue(shell::programSettingsPath(),
                                                 shell::programSettingsSection, printerKey);
    // An empty value (no file, no key, or an unreadable file) leaves the current printer as it is.
    if (!kept.empty()) {
        rt::report::setCurrentPrinter(rt::report::printerNamed(kept));
    }
}

} // namespace services
