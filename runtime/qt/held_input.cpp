// Input typed ahead: while a thread has not yet handled what was sent to its windows (a key
// whose handler moves the focus, say), further keys and mouse input for its windows wait in
// order and are delivered only when the thread waits again with its changes on the widgets,
// so that each one reaches the control that the previous ones left focused.

#include "runtime/qt/control_view.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/person_input.h"
#include "runtime/qt/request_view.h"
#include "runtime/qt/window_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>
#include <algorithm>

namespace rt::qt {

void GuiHost::inputTaken(rt::ui::WindowId id, std::uint64_t input) {
    if (WindowView* view = window(id)) {
        view->inputTaken(input);
    }
    releaseHeld();
}

bool GuiHost::busy(rt::ThreadId thread) const {
    // A window under a modal one waits for it, not for the thread: its events are taken
    // once the modal one has gone.
    return std::any_of(windows_.begin(), windows_.end(), [&](const auto& open) {
        const WindowView& view = *open.second;
        return view.thread() == thread && view.awaitsThread() && usable(view);
    });
}

bool GuiHost::waitsForThread(rt::ThreadId thread) const {
    if (releasing_ || immediate_) {
        return false; // held input on its way, or the driver's own step
    }
    return busy(thread) || std::any_of(held_.begin(), held_.end(), [&](const HeldInput& held) {
               return held.thread == thread;
           });
}

bool GuiHost::holds(const WindowView& view, QObject* watched, QEvent* event) {
    if (!waitsForThread(view.thread())) {
        return false;
    }
    held_.push_back(
        HeldInput{view.thread(), view.root(), watched, std::unique_ptr<QEvent>(event->clone())});
    return true;
}

void GuiHost::releaseHeld() {
    if (releasing_) {
        return;
    }
    for (auto next = held_.begin(); next != held_.end();) {
        if (busy(next->thread)) {
            ++next; // input of other threads may go on
            continue;
        }
        HeldInput held = std::move(*next);
        held_.erase(next);
        releasing_ = true;
        deliverHeld(held);
        releasing_ = false;
        next = held_.begin(); // delivering may have made any thread busy
    }
}

QWidget* GuiHost::keyTarget(rt::ThreadId thread) const {
    // A message box or dialog that the thread opened meanwhile takes its keys.
    const RequestView* newestRequest = nullptr;
    for (const auto& [id, request] : requests_) {
        if (request->request().thread == thread) {
            newestRequest = request.get(); // ids grow with time
        }
    }
    if (newestRequest != nullptr) {
        QWidget* box = newestRequest->widget();
        return box != nullptr ? person::keyReceiver(box, box) : nullptr;
    }
    // Else the thread's newest window (one that it opened meanwhile, say), at the control
    // that has its focus: the thread's focus changes are on the widgets by now.
    WindowView* view = newestOf(thread);
    if (view == nullptr) {
        return nullptr;
    }
    if (QWidget* focused = QApplication::focusWidget(); viewOf(focused, nullptr) == view) {
        return focused;
    }
    if (const ControlView* control = view->control(view->focus())) {
        if (QWidget* target = control->focusTarget(); target != nullptr && target->isVisible()) {
            return target;
        }
    }
    return person::keyReceiver(view->root(), view->root());
}

void GuiHost::deliverHeld(HeldInput& held) {
    QEvent& event = *held.event;
    if (event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease) {
        QWidget* receiver = keyTarget(held.thread);
        if (receiver == nullptr) {
            return;
        }
        auto& key = static_cast<QKeyEvent&>(event);
        // A key meets the shortcuts in its turn (it was kept from them when it came).
        if (event.type() == QEvent::KeyPress && person::shortcutTakes(receiver, key)) {
            return;
        }
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(receiver, &event);
        return;
    }
    if (auto* mouse = dynamic_cast<QMouseEvent*>(&event)) {
        // The widget now under the point.
        QWidget* top = held.window.data();
        const QPoint global = mouse->globalPosition().toPoint();
        QWidget* under =
            top != nullptr ? person::widgetUnder(top, top->mapFromGlobal(global)) : nullptr;
        if (under == nullptr) {
            return;
        }
        QMouseEvent moved(mouse->type(), QPointF(under->mapFromGlobal(global)),
                          mouse->globalPosition(), mouse->button(), mouse->buttons(),
                          mouse->modifiers());
        // The window system's time of the press: the application tells a double click by
        // it, from the presses that it delivered.
        moved.setTimestamp(mouse->timestamp());
        QSpontaneKeyEvent::setSpontaneous(&moved);
        QApplication::instance()->notify(under, &moved);
        return;
    }
    if (QObject* receiver = held.receiver.data()) { // a wheel turn, a context menu
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(receiver, &event);
    }
}

} // namespace rt::qt
