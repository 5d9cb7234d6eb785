#pragma once

// Questions that a procedure thread puts to the user through the backend: message boxes,
// pop-up menus and the standard dialogs. The thread waits idle for the answer.

#include "runtime/ui/geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace rt::ui {

class ThreadEvents;
using RequestId = std::uint64_t;

enum class Icon : std::uint8_t { None, Exclamation, Question, Stop, Information };

struct MessageButton {
    std::string label; // as shown, with "&" before the accelerator
    int value = 0;     // what the box answers when it is pressed
};

struct MessageBoxSpec {
    std::string text; // as the program gave it, "|" between lines
    std::string caption;
    Icon icon = Icon::None;
    std::vector<MessageButton> buttons;
    int defaultIndex = 0; // 0-based index into buttons
    // The button that Esc presses, 0-based: the choice that changes nothing ("Cancel", "No",
    // "NE"; the only button of a box with one); -1 where the box has none (Esc does nothing).
    int escapeIndex = -1;
};

struct PopupItem {
    std::string text; // as shown, "&" before the accelerator
    bool separator = false;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    int position = 0; // what choosing it answers (1-based; separators have 0)
};

struct PopupSpec {
    std::vector<PopupItem> items;
};

enum class FileDialogMode : std::uint8_t { Open, Save, Directory };

struct FileFilter {
    std::string description;
    std::string patterns; // "*.xls;*.xlsx", matched without regard to case
};

struct FileDialogSpec {
    std::string caption;
    std::vector<FileFilter> filters;
    std::string initial; // folder or file to start at
    FileDialogMode mode = FileDialogMode::Open;
};

struct FontDialogSpec {
    std::string caption;
    FontSpec font;
};

struct ColorDialogSpec {
    std::string caption;
    Color color;
};

struct PrinterDialogSpec {
    std::string caption;
    std::string printer; // the printer chosen so far
};

using RequestSpec = std::variant<MessageBoxSpec, PopupSpec, FileDialogSpec, FontDialogSpec,
                                 ColorDialogSpec, PrinterDialogSpec>;

struct Request {
    RequestId id = 0;
    std::uint64_t thread = 0; // the waiting thread (rt::ThreadId)
    std::shared_ptr<ThreadEvents> events;
    RequestSpec spec;
};

// The user's answer. Message box: `choice` is the button's value (or position); pop-up:
// the item's position, 0 when closed without a choice; dialogs: `ok` and what was chosen.
struct Answer {
    int choice = 0;
    bool ok = false;
    std::string text; // file name or printer
    FontSpec font;
    Color color;
};

} // namespace rt::ui
