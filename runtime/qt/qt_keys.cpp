/*
 * Translates key events both ways between Qt and the model's codes. typedKey maps a received
 * QKeyEvent through namedKeys, the letter and digit ranges and F1 to F12 to a base code, adds the
 * modifier offsets, and turns printable text into a Windows-1250 byte; keyPressEvent builds the
 * event a real key would produce, with the text Qt would attach. The table is searched in order,
 * so both Return and Enter read as key::enter, while key::enter goes out as Qt::Key_Return.
 */
#include "runtime/qt/qt_keys.h"

#include "runtime/core/cp1250.h"
#include "runtime/qt/qt_text.h"
#include "runtime/ui/keys.h"

#include <array>
#include <utility>

namespace rt::qt {

namespace key = rt::ui::key;

namespace {

constexpr std::array<std::pair<int, int>, 19> namedKeys{{
    {Qt::Key_Backspace, key::backspace},
    {Qt::Key_Tab, key::tab},
    {Qt::Key_Return, key::enter},
    {Qt::Key_Enter, key::enter},
    {Qt::Key_Escape, key::esc},
    {Qt::Key_Space, key::space},
    {Qt::Key_PageUp, key::pgUp},
    {Qt::Key_PageDown, key::pgDn},
    {Qt::Key_End, key::end},
    {Qt::Key_Home, key::home},
    {Qt::Key_Left, key::left},
    {Qt::Key_Up, key::up},
    {Qt::Key_Right, key::right},
    {Qt::Key_Down, key::down},
    {Qt::Key_Insert, key::insert},
    {Qt::Key_Delete, key::del},
    {Qt::Key_Menu, key::apps},
    {Qt::Key_Shift, key::shiftKey},
    {Qt::Key_Control, key::ctrlKey},
}};

int plainCode(int qtKey) {
    // Shift+Tab arrives as Key_Backtab; it is reported as tab, and typedKey adds the Shift offset
    // for it.
    if (qtKey == Qt::Key_Backtab) {
        return key::tab;
    }
    for (const auto& [qt, code] : namedKeys) {
        if (qt == qtKey) {
            return code;
        }
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return qtKey; // the same numbers as the virtual keys
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        return key::f1 + (qtKey - Qt::Key_F1);
    }
    return 0;
}

int qtKeyOf(int plain) {
    for (const auto& [qt, code] : namedKeys) {
        if (code == plain) {
            return qt;
        }
    }
    if ((plain >= 'A' && plain <= 'Z') || (plain >= '0' && plain <= '9')) {
        return plain;
    }
    // Twelve function keys: key::f1 to key::f1 + 11 map to Qt::Key_F1 to Qt::Key_F12.
    if (plain >= key::f1 && plain < key::f1 + 12) {
        return Qt::Key_F1 + (plain - key::f1);
    }
    return Qt::Key_unknown;
}

} // namespace

TypedKey typedKey(const QKeyEvent& event) {
    TypedKey typed;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    int plain = plainCode(event.key());
    if (modifiers.testFlag(Qt::KeypadModifier) &&
        (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma)) {
        plain = key::decimal; // a comma or a full stop by the keyboard layout
    }
    // Shift and Ctrl pressed alone keep their bare code; no modifier offset is added to them.
    if (plain != 0 && plain != key::shiftKey && plain != key::ctrlKey) {
        typed.code = plain;
        if (modifiers.testFlag(Qt::ShiftModifier) || event.key() == Qt::Key_Backtab) {
            typed.code += key::shift;
        }
        if (modifiers.testFlag(Qt::ControlModifier)) {
            typed.code += key::ctrl;
        }
        if (modifiers.testFlag(Qt::AltModifier)) {
            typed.code += key::alt;
        }
    } else if (plain == key::shiftKey || plain == key::ctrlKey) {
        typed.code = plain;
    }
    const QString text = event.text();
    // Text counts as a typed character only when it is one code point, not under Ctrl or Alt, and
    // not a control character or DEL; Ctrl+A's text, for example, yields no character.
    if (text.size() == 1 && !modifiers.testFlag(Qt::ControlModifier) &&
        !modifiers.testFlag(Qt::AltModifier) && text.at(0).unicode() >= 32 &&
        text.at(0).unicode() != 127) {
        typed.character = rt::unicodeToCp1250(text.at(0).unicode());
    }
    return typed;
}

namespace {

Qt::KeyboardModifiers modifiersOf(int code) {
    Qt::KeyboardModifiers modifiers;
    if (key::hasShift(code)) {
        modifiers |= Qt::ShiftModifier;
    }
    if (key::hasCtrl(code)) {
        modifiers |= Qt::ControlModifier;
    }
    if (key::hasAlt(code)) {
        modifiers |= Qt::AltModifier;
    }
    return modifiers;
}

// The text a key without Ctrl or Alt types when no character comes with it.
QString textOfPlainKey(int code) {
    const int plain = key::base(code);
    if (plain >= 'A' && plain <= 'Z') {
        return QChar(key::hasShift(code) ? plain : plain - 'A' + 'a');
    }
    if ((plain >= '0' && plain <= '9') || plain == key::space) {
        return QChar(plain);
    }
    if (plain == key::enter) {
        return QStringLiteral("\r");
    }
    if (plain == key::tab) {
        return QStringLiteral("\t");
    }
    if (plain == key::backspace) {
        return QChar(8);
    }
    return {};
}

} // namespace

std::unique_ptr<QKeyEvent> keyPressEvent(int code, char character) {
    const int plain = key::base(code);
    Qt::KeyboardModifiers modifiers = modifiersOf(code);
    int qtKey = qtKeyOf(plain);
    // Shift+Tab goes out as Key_Backtab, the form typedKey reads back as tab plus Shift.
    if (qtKey == Qt::Key_Tab && key::hasShift(code)) {
        qtKey = Qt::Key_Backtab;
    }
    // The keypad decimal key sends '.' or ',' as its character decides, key::decimalCharacter when
    // none is given, marked with the keypad modifier so typedKey reads it back as key::decimal.
    if (plain == key::decimal) {
        modifiers |= Qt::KeypadModifier;
        character = character != 0 ? character : key::decimalCharacter;
        qtKey = character == '.' ? Qt::Key_Period : Qt::Key_Comma;
    } else if (qtKey == Qt::Key_unknown && character > ' ' && character < 127) {
        // A printable ASCII character: Qt numbers its key as the character.
        qtKey = QChar(character).toUpper().unicode();
    }
    QString text;
    // An explicit character sets the text; otherwise, without Ctrl or Alt, textOfPlainKey supplies
    // it, so code 'A' without Shift gives "a".
    if (character != 0) {
        text = toQt(std::string(1, character));
    } else if (!key::hasCtrl(code) && !key::hasAlt(code)) {
        text = textOfPlainKey(code);
    }
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, qtKey, modifiers, text);
}

} // namespace rt::qt
