// The conversions at the boundary between the model and Qt: colours, dialog units, keys,
// texts and fonts.

#include "runtime/qt/dialog_units.h"
#include "runtime/qt/qt_color.h"
#include "runtime/qt/qt_font.h"
#include "runtime/qt/qt_keys.h"
#include "runtime/qt/qt_text.h"
#include "runtime/ui/keys.h"
#include "tests/support/cp.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

using namespace rt::qt;
namespace key = rt::ui::key;

// Each case pairs a Windows colour number with the QColor it must become and come back from; red
// sits in the low byte and blue in the third. For 0x0080FFFF, red is FF, green FF and blue 80, so
// it becomes (255, 255, 128).
TEST(QtColor, WindowsNumbersHoldBlueInTheHighByte) {
    struct Case {
        std::int32_t windows;
        QColor qt;
    };
    const Case cases[] = {
        {0x000000FF, QColor(255, 0, 0)},     {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},     {0x00C0C0C0, QColor(192, 192, 192)},
        {0x0080FFFF, QColor(255, 255, 128)}, {0x00000000, QColor(0, 0, 0)},
    };
    for (const auto& c : cases) {
        const rt::ui::Color color{c.windows};
        // This is an ASSERT rather than an EXPECT, so an empty optional ends the test before the
        // dereference below reads it.
        ASSERT_TRUE(toQColor(color).has_value());
        EXPECT_EQ(*toQColor(color), c.qt) << std::hex << c.windows;
        EXPECT_EQ(fromQColor(c.qt), color) << std::hex << c.windows;
    }
    // The model's "no colour" has no QColor. An invalid, default-constructed QColor maps back to
    // it.
    EXPECT_FALSE(toQColor(rt::ui::Color::none()).has_value());
    EXPECT_TRUE(fromQColor(QColor()).isNone());
}

// Horizontal units are a quarter of the average character width and vertical ones an eighth of the
// line height. With 6 and 13, 200 units are 200 × 6 / 4 = 300 pixels, and 100 units are 100 × 13 /
// 8 = 162.5, which becomes 163.
TEST(DialogUnits, QuarterCharacterWideAndEighthLineHigh) {
    const DialogUnits units(6, 13); // the classic 8-point system font
    EXPECT_EQ(units.toPixelsX(4), 6);
    EXPECT_EQ(units.toPixelsY(8), 13);
    EXPECT_EQ(units.toPixelsX(200), 300);
    EXPECT_EQ(units.toPixelsY(100), 163); // 162.5 rounds up
    // Back the other way, 163 × 8 / 13 is about 100.3 and comes out as 100, so a rounded pixel
    // value still gives the units it came from.
    EXPECT_EQ(units.toUnitsX(300), 200);
    EXPECT_EQ(units.toUnitsY(163), 100);
    // A rectangle converts x and width along the horizontal axis, and y and height along the
    // vertical one.
    EXPECT_EQ(units.toPixels({4, 8, 200, 100}), QRect(6, 13, 300, 163));
    EXPECT_EQ(units.toUnits(QRect(6, 13, 300, 163)), (rt::ui::Rect{4, 8, 200, 100}));
}

// The units are measured from a real font: a larger point size must give both a wider average
// character and a taller line, and the width must not be zero.
TEST(DialogUnits, FollowTheFont) {
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPointSize(8);
    QFont large = small;
    large.setPointSize(16);
    const DialogUnits a(small);
    const DialogUnits b(large);
    EXPECT_GT(a.averageWidth(), 0);
    EXPECT_GT(b.averageWidth(), a.averageWidth());
    EXPECT_GT(b.height(), a.height());
}

// Each case is a Qt key press with the model's code and typed character for it. Code 0 means the
// press has no key code and only types a character; character 0 means it types none.
TEST(QtKeys, KeyEventsBecomeModelCodes) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        QString text;
        int code;
        char character;
    };
    // Letters report their capital as the code whatever case is typed, and Shift adds key::shift.
    // F2 comes out as one past key::f1. A character with no key of its own, such as č, arrives
    // only as its single code-page byte.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), key::enter, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), key::enter, 0},
        {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), key::tab, 0},
        {Qt::Key_Backtab, Qt::ShiftModifier, QString(), key::shiftTab, 0},
        {Qt::Key_Down, Qt::NoModifier, QString(), key::down, 0},
        {Qt::Key_PageDown, Qt::ControlModifier, QString(), key::ctrl + key::pgDn, 0},
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), 'A', 'a'},
        {Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), key::shift + 'A', 'A'},
        {Qt::Key_5, Qt::NoModifier, QStringLiteral("5"), '5', '5'},
        {Qt::Key_F2, Qt::AltModifier, QString(), key::alt + key::f1 + 1, 0},
        {Qt::Key_Insert, Qt::NoModifier, QString(), key::insert, 0},
        {Qt::Key_Menu, Qt::NoModifier, QString(), key::apps, 0},
        {Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x010D)), 0, '\xE8'}, // č
        // The keypad's decimal key: a comma on the Croatian layout, a full stop on others.
        {Qt::Key_Comma, Qt::KeypadModifier, QStringLiteral(","), key::decimal, ','},
        {Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."), key::decimal, '.'},
        {Qt::Key_Period, Qt::NoModifier, QStringLiteral("."), 0, '.'},
    };
    // The typed character comes from the event's text: the same Key_A gives 'a' or 'A' by its
    // text, while its code stays 'A'.
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.text);
        const TypedKey typed = typedKey(event);
        EXPECT_EQ(typed.code, c.code) << c.qtKey;
        EXPECT_EQ(typed.character, c.character) << c.qtKey;
    }
}

