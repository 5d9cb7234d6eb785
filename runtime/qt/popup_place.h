#pragma once

// Where a pop-up menu opens: at the mouse pointer when a click opened it; when a key did (the
// Apps key on a list, a menu item chosen by its letter), under the control that has the
// keyboard focus, at a list's current row, so that it opens where the person is looking.

#include <QObject>
#include <QPoint>

namespace rt::qt {

// Watches the person's input on the application: whether the last press was a key's or a
// mouse button's. One lives as long as the backend's host.
class LastInputWatch final : public QObject {
public:
    LastInputWatch();
    ~LastInputWatch() override;
    LastInputWatch(const LastInputWatch&) = delete;
    LastInputWatch& operator=(const LastInputWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The point on the screen where a pop-up menu opens now.
QPoint popupPlace();

} // namespace rt::qt
