/*
 * Converts between key names as scenario files write them and the integer key codes of keys.h, in
 * both directions. keyFromName peels off modifier prefixes, then plainKey tries the named table,
 * then an F-number, then a single letter or digit. keyName walks the same table in reverse, after
 * writing any modifier prefixes.
 */
#include "runtime/ui/keys.h"

#include "runtime/core/croatian_case.h"

#include <array>
#include <utility>

namespace rt::ui::key {

namespace {

struct NamedKey {
    std::string_view name;
    int code;
};

// Names are matched without regard to letter case. keyName returns the first entry whose code
// matches, so entry order would decide the name if two codes coincided.
constexpr std::array namedKeys{
    NamedKey{"Backspace", backspace},
    NamedKey{"Tab", tab},
    NamedKey{"Enter", enter},
    NamedKey{"Esc", esc},
    NamedKey{"Space", space},
    NamedKey{"PgUp", pgUp},
    NamedKey{"PgDn", pgDn},
    NamedKey{"End", end},
    NamedKey{"Home", home},
    NamedKey{"Left", left},
    NamedKey{"Up", up},
    NamedKey{"Right", right},
    NamedKey{"Down", down},
    NamedKey{"Insert", insert},
    NamedKey{"Delete", del},
    NamedKey{"Apps", apps},
    NamedKey{"Decimal", decimal},
    NamedKey{"Shift", shiftKey},
    NamedKey{"Ctrl", ctrlKey},
    NamedKey{"MouseLeft", mouseLeft},
    NamedKey{"MouseRight", mouseRight},
    NamedKey{"MouseCenter", mouseCenter},
    NamedKey{"MouseLeft2", mouseLeft2},
};

// Compares the lengths first, then each character through upperChar, so "esc" and "ESC" both match
// "Esc".
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperChar(a[i]) != upperChar(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<int> plainKey(std::string_view name) {
    for (const auto& named : namedKeys) {
        if (sameName(named.name, name)) {
            return named.code;
        }
    }
    // "F5" gives f1 + 4, while "F0", "F13" and "F1x" give none. A lone "F" skips this branch and
    // becomes the letter F's key below.
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int number = 0;
        for (const char c : name.substr(1)) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            number = number * 10 + (c - '0');
        }
        if (number >= 1 && number <= 12) {
            return f1 + number - 1;
        }
        return std::nullopt;
    }
    if (name.size() == 1) {
        const int code = keyOfCharacter(name[0]);
        if (code != 0) {
            return code;
        }
    }
    return std::nullopt;
}

} // namespace

int keyOfCharacter(char c) noexcept {
    const char capital = upperChar(c);
    // A letter or digit key's code equals its capital's character code, so 'a' and 'A' both give
    // 65 and '7' gives 55.
    if ((capital >= 'A' && capital <= 'Z') || (capital >= '0' && capital <= '9')) {
        return static_cast<unsigned char>(capital);
    }
    if (c == ' ') {
        return space;
    }
    return 0;
}

std::optional<int> keyFromName(std::string_view name) {
    int modifiers = 0;
    while (true) {
        const auto plus = name.find('+');
        // Only a '+' with something after it splits off a modifier. So "+" alone, or a trailing
        // "Ctrl+", is handed whole to plainKey and fails there.
        if (plus == std::string_view::npos || plus + 1 >= name.size()) {
            break;
        }
        const auto modifier = name.substr(0, plus);
        if (sameName(modifier, "Shift")) {
            modifiers |= shift;
        } else if (sameName(modifier, "Ctrl")) {
            modifiers |= ctrl;
        } else if (sameName(modifier, "Alt")) {
            modifiers |= alt;
        } else {
            return std::nullopt;
        }
        name.remove_prefix(plus + 1);
    }
    const auto code = plainKey(name);
    if (!code) {
        return std::nullopt;
    }
    // Example: "Ctrl+Shift+Tab" collects 512 | 256 and adds Tab's 9, giving 777. Repeating a
    // modifier changes nothing.
    return *code | modifiers;
}

std::string keyName(int code) {
    std::string name;
    // Modifiers are always written in the order Ctrl, Alt, Shift, whatever order the name that
    // produced the code used.
    if (hasCtrl(code)) {
        name += "Ctrl+";
    }
    if (hasAlt(code)) {
        name += "Alt+";
    }
    if (hasShift(code)) {
        name += "Shift+";
    }
    // base keeps only the low 8 bits, so the modifier bits never reach the lookups below.
    const int plain = base(code);
    for (const auto& named : namedKeys) {
        if (named.code == plain) {
            return name + std::string(named.name);
        }
    }
    if (plain >= f1 && plain < f1 + 12) {
        return name + "F" + std::to_string(plain - f1 + 1);
    }
    if ((plain >= 'A' && plain <= 'Z') || (plain >= '0' && plain <= '9')) {
        return name + static_cast<char>(plain);
    }
    // A code with no name, such as 200, reads as "#200", with any modifiers before it.
    return name + "#" + std::to_string(plain);
}

} // namespace rt::ui::key
