#pragma once

// PROCESSWINDOW: the window without a caption that shows the conversion of a file from an
// older layout: "Upgrading File From Version:" and "To Version:" with the two versions, a line
// of text (the file, later "Building key(s). Please Wait...") and the per cent copied.

#include "runtime/ui/window.h"

#include <memory>
#include <string>

namespace services {

class UpgradeProgress {
public:
    UpgradeProgress() = default;
    ~UpgradeProgress();
    UpgradeProgress(const UpgradeProgress&) = delete;
    UpgradeProgress& operator=(const UpgradeProgress&) = delete;

    // Opens the window (once; later calls show the new values).
    void open(int oldVersion, int newVersion, const std::string& message);
    bool opened() const { return window_ != nullptr; }
    void setMessage(const std::string& message);
    // 0 to 100; redrawn when it changes.
    void setProgress(int percent);
    void close();

private:
    std::unique_ptr<rt::ui::Window> window_;
    int oldVersionControl_ = 0;
    int newVersionControl_ = 0;
    int messageControl_ = 0;
    int progressControl_ = 0;
    int shownProgress_ = -1;
};

} // namespace services
