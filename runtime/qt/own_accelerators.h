#pragma once

// A window's own accelerators before the frame's menu: Alt with a letter reaches the controls
// of the window that has the focus (buttons, check boxes and radios by their captions, prompts
// by the control they name, group frames by their titles) with the toolkit's rules: a letter
// that one control holds presses it (a prompt or a frame gives the focus to its control), a
// letter that several hold moves the focus to the next of them, one press each. Only where a
// child window of the frame holds the letter nowhere does it go on to the frame's menu; a
// window of its own keeps it (GuiHost::acceleratorKey).

class QKeyEvent;
class QWidget;

namespace rt::qt {

// Alt with a letter or digit, without Ctrl: a key that an accelerator may take.
bool isAcceleratorKey(const QKeyEvent& key);

// Whether a shown, enabled control under `root` holds the key's letter.
bool holdsAccelerator(const QWidget& root, const QKeyEvent& key);

// Does what the key does to the controls under `root` that hold its letter; false when none
// holds it.
bool pressOwnAccelerator(QWidget& root, const QKeyEvent& key);

} // namespace rt::qt
