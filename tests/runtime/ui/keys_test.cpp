// Key codes and their names as scenario files write them.

#include "runtime/ui/keys.h"

#include <gtest/gtest.h>

namespace {

using namespace rt::ui;

// Shift adds 256 and Ctrl adds 512 to the base code, as the sums in the cases show: Shift+Tab is
// 256 + 9 = 265, and Ctrl+Shift+Home is 512 + 256 + key::home.
TEST(KeysTest, NamesGiveTheCodesOfTheRuntime) {
    struct Case {
        const char* name;
        int code;
    };
    // Names match without regard to case ("insert" gives key::insert), and a single letter gives
    // the code of its capital.
    for (const Case& c :
         {Case{"Tab", 9}, Case{"Enter", 13}, Case{"Left", 37}, Case{"Up", 38}, Case{"Right", 39},
          Case{"Down", 40}, Case{"Shift+Tab", 265}, Case{"Shift+Enter", 269},
          Case{"Ctrl+Enter", 512 + 13}, Case{"insert", key::insert}, Case{"Delete", key::del},
          Case{"PgUp", key::pgUp}, Case{"F2", key::f1 + 1}, Case{"a", 'A'}, Case{"7", '7'},
          Case{"Ctrl+Shift+Home", 512 + 256 + key::home}, Case{"MouseLeft2", key::mouseLeft2},
          Case{"Decimal", 110}}) {
        EXPECT_EQ(key::keyFromName(c.name), c.code) << c.name;
    }
    // Each of these must give an empty optional rather than a code: an empty string, an unknown
    // modifier, a function key past F12, a trailing plus, or an unknown word.
    for (const char* wrong : {"", "Hyper+A", "F13", "Enter+", "Nothing", "-"}) {
        EXPECT_FALSE(key::keyFromName(wrong).has_value()) << wrong;
    }
}

TEST(KeysTest, CodesHaveReadableNames) {
    EXPECT_EQ(key::keyName(key::shiftTab), "Shift+Tab");
    EXPECT_EQ(key::keyName(key::ctrlEnter), "Ctrl+Enter");
    EXPECT_EQ(key::keyName('K'), "K");
    EXPECT_EQ(key::keyName(key::f1 + 11), "F12");
    // base strips the modifiers, so Shift+Tab goes back to plain Tab.
    EXPECT_EQ(key::base(key::shiftTab), key::tab);
    EXPECT_TRUE(key::isMouse(key::mouseRight));
    EXPECT_FALSE(key::isMouse(key::tab));
}

} // namespace
