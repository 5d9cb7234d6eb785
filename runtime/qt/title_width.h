#pragma once

// The title bar of a window as a person sees it: for a window of its own, the title that the
// window system shows (the program's title, with the program's display name after it where
// one is set, or the program's name alone when the title is empty), and the width the window
// needs for its bar to show that title whole beside the bar's icon and buttons.

class QString;
class QWidget;

namespace rt::qt {

QString shownTitle(const QWidget& window);

// Pixels: the shown title at the title bar's font, with room for the bar's icon and buttons;
// 0 for a widget that is no window.
int titleBarWidth(const QWidget& window);

} // namespace rt::qt
