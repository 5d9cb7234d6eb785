/*
 * Finds controls drawn over each other in a window and, for a toolkit-built dialog, widgets drawn
 * over each other plus captions and label texts their boxes cut. crowdingFaults first gathers the
 * controls whose kind stands alone, that show with a nonzero size and, for prompts and strings,
 * have non-blank shown text. It then compares each pair once by geometry, skipping pairs where
 * both kinds show text. dialogFaults walks every descendant of the dialog that is a button, label,
 * line edit, spin box or combo box, checks its text against its box as it goes, and compares
 * places mapped into the dialog's own pixels. Both read widget sizes, so the widgets must already
 * be laid out.
 */
#include "runtime/qt/layout_check/crowding_faults.h"

#include "runtime/qt/caption_width.h"
#include "runtime/qt/control_view.h"
#include "runtime/qt/layout_check/fault_names.h"
#include "runtime/qt/qt_text.h"
#include "runtime/qt/window_view.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace rt::qt {

namespace {

using rt::ui::ControlKind;

// Controls may meet at their edges: rounding puts a pixel or two in common.
constexpr int touching = 2;

// Two rectangles count as overlapping only when their common part is more than touching pixels on
// both axes: a 3x10 intersection is reported, a 2x10 one (an edge shared through rounding) is not,
// and disjoint rectangles give an empty intersection.
bool overlap(const QRect& first, const QRect& second) {
    const QRect common = first.intersected(second);
    return common.width() > touching && common.height() > touching;
}

// Kinds whose box carries a caption or label text; crowdingFaults leaves any pair of two such
// kinds to layoutFaults.
bool showsText(ControlKind kind) {
    switch (kind) {
    case ControlKind::Prompt:
    case ControlKind::String:
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Radio:
        return true;
    default:
        return false;
    }
}

// The controls that a person reads or works with, each in a box of its own.
bool standsAlone(ControlKind kind) {
    // Input and display kinds return true here; every other kind falls through to showsText, so
    // the text kinds count too and frames such as groups never do.
    switch (kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::List:
    case ControlKind::DropList:
    case ControlKind::Combo:
    case ControlKind::Progress:
        return true;
    default:
        return showsText(kind);
    }
}

// Names a toolkit widget by its class name, adding in quotes a button's full text or the first 40
// characters of a label's text; other widgets get only the class name.
std::string widgetName(const QWidget& widget) {
    std::string name = widget.metaObject()->className();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        name += " \"" + button->text().toStdString() + "\"";
    } else if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        name += " \"" + label->text().left(40).toStdString() + "\"";
    }
    return name;
}

// Only these widget families are compared in a dialog, so containers that hold them are never set
// against their own contents.
bool isDialogPart(const QWidget& widget) {
    return qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
           qobject_cast<const QLabel*>(&widget) != nullptr ||
           qobject_cast<const QLineEdit*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr ||
           qobject_cast<const QComboBox*>(&widget) != nullptr;
}

// A label's text that its box cuts: a line wider than the box, or wrapped lines higher.
std::string cutText(const QLabel& label) {
    // An empty label draws nothing, so nothing is reported for it.
    if (label.text().isEmpty()) {
        return {};
    }
    if (label.wordWrap()) {
        // For a wrapped label, heightForWidth gives the height its lines take at the current
        // width; 48 px needed in a 32 px box gives the message, while an equal or smaller need
        // gives an empty string.
        const int needed = label.heightForWidth(label.width());
        return needed > label.height() ? "the text is " + std::to_string(needed) +
                                             " px high, the box " + std::to_string(label.height())
                                       : std::string();
    }
    // An unwrapped label is measured on one line by captionWidth and compared with the box width
    // only.
    const int needed = captionWidth(label);
    return needed > label.width() ? "the text needs " + std::to_string(needed) +
                                        " px, the box is " + std::to_string(label.width())
                                  : std::string();
}

} // namespace

std::vector<std::string> crowdingFaults(const WindowView& window) {
    std::vector<std::string> faults;
    const QWidget* client = window.client();
    // A window with no client area has nothing to compare, so the result is empty.
    if (client == nullptr) {
        return faults;
    }
    std::vector<const ControlView*> shown;
    // Controls are kept in controlsInOrder order, so within a reported pair the earlier control is
    // named first.
    for (const ControlView* view : window.controlsInOrder()) {
        const QWidget* widget = view->widget();
        const auto kind = view->state().kind;
        // A prompt or a string without a text draws nothing.
        const bool blank = (kind == ControlKind::Prompt || kind == ControlKind::String) &&
                           toQt(view->shown()).trimmed().isEmpty();
        // Controls hidden relative to the client, or with no area, cannot be drawn over anything
        // and are left out.
        if (standsAlone(kind) && !blank && widget != nullptr && widget->isVisibleTo(client) &&
            widget->width() > 0 && widget->height() > 0) {
            shown.push_back(view);
        }
    }
    // Each unordered pair is visited once, because b starts past a: n kept controls give n(n-1)/2
    // comparisons, and no pair is reported twice.
    for (std::size_t a = 0; a < shown.size(); ++a) {
        for (std::size_t b = a + 1; b < shown.size(); ++b) {
            if (showsText(shown[a]->state().kind) && showsText(shown[b]->state().kind)) {
                continue; // two texts: layoutFaults reports them
            }
            // geometry is relative to each widget's own parent widget.
            const QRect first = shown[a]->widget()->geometry();
            const QRect second = shown[b]->widget()->geometry();
            if (overlap(first, second)) {
                faults.push_back(nameOf(*shown[a]) + " and " + nameOf(*shown[b]) +
                                 " are drawn one over the other: " + pixels(first) + " and " +
                                 pixels(second));
            }
        }
    }
    return faults;
}

std::vector<std::string> dialogFaults(const QWidget& dialog) {
    std::vector<std::string> faults;
    std::vector<std::pair<const QWidget*, QRect>> parts;
    // findChildren searches recursively, so nested widgets such as a spin box's inner line edit
    // are collected too.
    for (const QWidget* widget : dialog.findChildren<const QWidget*>()) {
        if (!isDialogPart(*widget) || !widget->isVisibleTo(&dialog) || widget->width() <= 0 ||
            widget->height() <= 0) {
            continue;
        }
        // mapTo turns each widget's top-left into the dialog's coordinates, so places under
        // different parents can be compared directly.
        parts.emplace_back(widget, QRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size()));
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (const std::string cut = cutText(*label); !cut.empty()) {
                faults.push_back(widgetName(*widget) + ": " + cut);
            }
        } else if (const int needed = captionWidth(*widget); needed > widget->width()) {
            faults.push_back(widgetName(*widget) + ": the caption needs " + std::to_string(needed) +
                             " px, the box is " + std::to_string(widget->width()));
        }
    }
    // The same once-per-pair scan as crowdingFaults, run over the mapped places.
    for (std::size_t a = 0; a < parts.size(); ++a) {
        for (std::size_t b = a + 1; b < parts.size(); ++b) {
            const auto& [first, firstPlace] = parts[a];
            const auto& [second, secondPlace] = parts[b];
            // A field's own parts (a spin box's line) lie inside it.
            if (first->isAncestorOf(second) || second->isAncestorOf(first)) {
                continue;
            }
            if (overlap(firstPlace, secondPlace)) {
                faults.push_back(widgetName(*first) + " and " + widgetName(*second) +
                                 " are drawn one over the other: " + pixels(firstPlace) + " and " +
                                 pixels(secondPlace));
            }
        }
    }
    return faults;
}

} // namespace rt::qt
