#include "reports/report_help.h"

#include "runtime/core/cp1250.h"
#include "runtime/ui/message_box.h"

#include <QProcess>
#include <QString>
#include <filesystem>

namespace reports {

void showReportHelp() {
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    const QString program = QString::fromStdString(folder + "/hh.exe");
    if (!QProcess::startDetached(program, {"help/QX-report.chm::/start.html"},
                                 QString::fromStdString(folder))) {
        rt::ui::message(rt::utf8ToCp1250("Pomoć nije instalirana: ") + program.toStdString(), "",
                        rt::ui::Icon::Exclamation);
    }
}

} // namespace reports
