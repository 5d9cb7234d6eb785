// Accelerators that two controls of a window share, as the window layouts test finds them:
// only controls that a person can reach at once count.

#include "runtime/qt/layout_check/accelerator_clashes.h"

#include <gtest/gtest.h>

namespace {

using rt::qt::AcceleratorClash;
using rt::ui::ControlKind;
using rt::ui::ControlState;

// The sequence is set equal to the id. Parent 0 is what the cases use for a control beside the
// sheet, outside any tab.
ControlState control(int id, ControlKind kind, std::string text, int parent = 0,
                     bool hidden = false) {
    ControlState state;
    state.id = id;
    state.sequence = id;
    state.kind = kind;
    state.text = std::move(text);
    state.parent = parent;
    state.hidden = hidden;
    return state;
}

// Each case pairs a list of controls with the clashes expected, in order, each clash given as its
// two texts. "&" marks the letter, "&&" shows a literal ampersand, and letter case is ignored.
TEST(AcceleratorClashes, OnlyControlsReachedAtOnceShareALetter) {
    struct Case {
        const char* what;
        std::vector<ControlState> controls;
        std::vector<AcceleratorClash> clashes;
    };
    // A sheet (1) with two tabs (2, 3).
    const std::vector<ControlState> sheet = {control(1, ControlKind::Sheet, ""),
                                             control(2, ControlKind::Tab, "&Ime", 1),
                                             control(3, ControlKind::Tab, "&Adresa", 1)};
    // Appends the extra controls to a copy of the sheet, so every case that uses it gets the same
    // sheet and two tabs.
    const auto withSheet = [&sheet](std::vector<ControlState> more) {
        auto all = sheet;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // Worked menu case: the bar menu "&Ispis" clashes with the button "&Izlaz" but not with its
    // own items. Those items clash with each other, while "&Ispis pogleda" under another menu
    // clashes with none. In the last case, the tab "&Adresa" clashes with a button on the other
    // tab, so tabs count as reachable together with any tab's controls.
    const Case cases[] = {
        {"two buttons, letter case aside",
         {control(1, ControlKind::Button, "&Unos"), control(2, ControlKind::Button, "&unesi")},
         {{"&Unos", "&unesi"}}},
        {"a prompt and a check box",
         {control(1, ControlKind::Prompt, "&Spol:"), control(2, ControlKind::Check, "&Samo")},
         {{"&Spol:", "&Samo"}}},
        {"different letters",
         {control(1, ControlKind::Button, "&Unos"), control(2, ControlKind::Button, "U&nos")},
         {}},
        {"\"&&\" shows an \"&\"",
         {control(1, ControlKind::Button, "&Da"), control(2, ControlKind::Button, "D&&a")},
         {}},
        {"a hidden button takes no key",
         {control(1, ControlKind::Button, "&Pregled"),
          control(2, ControlKind::Button, "&Promjena", 0, true)},
         {}},
        {"a display text has none",
         {control(1, ControlKind::String, "&Pregled"),
          control(2, ControlKind::Button, "&Promjena")},
         {}},
        {"controls on two tabs of one sheet never show together",
         withSheet({control(4, ControlKind::Button, "&Unos", 2),
                    control(5, ControlKind::Button, "&Unos", 3)}),
         {}},
        {"a control on a tab and one beside the sheet",
         withSheet({control(4, ControlKind::Button, "&Unos", 2),
                    control(5, ControlKind::Button, "&Uredi")}),
         {{"&Unos", "&Uredi"}}},
        {"a menu of the menu bar and a button; the items of one menu; not those of two",
         {control(1, ControlKind::Menu, "&Ispis", rt::ui::menuBarParent),
          control(2, ControlKind::Item, "&Ispis stranice", 1),
          control(3, ControlKind::Item, "&Ispis svega", 1),
          control(4, ControlKind::Menu, "&Pogled", rt::ui::menuBarParent),
          control(5, ControlKind::Item, "&Ispis pogleda", 4),
          control(6, ControlKind::Button, "&Izlaz")},
         {{"&Ispis", "&Izlaz"}, {"&Ispis stranice", "&Ispis svega"}}},
        {"the toolbar shows none",
         {control(1, ControlKind::Button, "&Unos", rt::ui::toolBarParent),
          control(2, ControlKind::Button, "&Unos")},
         {}},
        {"a tab and a control on the other tab",
         withSheet({control(4, ControlKind::Button, "&Adresa", 2),
                    control(5, ControlKind::Prompt, "&Broj", 3)}),
         {{"&Adresa", "&Adresa"}}},
    };
    // The case text is printed on failure to tell which case broke.
    for (const Case& c : cases) {
        EXPECT_EQ(rt::qt::acceleratorClashes(c.controls), c.clashes) << c.what;
    }
}

} // namespace
