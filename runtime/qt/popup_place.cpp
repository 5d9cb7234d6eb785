/*
 * Keeps one process-wide flag, set by an application-wide event filter, that records whether the
 * latest press came from a key or from a mouse button. popupPlace reads that flag to choose
 * between the mouse pointer and a point under the focused control.
 */
#include "runtime/qt/popup_place.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>
#include <atomic>

namespace rt::qt {

namespace {

std::atomic<bool> lastPressByKey{false};

} // namespace

LastInputWatch::LastInputWatch() {
    qApp->installEventFilter(this);
}

LastInputWatch::~LastInputWatch() {
    if (qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
}

bool LastInputWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        lastPressByKey = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        lastPressByKey = false;
        break;
    default:
        break;
    }
    // The filter only watches: passing the event on means no input is swallowed.
    return QObject::eventFilter(watched, event);
}

QPoint popupPlace() {
    const QWidget* focused = QApplication::focusWidget();
    if (!lastPressByKey || focused == nullptr || !focused->isVisible()) {
        return QCursor::pos();
    }
    if (const auto* list = qobject_cast<const QAbstractItemView*>(focused)) {
        const QRect row = list->visualRect(list->currentIndex());
        // A current row is used only when it is at least partly visible in the viewport; otherwise
        // the menu opens under the whole control.
        if (row.isValid() && list->viewport()->rect().intersects(row)) {
            return list->viewport()->mapToGlobal(row.bottomLeft());
        }
    }
    return focused->mapToGlobal(QPoint(0, focused->height()));
}

} // namespace rt::qt
