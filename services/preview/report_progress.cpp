/*
 * Shows a small dialog with a progress bar, the progress text and a cancel button for an
 * rt::report::Progress, and passes the user's cancel on to it. The two shorter constructors
 * delegate to the full one with the default caption and button; it builds and opens the window and
 * draws it once. Each update drains this window's queued events, cancels on the button or the
 * close box, and redraws only when the percentage moved. close, which the destructor also runs,
 * drops the window; after that, update only reports whether the progress was cancelled.
 */
#include "services/preview/report_progress.h"

#include "runtime/ui/thread_events.h"

namespace services {

ReportProgressWindow::ReportProgressWindow(rt::report::Progress& progress)
    : ReportProgressWindow(progress, std::string(rt::report::progressCaption)) {}

ReportProgressWindow::ReportProgressWindow(rt::report::Progress& progress, std::string caption)
    : ReportProgressWindow(progress, std::move(caption), CancelButton{}) {}

ReportProgressWindow::ReportProgressWindow(rt::report::Progress& progress, std::string caption,
                                           CancelButton cancel)
    : progress_(progress) {
    window_ = std::make_unique<rt::ui::Window>(std::move(caption), rt::ui::Rect{0, 0, 160, 62},
                                               rt::ui::WindowKind::Dialog);
    bar_ = window_->progress(0, 100).at(8, 8, 144, 10).id();
    text_ = window_->string(progress_.text()).at(8, 24, 144, 10).id();
    cancel_ = window_->button(std::move(cancel.text)).at(56, 40, 48, 14).id();
    if (!cancel.tip.empty()) {
        window_->control(cancel_).setTip(std::move(cancel.tip));
    }
    window_->open();
    update();
}

ReportProgressWindow::~ReportProgressWindow() {
    close();
}

bool ReportProgressWindow::update() {
    if (!window_) {
        return !progress_.cancelled();
    }
    // What the user did since the last step: only Cancel and the close box count here.
    const auto events = rt::ui::threadEvents();
    // tryTake takes only this window's events, so the events of other windows stay queued.
    while (const auto event = events->tryTake(window_->id())) {
        if ((event->kind == rt::ui::EventKind::Accepted && event->control == cancel_) ||
            event->kind == rt::ui::EventKind::CloseWindow) {
            progress_.cancel();
        }
    }
    window_->reportTakenInput();
    // shownPercent_ starts at -1, so the first update always draws the bar and the text.
    if (progress_.percent() != shownPercent_) {
        shownPercent_ = progress_.percent();
        window_->control(bar_).setProgress(shownPercent_);
        window_->control(text_).setText(progress_.text());
        window_->sync();
    }
    return !progress_.cancelled();
}

void ReportProgressWindow::close() {
    if (window_) {
        window_->close();
        window_.reset();
    }
}

} // namespace services
