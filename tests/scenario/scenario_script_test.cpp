// The grammar of scenario files.

#include "runtime/ui/keys.h"
#include "runtime/ui/user_driver.h"
#include "scenario_keys.h"
#include "scenario_script.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

TEST(ScenarioScriptTest, SplitsArgumentsAndTakesTheRestOfTheLineAsText) {
    const auto script = parseScript("t.scn", "# comment\n"
                                             "\n"
                                             "  type Ime Ana Horvat  \n"
                                             "type \"Broj akcije\" \"say \\\"hi\\\"\"\n"
                                             "expect Ime \"\"\n"
                                             "count list:2 5\r\n"
                                             "close\n");
    // Four commands with arguments, then "close".
    ASSERT_EQ(script.commands.size(), 4U + 1U);
    const auto& type = script.commands[0];
    EXPECT_EQ(type.line, 3);
    EXPECT_EQ(type.name, "type");
    EXPECT_EQ(type.arguments, (std::vector<std::string>{"Ime", "Ana Horvat"}));
    EXPECT_EQ(type.source, "type Ime Ana Horvat");
    EXPECT_EQ(script.commands[1].arguments,
              (std::vector<std::string>{"Broj akcije", "say \"hi\""}));
    EXPECT_EQ(script.commands[2].arguments, (std::vector<std::string>{"Ime", ""}));
    EXPECT_EQ(script.commands[3].arguments, (std::vector<std::string>{"list:2", "5"}));
    EXPECT_TRUE(script.commands[4].arguments.empty());
    EXPECT_TRUE(script.uses("close"));
    EXPECT_FALSE(script.uses("sql"));
}

// The block row keeps its blanks and loses only its \r, while an indented "  end  " still closes
// it. "query" takes both a rest-of-line text and a block.
TEST(ScenarioScriptTest, BlocksRunToEnd) {
    const auto script = parseScript("t.scn", "rows list\n"
                                             "  1|    1|neparan  \r\n"
                                             "  end  \n"
                                             "file setup_vm.inc\n"
                                             "A|B\n"
                                             "end\n"
                                             "query SELECT 1\n"
                                             "1\n"
                                             "end\n");
    ASSERT_EQ(script.commands.size(), 3U);
    EXPECT_EQ(script.commands[0].block, std::vector<std::string>{"  1|    1|neparan  "});
    EXPECT_EQ(script.commands[1].arguments, std::vector<std::string>{"setup_vm.inc"});
    EXPECT_EQ(script.commands[1].block, std::vector<std::string>{"A|B"});
    EXPECT_EQ(script.commands[2].arguments, std::vector<std::string>{"SELECT 1"});
}

TEST(ScenarioScriptTest, ReportsMistakesWithTheirLine) {
    struct Case {
        const char* text;
        int line;
    };
    for (const Case& c :
         {Case{"start\nfly away\n", 2}, Case{"type Ime\n", 1}, Case{"expect Ime \"open\n", 1},
          Case{"rows list\n1|2\n", 1}, Case{"close now\n", 1}, Case{"type Ime \"x\" y\n", 1}}) {
        try {
            parseScript("t.scn", c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line(), c.line) << c.text;
        }
    }
}

// The cases expect a single character to give its code (the upper-case letter for "c", 0 for
// punctuation) together with the character itself. A key name gives its key code and character 0,
// and an unknown name throws DriverError.
TEST(ScenarioKeysTest, OneCharacterIsTypedAndANameIsAKey) {
    namespace key = rt::ui::key;
    struct Case {
        const char* written;
        int code;
        char character;
    };
    for (const Case& c : {Case{"-", 0, '-'}, Case{".", 0, '.'}, Case{"c", 'C', 'c'},
                          Case{"7", '7', '7'}, Case{"Enter", key::enter, 0},
                          Case{"Delete", key::del, 0}, Case{"Ctrl+Enter", key::ctrlEnter, 0}}) {
        EXPECT_EQ(keyOf(c.written), std::make_pair(c.code, c.character)) << c.written;
    }
    EXPECT_THROW(keyOf("Flip"), rt::ui::DriverError);
}

} // namespace
} // namespace scenario
