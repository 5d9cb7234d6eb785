// Alt with a letter between a window and the frame's menu: the window that has the focus takes
// the letter first (its own controls, its tabs, a key it alerts); only a letter that it holds
// nowhere goes on to the frame's menu. The frame's menu bar takes its own keys: Esc out of
// the bar gives the keyboard back to the control that had it.

#include "runtime/qt/gui_host.h"
#include "runtime/qt/own_accelerators.h"
#include "runtime/qt/qt_keys.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/sheet_keys.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace rt::qt {

namespace {

// The window's own tabs and alerted keys take the letter before any control.
bool windowKeyFirst(WindowView& view, const QKeyEvent& key) {
    const TypedKey typed = typedKey(key);
    return typed.code != 0 &&
           (view.alertsKey(typed.code, typed.character) ||
            rt::ui::tabChoiceForKey(view.tree(), view.focus(), typed.code).has_value());
}

} // namespace

bool GuiHost::takesAcceleratorFirst(WindowView& view, const QKeyEvent& key) {
    if (view.isFrame() || view.root() == nullptr || !isAcceleratorKey(key)) {
        return false;
    }
    return windowKeyFirst(view, key) || holdsAccelerator(*view.root(), key);
}

bool GuiHost::acceleratorKey(WindowView& view, const QKeyEvent& key) {
    if (view.isFrame() || view.root() == nullptr || !isAcceleratorKey(key) ||
        windowKeyFirst(view, key)) {
        return false; // the window's own handling of keys
    }
    if (pressOwnAccelerator(*view.root(), key)) {
        return true;
    }
    // A child window of the frame shares the frame's keys: its menu took the letter already.
    return view.root()->isWindow() && openFrameMenu(key);
}

bool GuiHost::openFrameMenu(const QKeyEvent& key) {
    WindowView* frame = this->frame();
    if (frame == nullptr || !usable(*frame) || frame->menuBar() == nullptr) {
        return false;
    }
    QMenuBar* bar = frame->menuBar();
    for (QAction* action : bar->actions()) {
        QMenu* menu = action->menu();
        const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
        if (menu == nullptr || !action->isVisible() || !action->isEnabled() || mnemonic.isEmpty() ||
            mnemonic[0].key() != static_cast<Qt::Key>(key.key())) {
            continue;
        }
        // Opened on its own, not by the bar: Esc closes it and nothing of the frame keeps
        // the keyboard, which stays with the window.
        menu->popup(bar->mapToGlobal(bar->actionGeometry(action).bottomLeft()));
        return true;
    }
    return false;
}

} // namespace rt::qt
