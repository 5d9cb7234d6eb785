#pragma once

// The kinds of control a window holds.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rt::ui {

enum class ControlKind : std::uint8_t {
    Prompt, // the label of the control that follows it
    String, // display text, optionally showing a variable
    Entry,  // single-line entry with a picture
    Text,   // multi-line text (single-line when so marked)
    Button,
    Check,  // check box with a true and a false value
    Option, // group of radio buttons; its value is the chosen radio's value
    Radio,
    Spin,     // spin box with range and step
    List,     // list box with columns
    DropList, // drop-down list (choose only)
    Combo,    // entry with a drop-down list
    Sheet,    // sheet of tabs
    Tab,
    Group, // frame with a caption around other controls
    Box,
    Line,
    Image,
    Progress,
    Region,
    Ole,  // container of an automation object
    Menu, // a menu of the menu bar (or a submenu)
    Item, // a menu item (also directly on the menu bar)
};

// The lower-case name of a kind as the scenario files write it ("entry", "droplist").
std::string_view kindName(ControlKind kind) noexcept;
std::optional<ControlKind> kindFromName(std::string_view name) noexcept;

// Kinds that can hold the keyboard focus.
bool takesFocus(ControlKind kind) noexcept;

// Kinds whose value the user types (accepted when the focus leaves by a key).
bool isEditable(ControlKind kind) noexcept;

// Kinds that show rows (list, drop list, combo).
bool hasRows(ControlKind kind) noexcept;

} // namespace rt::ui
