#pragma once

// Key codes: the virtual-key code of the key, plus 256 with Shift, 512 with Ctrl and 1024
// with Alt (Shift+Tab is 265). Mouse buttons have codes of their own below 8. A typed
// character that has no key of its own (a letter with a mark) is its Windows-1250 byte.

#include <optional>
#include <string>
#include <string_view>

namespace rt::ui::key {

inline constexpr int shift = 256;
inline constexpr int ctrl = 512;
inline constexpr int alt = 1024;

inline constexpr int mouseLeft = 1;
inline constexpr int mouseRight = 2;
inline constexpr int mouseCenter = 4;
inline constexpr int mouseLeft2 = 5; // double click of the left button

inline constexpr int backspace = 8;
inline constexpr int tab = 9;
inline constexpr int enter = 13;
inline constexpr int shiftKey = 16;
inline constexpr int ctrlKey = 17;
inline constexpr int esc = 27;
inline constexpr int space = 32;
inline constexpr int pgUp = 33;
inline constexpr int pgDn = 34;
inline constexpr int end = 35;
inline constexpr int home = 36;
inline constexpr int left = 37;
inline constexpr int up = 38;
inline constexpr int right = 39;
inline constexpr int down = 40;
inline constexpr int insert = 45;
inline constexpr int del = 46;
inline constexpr int apps = 93;
inline constexpr int decimal = 110; // the decimal key of the numeric keypad
inline constexpr int f1 = 112;

// What the keypad's decimal key types where nothing maps it: the decimal comma of the
// office's Croatian keyboard layout.
inline constexpr char decimalCharacter = ',';

inline constexpr int shiftTab = shift + tab;        // 265
inline constexpr int shiftEnter = shift + enter;    // 269
inline constexpr int shiftShift = shift + shiftKey; // 272
inline constexpr int ctrlEnter = ctrl + enter;

// The key without its modifiers.
constexpr int base(int code) noexcept {
    return code & 0xFF;
}
constexpr bool hasShift(int code) noexcept {
    return (code & shift) != 0;
}
constexpr bool hasCtrl(int code) noexcept {
    return (code & ctrl) != 0;
}
constexpr bool hasAlt(int code) noexcept {
    return (code & alt) != 0;
}
constexpr bool isMouse(int code) noexcept {
    return base(code) >= 1 && base(code) <= 6 && base(code) != 3;
}

// The key code of a letter or digit key for a typed character (A-Z, 0-9; a small letter
// gives its capital's key); 0 for other characters.
int keyOfCharacter(char c) noexcept;

// The key code of a name as the scenario files write keys: "Enter", "Tab", "Shift+Tab",
// "Ctrl+Enter", "Up", "PgDn", "Home", "Insert", "Delete", "Esc", "F1".., "Decimal" (the keypad's
// decimal key), "MouseLeft2", or one
// character (its key; a character without one, such as "-", has no code here).
std::optional<int> keyFromName(std::string_view name);

// A readable name of a key code ("Ctrl+Enter", "Shift+Tab", "A").
std::string keyName(int code);

} // namespace rt::ui::key
