/*
 * Starts the help viewer from the current folder without waiting, and shows its path in a message
 * when it cannot be started.
 */
#include "reports/report_help.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/detached_process.h"
#include "runtime/ui/message_box.h"

#include <filesystem>

namespace reports {

void showReportHelp() {
    std::error_code error;
    // On failure the path is empty, so the viewer is sought as a bare "hh.exe".
    const std::filesystem::path folder = std::filesystem::current_path(error);
    const std::filesystem::path program = folder / "hh.exe";
    if (!rt::startDetached(program, {"help/QX-report.chm::/start.html"}, folder)) {
        rt::ui::message(rt::utf8ToCp1250("Pomoć nije instalirana: ") + program.string(), "",
                        rt::ui::Icon::Exclamation);
    }
}

} // namespace reports
