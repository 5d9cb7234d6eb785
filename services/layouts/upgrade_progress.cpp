#include "services/layouts/upgrade_progress.h"

#include <cstdio>

namespace services {

namespace {

// A version with leading zeros, as the window shows it.
std::string versionText(int version) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", version);
    return text;
}

} // namespace

UpgradeProgress::~UpgradeProgress() {
    close();
}

void UpgradeProgress::open(int oldVersion, int newVersion, const std::string& message) {
    if (!window_) {
        window_ = std::make_unique<rt::ui::Window>("", rt::ui::Rect{0, 0, 180, 60},
                                                   rt::ui::WindowKind::Dialog);
        window_->setFont(rt::ui::FontSpec{"MS Sans Serif", 8, {}, 0});
        window_->prompt("Upgrading File From Version:").at(8, 6, 100, 10);
        oldVersionControl_ = window_->string("").at(112, 6, 30, 10).id();
        window_->prompt("To Version:").at(8, 18, 100, 10);
        newVersionControl_ = window_->string("").at(112, 18, 30, 10).id();
        messageControl_ = window_->string("").at(8, 30, 164, 10).id();
        progressControl_ = window_->progress(0, 100).at(8, 44, 164, 10).id();
        window_->open();
    }
    window_->control(oldVersionControl_).setText(versionText(oldVersion));
    window_->control(newVersionControl_).setText(versionText(newVersion));
    window_->control(messageControl_).setText(message);
    shownProgress_ = -1;
    setProgress(0);
}

void UpgradeProgress::setMessage(const std::string& message) {
    if (window_) {
        window_->control(messageControl_).setText(message);
        window_->sync();
    }
}

void UpgradeProgress::setProgress(int percent) {
    if (window_ && percent != shownProgress_) {
        shownProgress_ = percent;
        window_->control(progressControl_).setProgress(percent);
        window_->sync();
    }
}

void UpgradeProgress::close() {
    if (window_) {
        window_->close();
        window_.reset();
    }
}

} // namespace services
