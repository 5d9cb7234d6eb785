/*
 * Maps control kinds to and from their lower-case names and answers the kind-level questions a
 * window asks: focus, typed value, rows.
 */
#include "runtime/ui/control_kind.h"

#include <array>

namespace rt::ui {

namespace {

// Entry i names enumerator i, so this order must follow ControlKind's declaration exactly. The 23
// entries match its 23 enumerators.
constexpr std::array<std::string_view, 23> kindNames{
    "prompt", "string", "entry",    "text",   "button", "check", "option", "radio",
    "spin",   "list",   "droplist", "combo",  "sheet",  "tab",   "group",  "box",
    "line",   "image",  "progress", "region", "ole",    "menu",  "item",
};

} // namespace

std::string_view kindName(ControlKind kind) noexcept {
    return kindNames.at(static_cast<std::size_t>(kind));
}

// Uses a linear, case-sensitive search, so "Entry" is not found and gives nullopt.
std::optional<ControlKind> kindFromName(std::string_view name) noexcept {
    for (std::size_t i = 0; i < kindNames.size(); ++i) {
        if (kindNames[i] == name) {
            return static_cast<ControlKind>(i);
        }
    }
    return std::nullopt;
}

bool takesFocus(ControlKind kind) noexcept {
    switch (kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::Spin:
    case ControlKind::List:
    case ControlKind::DropList:
    case ControlKind::Combo:
    case ControlKind::Sheet: // its tab bar: the arrows choose a tab there
        return true;
    default:
        return false;
    }
}

// Every editable kind also takes focus. Button, Check, Radio, List, DropList and Sheet take focus
// but are not typed into.
bool isEditable(ControlKind kind) noexcept {
    return kind == ControlKind::Entry || kind == ControlKind::Text || kind == ControlKind::Spin ||
           kind == ControlKind::Combo;
}

bool hasRows(ControlKind kind) noexcept {
    return kind == ControlKind::List || kind == ControlKind::DropList || kind == ControlKind::Combo;
}

} // namespace rt::ui
