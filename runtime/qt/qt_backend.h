#pragma once

// The Qt backend: the window models of the procedure threads shown as Qt widgets on the
// main thread. The model's changes arrive on the procedure threads and are queued to the
// main thread; nothing here waits for the main thread, and the main thread never waits for
// a procedure thread. A headless mirror of the models answers the driver's questions about
// controls by name.
//
// Make it on the main thread once the QApplication exists, install it with
// rt::ui::setBackend(), and run the Qt event loop there (qt_host.h does all of it).

#include "runtime/ui/backend.h"
#include "runtime/ui/user_driver.h"

#include <QPointer>
#include <memory>
#include <mutex>

namespace rt::ui {
class HeadlessBackend;
class ThreadEvents;
} // namespace rt::ui

namespace rt::qt {

class GuiHost;
class QtDriver;

class QtBackend final : public rt::ui::Backend {
public:
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    void windowOpened(rt::ui::WindowSnapshot window) override;
    void windowChanged(rt::ui::WindowId window, rt::ui::WindowProps props) override;
    void controlsChanged(rt::ui::WindowId window,
                         std::vector<rt::ui::ControlState> controls) override;
    void controlsRemoved(rt::ui::WindowId window, std::vector<int> ids) override;
    void windowClosed(rt::ui::WindowId window) override;
    void keyPressed(rt::ui::WindowId window, int key, char character) override;
    void closeAsked(rt::ui::WindowId window,
                    const std::shared_ptr<rt::ui::ThreadEvents>& events) override;
    void requestOpened(rt::ui::Request request) override;
    void inputTaken(rt::ui::WindowId window, std::uint64_t input) override;
    void beep(int sound) override;
    void waitCursor(std::uint64_t thread, bool on) override;

    // Acting as the user on the widgets (from a thread that is no procedure thread and not
    // the main thread).
    rt::ui::UserDriver& driver();

    // The widgets' side; only on the main thread.
    GuiHost* host() const;
    // The models as the program last sent them.
    const rt::ui::HeadlessBackend& mirror() const { return *mirror_; }

    // Closes every window's widgets; later changes are dropped. On the main thread, before
    // the QApplication ends.
    void shutdown();

private:
    template <class Work>
    void toGui(Work work);

    mutable std::mutex hostMutex_;
    QPointer<GuiHost> host_;
    std::shared_ptr<rt::ui::HeadlessBackend> mirror_;
    std::shared_ptr<rt::ui::ThreadEvents> sink_;
    std::unique_ptr<QtDriver> driver_;
};

} // namespace rt::qt
