#pragma once

#include "runtime/ui/user_driver.h"

namespace rt::qt {
class QtDriver;
}

namespace preview_qt {

// Set once by main(): the driver of the Qt backend.
void useDriver(rt::ui::UserDriver& driver);
rt::ui::UserDriver& driver();
rt::qt::QtDriver& widgets();

} // namespace preview_qt
