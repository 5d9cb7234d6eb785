#pragma once

// The properties of a window as a plain value.

#include "runtime/ui/control_state.h"
#include "runtime/ui/event.h"
#include "runtime/ui/geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rt::ui {

class ThreadEvents;

enum class WindowKind : std::uint8_t {
    Window,   // an ordinary window
    Frame,    // the application frame; the program's other windows are its MDI children
    MdiChild, // a child window of the frame
    Dialog,   // a dialog (never an MDI child)
};

struct StatusZone {
    int width = -1; // units; -1 takes the rest
    std::string text;
    friend bool operator==(const StatusZone&, const StatusZone&) = default;
};

struct WindowProps {
    std::string caption;
    Rect rect;
    WindowKind kind = WindowKind::Window;
    bool systemMenu = true;
    bool resizable = false;
    bool proportional = false; // controls keep their proportions when the window is resized
    bool maximized = false;
    int minWidth = 0;
    int minHeight = 0;
    int focus = 0; // the control that has the focus
    // Counts the program's own moves of the focus. Props sent for another reason (a status
    // text, say) carry the focus as the thread last knew it, which may be older than a move
    // that the user made meanwhile: a view takes the focus from them only on a new move.
    std::uint64_t focusMoves = 0;
    int timer = 0; // hundredths of a second between timer events; 0 none
    std::string icon;
    std::string wallpaper;
    FontSpec font;
    Color background;
    std::vector<StatusZone> status;
    std::set<int> alertedKeys; // keys alerted on the window itself
    std::map<std::string, std::string, std::less<>> properties;
    friend bool operator==(const WindowProps&, const WindowProps&) = default;
};

// A window as a backend receives it when it opens.
struct WindowSnapshot {
    WindowId id = 0;
    std::uint64_t thread = 0;             // owning thread (rt::ThreadId)
    std::shared_ptr<ThreadEvents> events; // where user actions go
    WindowProps props;
    std::vector<ControlState> controls; // in declaration order
};

} // namespace rt::ui
