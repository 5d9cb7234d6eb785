#pragma once

// The driver of the Qt backend that the report tests on it act through (set by qt_main.cpp).

#include "runtime/qt/qt_driver.h"

namespace reports_qt {

void useDriver(rt::ui::UserDriver& driver);
rt::ui::UserDriver& driver();
rt::qt::QtDriver& widgets();

} // namespace reports_qt
