#pragma once

// The wait cursor and the beep.

namespace rt::ui {

// The system's sounds (0 the default beep).
namespace sound {
inline constexpr int standard = 0;
inline constexpr int error = 16;
} // namespace sound

void beep(int sound = sound::standard);

// Shows the wait cursor over the calling thread's windows (or the normal one again).
void setWaitCursor(bool on);

// Shows the wait cursor while it lives; nested ones keep it until the outermost ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace rt::ui
