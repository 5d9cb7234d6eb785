#pragma once

// The window that a long report shows while it renders: the caption "Generating Report", a
// progress bar, the text "  40% Completed" and a "Cancel" button. The report's loop calls
// update() after each step; the window shows the progress and takes what the user did in
// the meantime. Cancel (or the close box) cancels the progress, and the loop stops:
//
//     rt::report::Progress progress(rows.size());
//     services::ReportProgressWindow window(progress);
//     for (const auto& row : rows) {
//         if (!window.update()) break;        // the user cancelled
//         ... print the row's band ...
//         progress.advance();
//     }

#include "runtime/report/progress.h"
#include "runtime/ui/window.h"

#include <memory>
#include <string>

namespace services {

class ReportProgressWindow {
public:
    explicit ReportProgressWindow(rt::report::Progress& progress);
    // The same window for another long job, under its own caption.
    ReportProgressWindow(rt::report::Progress& progress, std::string caption);
    // With a cancel button of another text (and tip).
    struct CancelButton {
        std::string text = "Cancel";
        std::string tip;
    };
    ReportProgressWindow(rt::report::Progress& progress, std::string caption, CancelButton cancel);
    ~ReportProgressWindow();
    ReportProgressWindow(const ReportProgressWindow&) = delete;
    ReportProgressWindow& operator=(const ReportProgressWindow&) = delete;

    // Shows the progress (redrawn only when its percentage changed) and takes the user's
    // actions; false once the report is cancelled.
    bool update();

    void close();

private:
    rt::report::Progress& progress_;
    std::unique_ptr<rt::ui::Window> window_;
    int bar_ = 0;
    int text_ = 0;
    int cancel_ = 0;
    int shownPercent_ = -1;
};

} // namespace services
