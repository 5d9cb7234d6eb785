#pragma once

// ENTERBYTABCLASS: the same keyboard in every window. Enter, Down and Right move the focus to
// the next control as Tab does, Up and Left to the previous one as Shift+Tab does, each only
// on the kinds of control where the key has no meaning of its own (the arrows still move
// inside a list, a spin box or a group of radio buttons; Enter still presses a button and
// breaks a line in a multi-line text).
//
// A window procedure owns one instance: it constructs it when it starts, calls INIT(0) once
// its window is open, offers it every event with TAKEEVENT() (true: the event was a key it
// handled, go on to the next event) and destroys it when it returns.

#include "runtime/core/queue.h"
#include "runtime/ui/window.h"

#include <cstdint>
#include <memory>

// A control that the class leaves alone.
struct EXCLUDEDCONTROLENTRY {
    std::int16_t CT = 0;
};

// A tab-order override: Tab from CT reaches NEXTCT (and Shift+Tab from NEXTCT reaches CT).
struct NEXTTABSTOPENTRY {
    std::int32_t CT = 0;
    std::int32_t NEXTCT = 0;
};

class ENTERBYTABCLASS {
public:
    ENTERBYTABCLASS();          // CONSTRUCT: both queues empty
    virtual ~ENTERBYTABCLASS(); // DESTRUCT: empties and frees both queues
    ENTERBYTABCLASS(const ENTERBYTABCLASS&) = delete;
    ENTERBYTABCLASS& operator=(const ENTERBYTABCLASS&) = delete;

    // Alerts, on every control of the calling thread's open window, the keys that the class
    // takes over; pomitlistbox not 0 leaves Left and Right to the lists.
    virtual void INIT(std::uint8_t pomitlistbox);

    // True when the window's current event was a key that the class handled.
    virtual bool TAKEEVENT();

    // Presses a key in the window (Shift+Tab is 265).
    void PRESSKEY(std::int32_t k);

    std::unique_ptr<rt::Queue<EXCLUDEDCONTROLENTRY>> EXCLUDEDCONTROL;
    std::unique_ptr<rt::Queue<NEXTTABSTOPENTRY>> NEXTTABSTOPCONTROLQ;
    std::uint8_t INITED = 0;

private:
    bool excluded(int control) const;
    const NEXTTABSTOPENTRY* overrideFrom(int control) const;
    const NEXTTABSTOPENTRY* overrideTo(int control) const;
    void alertByKind(rt::ui::Control& control, bool leaveArrowsToLists);

    rt::ui::Window* window_ = nullptr; // the window that INIT found open
};
