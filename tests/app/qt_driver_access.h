#pragma once

// The driver of the Qt backend that the program's tests on it act through (set by
// qt_main.cpp).

#include "runtime/qt/qt_driver.h"

namespace app_qt {

void useDriver(rt::ui::UserDriver& driver);
rt::ui::UserDriver& driver();
rt::qt::QtDriver& widgets();

} // namespace app_qt
