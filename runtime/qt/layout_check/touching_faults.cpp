#include "runtime/qt/layout_check/touching_faults.h"

#include "runtime/qt/caption_width.h"
#include "runtime/qt/control_view.h"
#include "runtime/qt/layout_check/fault_names.h"
#include "runtime/qt/qt_text.h"
#include "runtime/qt/window_view.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace rt::qt {

namespace {

using rt::ui::ControlKind;

// Less room than this between a text or a button and its neighbour reads as one run.
constexpr int leastRoom = 3;
// Rounding lets boxes share a pixel or two; more is two controls drawn over each other, which
// crowdingFaults reports.
constexpr int sharedEdge = 2;

bool isText(ControlKind kind) {
    return kind == ControlKind::Prompt || kind == ControlKind::String;
}

// The controls whose edge a person reads against a neighbour's.
bool hasReadEdge(ControlKind kind) {
    return isText(kind) || kind == ControlKind::Button;
}

// A text against anything, a button against what is no button: a row of buttons reads as a
// bar, each in its own frame.
bool reads(ControlKind left, ControlKind right) {
    const bool buttons = left == ControlKind::Button && right == ControlKind::Button;
    return (hasReadEdge(left) || hasReadEdge(right)) && !buttons;
}

bool isNeighbour(ControlKind kind) {
    switch (kind) {
    case ControlKind::Prompt:
    case ControlKind::String:
    case ControlKind::Button:
    case ControlKind::Entry:
    case ControlKind::Spin:
    case ControlKind::DropList:
    case ControlKind::Combo:
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::List:
    case ControlKind::Text:
        return true;
    default:
        return false;
    }
}

// What the control draws, in its parent's pixels: a label only its text where its alignment
// puts it (none for a blank one), every other control its box.
std::optional<QRect> drawnPart(const ControlView& view, const QWidget& widget) {
    const QRect box = widget.geometry();
    const auto* label = qobject_cast<const QLabel*>(&widget);
    if (!isText(view.state().kind) || label == nullptr) {
        return box;
    }
    if (toQt(view.shown()).trimmed().isEmpty()) {
        return std::nullopt;
    }
    const int width = std::min(captionWidth(*label), box.width());
    if (width <= 0) {
        return box; // a text of several lines fills its box
    }
    const Qt::Alignment align = label->alignment() & Qt::AlignHorizontal_Mask;
    const int left = align.testFlag(Qt::AlignRight)     ? box.right() + 1 - width
                     : align.testFlag(Qt::AlignHCenter) ? box.left() + (box.width() - width) / 2
                                                        : box.left();
    return QRect(left, box.top(), width, box.height());
}

struct Shown {
    const ControlView* view;
    QRect drawn;
};

} // namespace

std::vector<std::string> touchingFaults(const WindowView& window) {
    std::vector<std::string> faults;
    const QWidget* client = window.client();
    if (client == nullptr) {
        return faults;
    }
    std::vector<Shown> shown;
    for (const ControlView* view : window.controlsInOrder()) {
        const QWidget* widget = view->widget();
        if (widget == nullptr || !isNeighbour(view->state().kind) || !widget->isVisibleTo(client) ||
            widget->width() <= 0 || widget->height() <= 0) {
            continue;
        }
        if (const auto drawn = drawnPart(*view, *widget)) {
            shown.push_back({view, *drawn});
        }
    }
    for (const Shown& left : shown) {
        for (const Shown& right : shown) {
            if (&left == &right ||
                left.view->widget()->parentWidget() != right.view->widget()->parentWidget() ||
                !reads(left.view->state().kind, right.view->state().kind)) {
                continue;
            }
            const QRect common = left.drawn.intersected(right.drawn);
            const bool sameLine = std::min(left.drawn.bottom(), right.drawn.bottom()) -
                                      std::max(left.drawn.top(), right.drawn.top()) >
                                  sharedEdge;
            const int room = right.drawn.left() - (left.drawn.right() + 1);
            if (sameLine && left.drawn.left() < right.drawn.left() && room < leastRoom &&
                room >= -sharedEdge && !(common.width() > sharedEdge)) {
                faults.push_back(nameOf(*left.view) + " touches " + nameOf(*right.view) + ": " +
                                 std::to_string(room) + " px between " + pixels(left.drawn) +
                                 " and " + pixels(right.drawn));
            }
        }
    }
    return faults;
}

} // namespace rt::qt
