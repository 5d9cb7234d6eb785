/*
 * Carries the runtime's window calls from procedure threads to the GUI thread. Each change is
 * first applied to a headless mirror, whose events go to a sink of its own, and is then queued as
 * work on the GuiHost. toGui queues while it holds the host mutex, and shutdown clears the host
 * under the same mutex, so once the host is gone any further work is dropped.
 */
#include "runtime/qt/qt_backend.h"

#include "runtime/qt/gui_host.h"
#include "runtime/qt/hand_over.h"
#include "runtime/qt/qt_driver.h"
#include "runtime/ui/headless/backend.h"
#include "runtime/ui/thread_events.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace rt::qt {

QtBackend::QtBackend()
    : host_(new GuiHost), mirror_(std::make_shared<rt::ui::HeadlessBackend>()),
      sink_(std::make_shared<rt::ui::ThreadEvents>(0)) {
    driver_ = std::make_unique<QtDriver>(*this);
}

QtBackend::~QtBackend() {
    shutdown();
}

void QtBackend::shutdown() {
    GuiHost* host = nullptr;
    {
        const std::lock_guard lock(hostMutex_);
        host = host_.data();
        host_ = nullptr;
    }
    delete host;
}

GuiHost* QtBackend::host() const {
    const std::lock_guard lock(hostMutex_);
    return host_.data();
}

rt::ui::UserDriver& QtBackend::driver() {
    return *driver_;
}

template <class Work>
void QtBackend::toGui(Work work) {
    const std::lock_guard lock(hostMutex_);
    if (!host_) {
        return;
    }
    // The work is kept in a shared object: queued calls copy their functor.
    auto shared = std::make_shared<Work>(std::move(work));
    GuiHost* host = host_.data();
    // give() runs before the work is queued and take() runs on the GUI thread before the work
    // does, one pair for each call.
    handOver::give();
    QMetaObject::invokeMethod(
        host,
        [host, shared] {
            handOver::take();
            (*shared)(*host);
        },
        Qt::QueuedConnection);
}

void QtBackend::windowOpened(rt::ui::WindowSnapshot window) {
    rt::ui::WindowSnapshot mirrored = window;
    mirrored.events = sink_; // the mirror never talks to the procedure threads
    mirror_->windowOpened(std::move(mirrored));
    // The GUI host gets the procedure's own snapshot, with its events, unlike the mirror.
    toGui([window = std::move(window)](GuiHost& host) mutable {
        host.openWindow(std::move(window));
    });
}

void QtBackend::windowChanged(rt::ui::WindowId window, rt::ui::WindowProps props) {
    mirror_->windowChanged(window, props);
    toGui([window, props = std::move(props)](GuiHost& host) mutable {
        host.changeWindow(window, std::move(props));
    });
}

void QtBackend::controlsChanged(rt::ui::WindowId window,
                                std::vector<rt::ui::ControlState> controls) {
    mirror_->controlsChanged(window, controls);
    toGui([window, controls = std::move(controls)](GuiHost& host) mutable {
        host.changeControls(window, std::move(controls));
    });
}

void QtBackend::controlsRemoved(rt::ui::WindowId window, std::vector<int> ids) {
    mirror_->controlsRemoved(window, ids);
    toGui([window, ids = std::move(ids)](GuiHost& host) mutable {
        host.removeControls(window, std::move(ids));
    });
}

void QtBackend::windowClosed(rt::ui::WindowId window) {
    mirror_->windowClosed(window);
    // Pending sink events are dropped for the closed window and for every window the mirror still
    // has open.
    sink_->discard(window);
    for (const auto& open : mirror_->windows()) {
        sink_->discard(open.id); // the mirror's own focus events go nowhere
    }
    toGui([window](GuiHost& host) { host.closeWindow(window); });
}

void QtBackend::keyPressed(rt::ui::WindowId window, int key, char character) {
    toGui([window, key, character](GuiHost& host) { host.pressKey(window, key, character); });
}

void QtBackend::closeAsked(rt::ui::WindowId window,
                           const std::shared_ptr<rt::ui::ThreadEvents>& events) {
    {
        // With no host, the default handling runs at once on the calling thread. The lock is
        // released before toGui, which takes it again.
        const std::lock_guard lock(hostMutex_);
        if (!host_) {
            Backend::closeAsked(window, events);
            return;
        }
    }
    toGui([this, window, events](GuiHost& host) {
        // The default close handling runs only when the GUI host does not take the close itself.
        if (!host.closeAsked(window)) {
            Backend::closeAsked(window, events);
        }
    });
}

void QtBackend::requestOpened(rt::ui::Request request) {
    toGui([request = std::move(request)](GuiHost& host) mutable {
        host.openRequest(std::move(request));
    });
}

void QtBackend::inputTaken(rt::ui::WindowId window, std::uint64_t input) {
    toGui([window, input](GuiHost& host) { host.inputTaken(window, input); });
}

// The beep's argument is not passed on: every beep goes to host.beep() the same way.
void QtBackend::beep(int) {
    toGui([](GuiHost& host) { host.beep(); });
}

void QtBackend::waitCursor(std::uint64_t thread, bool on) {
    toGui([thread, on](GuiHost& host) { host.setWaitCursor(thread, on); });
}

} // namespace rt::qt
