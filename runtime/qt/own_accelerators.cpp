#include "runtime/qt/own_accelerators.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace rt::qt {

namespace {

// The caption a control shows with its accelerator ("&"), empty for a control that holds none.
QString captionOf(const QWidget& widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        return button->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        return group->title();
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget); label && label->buddy()) {
        return label->text();
    }
    return {};
}

// The control that the accelerator gives the focus to: the control itself, a prompt's
// control, the first control of a frame that takes the focus.
QWidget* focusTargetOf(QWidget& holder) {
    if (auto* label = qobject_cast<QLabel*>(&holder)) {
        return label->buddy();
    }
    if (qobject_cast<QGroupBox*>(&holder) != nullptr) {
        for (QWidget* inside : holder.findChildren<QWidget*>()) {
            if (inside->isVisible() && inside->isEnabled() &&
                (inside->focusPolicy() & Qt::TabFocus) != 0) {
                return inside;
            }
        }
        return nullptr;
    }
    return &holder;
}

bool reachable(const QWidget& widget) {
    return widget.isVisible() && widget.isEnabled();
}

bool holdsKey(const QWidget& widget, const QKeyEvent& key) {
    const QString caption = captionOf(widget);
    if (caption.isEmpty() || !reachable(widget)) {
        return false;
    }
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    return !mnemonic.isEmpty() && mnemonic[0].key() == static_cast<Qt::Key>(key.key());
}

std::vector<QWidget*> holdersOf(const QWidget& root, const QKeyEvent& key) {
    std::vector<QWidget*> holders;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (holdsKey(*widget, key)) {
            holders.push_back(widget);
        }
    }
    return holders;
}

// Whether the focus is on the holder or on what it gives the focus to.
bool hasFocusAt(QWidget& holder) {
    const QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) {
        return false;
    }
    const QWidget* target = focusTargetOf(holder);
    return focused == &holder || focused == target ||
           (qobject_cast<QGroupBox*>(&holder) != nullptr && holder.isAncestorOf(focused));
}

void giveFocus(QWidget& holder) {
    if (QWidget* target = focusTargetOf(holder)) {
        target->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        if (target->focusPolicy() != Qt::NoFocus) {
            target->setFocus(Qt::ShortcutFocusReason);
        }
    }
}

// A letter that one control holds: a button is pressed (after taking the focus), a prompt's
// button too; a prompt or a frame gives the focus to its control.
void pressOnly(QWidget& holder) {
    giveFocus(holder);
    QWidget* target = focusTargetOf(holder);
    if (auto* button = qobject_cast<QAbstractButton*>(target); button && button->isEnabled()) {
        button->click();
    } else if (auto* group = qobject_cast<QGroupBox*>(&holder); group && group->isCheckable()) {
        group->setChecked(!group->isChecked());
    }
}

} // namespace

bool isAcceleratorKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if (!modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::ControlModifier) ||
        modifiers.testFlag(Qt::MetaModifier)) {
        return false;
    }
    const int code = key.key();
    return (code >= Qt::Key_A && code <= Qt::Key_Z) || (code >= Qt::Key_0 && code <= Qt::Key_9);
}

bool holdsAccelerator(const QWidget& root, const QKeyEvent& key) {
    return isAcceleratorKey(key) && !holdersOf(root, key).empty();
}

bool pressOwnAccelerator(QWidget& root, const QKeyEvent& key) {
    if (!isAcceleratorKey(key)) {
        return false;
    }
    const std::vector<QWidget*> holders = holdersOf(root, key);
    if (holders.empty()) {
        return false;
    }
    if (holders.size() == 1) {
        pressOnly(*holders.front());
        return true;
    }
    // The next holder after the one that has the focus, round from the last to the first.
    const auto at = std::find_if(holders.begin(), holders.end(),
                                 [](QWidget* holder) { return hasFocusAt(*holder); });
    const auto next =
        at == holders.end() || std::next(at) == holders.end() ? holders.begin() : std::next(at);
    giveFocus(**next);
    return true;
}

} // namespace rt::qt
