// Alt with a letter between a window and the frame's menu: the window that has the focus takes
// the letter first (its own controls, its tabs, a key it alerts); only in a child window of
// the frame does a letter that it holds nowhere go on to the frame's menu. A window of its own
// never opens the frame's menu. The frame's menu bar takes its own keys: Esc out of the bar
// gives the keyboard back to the control that had it.

#include "runtime/qt/gui_host.h"
#include "runtime/qt/own_accelerators.h"
#include "runtime/qt/qt_keys.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/sheet_keys.h"

#include <QKeyEvent>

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
    // A child window of the frame shares the frame's keys: its menu took the letter already. A
    // window of its own keeps a letter it holds nowhere: it stands over the frame, and what the
    // frame's menu opened there would open under it.
    return pressOwnAccelerator(*view.root(), key);
}

} // namespace rt::qt
