#pragma once

// The properties of one control as a plain value: what a backend shows and what tests read.
// Texts are Windows-1250 bytes.

#include "runtime/ui/control_kind.h"
#include "runtime/ui/geometry.h"
#include "runtime/ui/list_model.h"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace rt::ui {

// Parents that are no control: the menu bar and the toolbar.
inline constexpr int menuBarParent = -1;
inline constexpr int toolBarParent = -2;

struct ControlState {
    int id = 0;
    ControlKind kind = ControlKind::Prompt;
    int parent = 0;      // 0: the window; a sheet's tab, group, option or menu; or the bars
    int sequence = 0;    // place in the window's declaration order
    std::string equate;  // "?LOZ:KORIME"
    std::string useName; // name of the bound variable, "LOZ:KORIME"
    std::string text;    // caption, label or prompt
    std::string value;   // screen value of an entry, text, spin, combo, drop list, option
                         // and of a string that shows a variable
    std::string picture;
    Rect rect;
    bool enabled = true;
    bool hidden = false;
    bool readOnly = false;
    bool skip = false;       // passed over by Tab
    bool isDefault = false;  // default button: Enter presses it
    bool checked = false;    // check box, check menu item
    bool checkable = false;  // menu item with a check mark
    bool separator = false;  // menu item that is a separator line
    bool singleLine = false; // text control of one line
    bool immediate = false;  // list: moves of the selection come to the program as events
    bool password = false;
    bool upperCase = false;      // entry: typed letters become capitals
    std::string trueValue = "1"; // check box
    std::string falseValue = "0";
    std::string radioValue; // radio: the value it gives its option
    long long rangeLow = 0; // spin box and progress bar
    long long rangeHigh = 0;
    long long step = 1;
    long long progress = 0; // progress bar
    int choice = 0;         // sheet: the selected tab (1-based, among its tabs)
    std::string icon;
    std::string image; // image: file or picture name
    std::string tip;
    std::string statusText; // shown in the status bar while the control has the focus
    FontSpec font;
    Color fontColor;
    Color background;
    Color selectedForeground;
    Color selectedBackground;
    std::set<int> alertedKeys;
    bool alertCharacters = false; // every typed character comes as an alerted key
    ListState list;               // list, drop list, combo
    std::map<std::string, std::string, std::less<>> properties; // others, by name

    friend bool operator==(const ControlState&, const ControlState&) = default;
};

} // namespace rt::ui
