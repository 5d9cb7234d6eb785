#pragma once

// What a window offers the office classes: the OLE container of one of its controls, found
// by the control's number. The window model implements it; until a window holds such a
// control it answers nullptr, and the classes then behave as on a control without a server.

#include "runtime/automation/ole_container.h"

#include <cstdint>

namespace rt::automation {

class OleContainerHost {
public:
    virtual ~OleContainerHost() = default;

    // The container of control number `control`, or nullptr when the window has none.
    virtual OleContainer* oleContainer(std::int32_t control) = 0;
};

} // namespace rt::automation
