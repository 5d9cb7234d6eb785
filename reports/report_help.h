#pragma once

// The help of the data view and the layout editor: the help viewer hh.exe of the current
// folder on "help/QX-report.chm::/start.html", started without waiting; a message when it
// cannot be started.

namespace reports {

void showReportHelp();

} // namespace reports
