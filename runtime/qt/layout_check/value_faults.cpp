/*
 * Reports entry and combo controls whose shown value is wider than the text room of their line
 * edit. valueFaults finds each visible entry or combo. It takes the widget itself when it is a
 * line edit, or else the first line edit among its children. It then compares the trimmed display
 * text's advance with textRoom, which asks the style for the contents rectangle the same way a
 * line edit is measured for drawing.
 */
#include "runtime/qt/layout_check/value_faults.h"

#include "runtime/qt/control_view.h"
#include "runtime/qt/layout_check/fault_names.h"
#include "runtime/qt/qt_text.h"
#include "runtime/qt/window_view.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace rt::qt {

namespace {

using rt::ui::ControlKind;

// The room for the text in a line edit: inside its frame and its margins, less the caret's
// margin at either side.
int textRoom(const QLineEdit& edit) {
    QStyleOptionFrame option;
    // The option is filled from the edit's own state and rect, so the style computes the contents
    // for this edit's size.
    option.initFrom(&edit);
    option.rect = edit.rect();
    // Frameless edits get a zero line width, so no frame is taken out of the room.
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    // Text margins set on the edit are removed from the style's contents rectangle.
    const QRect contents = edit.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                               .marginsRemoved(edit.textMargins());
    constexpr int caretMargin = 2;
    // Two caret margins come off the width: a 100 px contents rect leaves 96 px for text.
    return contents.width() - 2 * caretMargin;
}

} // namespace

std::vector<std::string> valueFaults(const WindowView& window) {
    std::vector<std::string> faults;
    const QWidget* client = window.client();
    if (client == nullptr) {
        return faults;
    }
    for (const ControlView* view : window.controlsInOrder()) {
        const auto kind = view->state().kind;
        const QWidget* widget = view->widget();
        if ((kind != ControlKind::Entry && kind != ControlKind::Combo) || widget == nullptr ||
            !widget->isVisibleTo(client)) {
            continue;
        }
        const auto* edit = qobject_cast<const QLineEdit*>(widget);
        if (edit == nullptr) {
            // A combo's line edit is a child widget; findChild searches recursively and returns
            // the first match.
            edit = widget->findChild<const QLineEdit*>();
        }
        if (edit == nullptr || edit->displayText().trimmed().isEmpty()) {
            continue;
        }
        // displayText is what the edit shows (masked in password mode), trimmed so surrounding
        // spaces are not counted.
        const QString text = edit->displayText().trimmed();
        const int needed = edit->fontMetrics().horizontalAdvance(text);
        const int room = textRoom(*edit);
        if (needed > room) {
            faults.push_back(nameOf(*view) + ": the value \"" + text.left(40).toStdString() +
                             "\" needs " + std::to_string(needed) + " px, the field shows " +
                             std::to_string(room));
        }
    }
    return faults;
}

} // namespace rt::qt
