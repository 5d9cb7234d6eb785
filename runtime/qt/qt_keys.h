#pragma once

// Key codes of the model (the virtual-key code plus 256 Shift, 512 Ctrl, 1024 Alt) and the
// Windows-1250 character that a key types, from and to Qt's key events.

#include <QKeyEvent>
#include <memory>

namespace rt::qt {

struct TypedKey {
    int code = 0;       // 0: a key the model has no code for (it may still type a character)
    char character = 0; // the Windows-1250 byte typed, 0 when the key types none
};

TypedKey typedKey(const QKeyEvent& event);

// A key press as Qt would deliver it for a model key code (and the character it types; for
// letters, digits and the space bar the character follows from the code).
std::unique_ptr<QKeyEvent> keyPressEvent(int code, char character = 0);

} // namespace rt::qt
