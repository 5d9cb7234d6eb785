#pragma once

// Where a person sees the keyboard in a window on the Qt backend: the control whose widget has
// the focus.

#include "runtime/qt/control_view.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/window_view.h"
#include "tests/support/qt_test_driver.h"

#include <QWidget>

namespace testsupport {

// The control of the window whose widget has the keyboard (0: none).
inline int keyboardControl(rt::ui::WindowId window) {
    return widgets().onGui([window](rt::qt::GuiHost& host) {
        for (const rt::qt::ControlView* view : host.window(window)->controlsInOrder()) {
            const QWidget* target = view->focusTarget();
            if (target != nullptr && target->hasFocus()) {
                return view->id();
            }
        }
        return 0;
    });
}

} // namespace testsupport
