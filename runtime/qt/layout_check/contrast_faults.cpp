/*
 * Reports the controls of a window whose text reads poorly on what lies behind it. Controls are
 * taken in the window's order; each visible, enabled button or label with a caption has its text
 * and background colours read from its palette, and the pair's contrast ratio is set against
 * `rt::ui::readableContrast`. Each one below that bound yields a line with the control's name,
 * both colours and the ratio.
 */
#include "runtime/qt/layout_check/contrast_faults.h"

#include "runtime/qt/control_view.h"
#include "runtime/qt/layout_check/fault_names.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/contrast.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <cstdio>

namespace rt::qt {

namespace {

// Only red, green and blue are carried over, so transparency plays no part in the ratio.
rt::ui::Color fromQColor(const QColor& color) {
    return rt::ui::Color::rgb(color.red(), color.green(), color.blue());
}

// The colours of a widget's text and of what lies behind it: a button's face, else the
// window's colour as the widget's palette holds it (inherited from what it lies on).
std::pair<QColor, QColor> textColours(const QWidget& widget) {
    const QPalette& palette = widget.palette();
    if (qobject_cast<const QAbstractButton*>(&widget) != nullptr &&
        qobject_cast<const QLabel*>(&widget) == nullptr) {
        return {palette.color(QPalette::ButtonText), palette.color(QPalette::Button)};
    }
    return {palette.color(QPalette::WindowText), palette.color(QPalette::Window)};
}

} // namespace

std::vector<std::string> contrastFaults(const WindowView& window) {
    std::vector<std::string> faults;
    const QWidget* client = window.client();
    if (client == nullptr) {
        // A window with no client area yields no faults.
        return faults;
    }
    for (const ControlView* view : window.controlsInOrder()) {
        const QWidget* widget = view->widget();
        // `isVisibleTo(client)` also skips controls hidden through a parent inside the client
        // area.
        if (widget == nullptr || !widget->isVisibleTo(client) || !widget->isEnabled()) {
            continue;
        }
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        const auto* label = qobject_cast<const QLabel*>(widget);
        // Only captioned buttons and labels are measured; a caption of only spaces counts as
        // empty.
        if ((button == nullptr || button->text().trimmed().isEmpty()) &&
            (label == nullptr || label->text().trimmed().isEmpty())) {
            continue;
        }
        const auto [text, behind] = textColours(*widget);
        const double ratio = rt::ui::contrastRatio(fromQColor(text), fromQColor(behind));
        if (ratio < rt::ui::readableContrast) {
            // A ratio of 3.456 is shown rounded to two places, as "a contrast of 3.46".
            char shown[64];
            std::snprintf(shown, sizeof shown, "a contrast of %.2f, below %.1f", ratio,
                          rt::ui::readableContrast);
            faults.push_back(nameOf(*view) + ": its text " + text.name().toStdString() +
                             " reads on " + behind.name().toStdString() + " at " + shown);
        }
    }
    return faults;
}

} // namespace rt::qt
