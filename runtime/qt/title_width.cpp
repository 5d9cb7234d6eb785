#include "runtime/qt/title_width.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QWidget>
#include <algorithm>

namespace rt::qt {

namespace {

// Between the title and the program's display name, as the window system joins them.
const QString nameSeparator = QStringLiteral(" \u2014 ");

// The title bar's font is the window manager's; it is taken as the larger, in bold, of the
// window's font and the desktop's title font.
QFontMetrics titleMetrics(const QWidget& window) {
    QFont own = window.font();
    own.setBold(true);
    QFont desktop = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    desktop.setBold(true);
    const QFontMetrics ownMetrics(own);
    const QFontMetrics desktopMetrics(desktop);
    return desktopMetrics.height() > ownMetrics.height() ? desktopMetrics : ownMetrics;
}

} // namespace

QString shownTitle(const QWidget& window) {
    const QString title = window.windowTitle();
    if (!window.isWindow()) {
        return title; // a window inside the frame: its own bar shows its title alone
    }
    const QString displayName = QGuiApplication::applicationDisplayName();
    const bool nameSet = displayName != QCoreApplication::applicationName();
    if (nameSet && !displayName.isEmpty() && !title.endsWith(displayName)) {
        return title.isEmpty() ? displayName : title + nameSeparator + displayName;
    }
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

int titleBarWidth(const QWidget& window) {
    if (!window.isWindow() && qobject_cast<const QMdiSubWindow*>(&window) == nullptr) {
        return 0;
    }
    const QFontMetrics metrics = titleMetrics(window);
    // The icon at the left and up to three buttons at the right, each about a line and a half
    // of the font wide, with the bar's margins: six lines of the font.
    return metrics.horizontalAdvance(shownTitle(window)) + 6 * metrics.height();
}

} // namespace rt::qt