// Every code turned into an event by keyPressEvent must read back as that same code, so the two
// conversions agree for Enter, function keys, modifiers and the keypad decimal.
TEST(QtKeys, ModelCodesBecomeTheSameKeyEvents) {
    for (const int code : std::vector<int>{key::enter, key::tab, key::shiftTab, key::down,
                                           key::ctrl + key::pgDn, key::insert, key::del,
                                           key::f1 + 4, 'A', key::shift + 'Z', '7', key::decimal}) {
        const auto event = keyPressEvent(code);
        EXPECT_EQ(typedKey(*event).code, code) << code;
    }
    // A plain letter code types the lower case; only Shift types the capital.
    EXPECT_EQ(keyPressEvent('A')->text(), QStringLiteral("a"));
    EXPECT_EQ(keyPressEvent(key::shift + 'A')->text(), QStringLiteral("A"));
    EXPECT_EQ(keyPressEvent(0, '\x8A')->text(), QString(QChar(0x0160))); // Š
    // A made decimal key types a comma. A plain full stop with no code is made as the ordinary
    // Period key.
    EXPECT_EQ(keyPressEvent(key::decimal)->text(), QStringLiteral(","));
    EXPECT_EQ(keyPressEvent(0, '.')->key(), Qt::Key_Period);
}

// Model texts are single-byte code-page strings built with cp(); Qt holds Unicode.
TEST(QtText, Cp1250AtTheBoundary) {
    const std::string croatian = cp("Čć Žž Šš Đđ");
    EXPECT_EQ(toQt(croatian), QString::fromUtf8("Čć Žž Šš Đđ"));
    EXPECT_EQ(fromQt(QString::fromUtf8("Čć Žž Šš Đđ")), croatian);
    // € has a code-page byte and comes through. ∑ has none and becomes a question mark.
    EXPECT_EQ(fromQt(QString::fromUtf8("€ ∑")), cp("€ ?"));
    // plainText drops the single ampersand that marks a mnemonic and turns a doubled one into one
    // ampersand.
    EXPECT_EQ(plainText(cp("&Spremi && izađi")), QString::fromUtf8("Spremi & izađi"));
    // A bar in a message text starts a new line. Lines in Qt end in a lone line feed, while the
    // model keeps CR LF.
    EXPECT_EQ(messageText("prvi|drugi"), QStringLiteral("prvi\ndrugi"));
    EXPECT_EQ(toQtLines("a\r\nb"), QStringLiteral("a\nb"));
    EXPECT_EQ(fromQtLines(QStringLiteral("a\nb")), "a\r\nb");
}

TEST(QtFont, WindowsFacesBecomeTheirStandIns) {
    const QFont base(QStringLiteral("DejaVu Sans"), 9);
    struct Case {
        const char* face;
        const char* family;
    };
    const Case cases[] = {{"Arial", "Liberation Sans"},
                          {"Arial CE", "Liberation Sans"},
                          {"Times New Roman", "Liberation Serif"},
                          {"Courier", "Liberation Mono"},
                          {"MS Sans Serif", "Liberation Sans"},
                          {"Verdana", "DejaVu Sans"}};
    for (const auto& c : cases) {
        // The size and bold style from the spec replace the base font's, whatever the face.
        const QFont font = toQFont({c.face, 12, {}, rt::ui::fontStyle::bold}, base);
        EXPECT_EQ(font.family(), QString::fromLatin1(c.family)) << c.face;
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family))
            << c.face << " installed";
        EXPECT_EQ(font.pointSize(), 12);
        EXPECT_EQ(font.weight(), QFont::Bold);
    }
    // An empty face, size 0 and style 0 change nothing, so the base font comes back unchanged.
    const rt::ui::FontSpec kept{"", 0, {}, 0};
    EXPECT_EQ(toQFont(kept, base), base);
    QFont italic = base;
    italic.setItalic(true);
    // Going back to the model, face and point size are read from the font, the colour is passed
    // in, and italic is added to the regular style.
    const auto spec = fromQFont(italic, rt::ui::colors::red);
    EXPECT_EQ(spec.face, "DejaVu Sans");
    EXPECT_EQ(spec.size, 9);
    EXPECT_EQ(spec.color, rt::ui::colors::red);
    EXPECT_EQ(spec.style, rt::ui::fontStyle::regular | rt::ui::fontStyle::italic);
}

} // namespace
