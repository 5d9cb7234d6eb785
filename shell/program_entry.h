#pragma once

// The program entry of the donor register: sets the windows' default icon, keeps the desktop
// from showing window contents while dragging for as long as the program runs (a setting that
// this desktop does not have: the steps stay, and do nothing), and runs MAIN.

namespace shell {

// The desktop's setting for showing window contents while dragging: 1 on, 0 off. This
// desktop has none, so it reads as off and setting it changes nothing.
int dragFullWindowsSetting();
void setDragFullWindows(int on);

} // namespace shell

// Runs the program on the calling procedure thread; returns when the frame has closed.
void VOMAR_ENTRY();
