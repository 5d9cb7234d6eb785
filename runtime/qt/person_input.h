#pragma once

// A person's mouse and keys on the widgets, for the driver and tests: each press, release,
// double click and key goes to the widget that lies under the point (or that has the
// keyboard focus) as a spontaneous event through the application's event path, exactly as
// the window system delivers it. Nothing calls a widget's slots. GUI thread only.

#include <QPoint>
#include <Qt>
#include <string_view>

class QKeyEvent;
class QWidget;

namespace rt::qt::person {

// The widget that a mouse at `at` (in `widget`'s coordinates) lies over: the deepest visible
// child of `widget`'s window there, or the window itself.
QWidget* widgetUnder(QWidget* widget, QPoint at);

// Presses and releases a mouse button at the point; false when the point lies outside the
// widget's window or nothing is shown there.
bool click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);
// A double click: press, release, press as a double click, release.
bool doubleClick(QWidget* widget, QPoint at);
// A click on the middle of the widget.
bool clickMiddle(QWidget* widget, Qt::MouseButton button = Qt::LeftButton);

// The widget that takes the keys in `window`'s window: the application's focus widget when
// it lies there, else the window's own focus widget, else `fallback`.
QWidget* keyReceiver(QWidget* window, QWidget* fallback);

// Presses and releases a key (a key code of keys.h with its modifiers, and the typed
// Windows-1250 character, 0 for none) on the widget.
void key(QWidget* receiver, int code, char character = 0);

// What a window's close box sends: the close event of the window system (for a window inside
// the frame, the close event that its title bar's close button gives it).
void closeBox(QWidget* window);

// The window system's first step for a key press on the widget: the widget may claim the key,
// else the application's shortcuts may take it; true when a shortcut took it.
bool shortcutTakes(QWidget* receiver, const QKeyEvent& press);

// Types the text (Windows-1250) character by character on the widget.
void typeText(QWidget* receiver, std::string_view text);

} // namespace rt::qt::person
