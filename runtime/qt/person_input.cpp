/*
 * Turns a person's mouse and keys into the events the window system would send. A point is first
 * resolved to the widget under it in its top-level window, and a press, release or double click
 * becomes a spontaneous QMouseEvent in that widget's own coordinates. A key first goes through the
 * shortcut-override step and reaches the receiver only when no shortcut took it. Every event
 * passes through QApplication::notify, so event filters and propagation to parents run as they do
 * for real input.
 */
#include "runtime/qt/person_input.h"

#include "runtime/qt/qt_keys.h"
#include "runtime/qt/qt_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

// The window system's first step for a key press (exported by Qt's GUI library, as the test
// library uses it): the focus widget may claim the key (ShortcutOverride), else the
// application's shortcuts may take it. True when a shortcut took it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* receiver, ulong timestamp, int key,
                                               Qt::KeyboardModifiers modifiers, const QString& text,
                                               bool autoRepeat, ushort count);

namespace rt::qt::person {

namespace {

// Delivers the event as the window system's own: spontaneous, through QApplication::notify
// (application event filters, focus on click, propagation to the parents).
void deliver(QWidget* receiver, QEvent& event) {
    // The event is marked spontaneous so that Qt applies to it the handling it keeps for
    // window-system input.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(receiver, &event);
}

bool mouse(QWidget* widget, QPoint at, Qt::MouseButton button, QEvent::Type type,
           Qt::MouseButtons held) {
    // The event goes to the deepest widget at the point, not to `widget` itself, so a click over a
    // child lands on the child.
    QWidget* target = widgetUnder(widget, at);
    if (target == nullptr) {
        return false;
    }
    const QPoint global = widget->mapToGlobal(at);
    // The point is mapped through global coordinates into the target's own, because the target may
    // be any widget of the top-level window.
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, held,
                      Qt::NoModifier);
    deliver(target, event);
    return true;
}

} // namespace

QWidget* widgetUnder(QWidget* widget, QPoint at) {
    if (widget == nullptr || !widget->isVisible()) {
        return nullptr;
    }
    QWidget* top = widget->window();
    // The point is moved into the top-level window's coordinates, so `at` may lie outside `widget`
    // and still hit a sibling. A point outside the window gives null.
    const QPoint inTop = top->mapFromGlobal(widget->mapToGlobal(at));
    if (!top->rect().contains(inTop)) {
        return nullptr;
    }
    // Where childAt finds no child, the window itself lies under the mouse.
    QWidget* child = top->childAt(inTop);
    return child != nullptr ? child : top;
}

bool click(QWidget* widget, QPoint at, Qt::MouseButton button) {
    return mouse(widget, at, button, QEvent::MouseButtonPress, button) &&
           mouse(widget, at, button, QEvent::MouseButtonRelease, Qt::NoButton);
}

bool doubleClick(QWidget* widget, QPoint at) {
    // The order is a full click, then a press typed as a double click, then its release. The chain
    // stops at the first step that finds nothing under the point.
    return click(widget, at, Qt::LeftButton) &&
           mouse(widget, at, Qt::LeftButton, QEvent::MouseButtonDblClick, Qt::LeftButton) &&
           mouse(widget, at, Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoButton);
}

bool clickMiddle(QWidget* widget, Qt::MouseButton button) {
    return widget != nullptr && click(widget, widget->rect().center(), button);
}

QWidget* keyReceiver(QWidget* window, QWidget* fallback) {
    QWidget* top = window != nullptr ? window->window() : nullptr;
    if (QWidget* focused = QApplication::focusWidget();
        focused != nullptr && top != nullptr && focused->window() == top) {
        return focused;
    }
    if (top != nullptr && top->focusWidget() != nullptr) {
        return top->focusWidget();
    }
    return fallback != nullptr ? fallback : top;
}

void key(QWidget* receiver, int code, char character) {
    if (receiver == nullptr) {
        return;
    }
    const auto press = keyPressEvent(code, character);
    int qtKey = press->key();
    // A character without a key code is sent with its upper case as the key. For example, 'a'
    // alone becomes key 'A' with the text "a".
    if ((qtKey == 0 || qtKey == Qt::Key_unknown) && !press->text().isEmpty()) {
        qtKey = press->text().at(0).toUpper().unicode(); // a character without a key code
    }
    QKeyEvent down(QEvent::KeyPress, qtKey, press->modifiers(), press->text());
    // When a shortcut takes the press, neither the press nor the release reaches the receiver, as
    // with real input.
    if (shortcutTakes(receiver, down)) {
        return;
    }
    deliver(receiver, down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, press->modifiers(), press->text());
    deliver(receiver, up);
}

bool shortcutTakes(QWidget* receiver, const QKeyEvent& press) {
    return qt_sendShortcutOverrideEvent(receiver, press.timestamp(), press.key(), press.modifiers(),
                                        press.text(), press.isAutoRepeat(),
                                        static_cast<ushort>(press.count()));
}

void closeBox(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    // A top-level window gets the close event on its QWindow, the route the window system takes. A
    // widget without a window handle gets it directly.
    if (window->isWindow() && window->windowHandle() != nullptr) {
        QApplication::instance()->notify(window->windowHandle(), &event);
    } else {
        QApplication::instance()->notify(window, &event);
    }
}

void typeText(QWidget* receiver, std::string_view text) {
    for (const char c : text) {
        // Each byte is sent with key code 0, so key() takes the key from the character's text.
        key(receiver, 0, c);
    }
}

} // namespace rt::qt::person
