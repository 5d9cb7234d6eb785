/*
 * Shows one control of a window on its Qt widget and picks the view class for each kind of
 * control. update() keeps the previous state, swaps in the model's new one and lets the
 * kind-specific apply() show it. It then sets the font, palette colours, tool tip and status tip
 * on the widget, but only on the first update or when those fields changed. The applying flag is
 * raised for the whole of update(), so signals that the widgets emit meanwhile are not taken as
 * the user's actions. pressByMouse() and shown() serve the driver: the first clicks the widget
 * where a person would, the second reads back what the control displays.
 */
#include "runtime/qt/control_view.h"

#include "runtime/core/text.h"
#include "runtime/qt/control_views.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/person_input.h"
#include "runtime/qt/picture_view.h"
#include "runtime/qt/qt_color.h"
#include "runtime/qt/qt_font.h"
#include "runtime/qt/qt_text.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/text_match.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace rt::qt {

using rt::ui::ControlKind;

QString shownValue(const std::string& value) {
    return toQt(rt::clip(value));
}

// Both sides go through rt::trim before the comparison, so only the text between the surrounding
// blanks decides whether they match.
bool sameButBlanks(const std::string& model, const std::string& screen) {
    return rt::trim(model) == rt::trim(screen);
}

ControlView::ControlView(WindowView& window, const rt::ui::ControlState& state)
    : state_(state), window_(window) {}

ControlView::~ControlView() = default;

// A null widget is skipped. The id stored here is what GuiHost::viewOf finds when it walks up from
// the widget that got an event, so any widget a view puts up must be marked this way to route
// input to the control.
void ControlView::own(QWidget* widget) const {
    if (widget != nullptr) {
        widget->setProperty(controlProperty, state_.id);
    }
}

void ControlView::update(const rt::ui::ControlState& state) {
    // std::exchange keeps the state shown until now as `old`, so apply() and the checks below can
    // compare it with the new state field by field; on the first update `old` is the state given
    // to the constructor.
    const rt::ui::ControlState old = std::exchange(state_, state);
    // applied_ becomes true only at the end of an update, so `first` is true for exactly one call.
    const bool first = !applied_;
    // Set before apply() because the widget setters called there emit signals; views check
    // applying() to ignore them.
    applying_ = true;
    apply(old, first);
    // widget() is null for menu, toolbar and tab views; for those only apply() runs.
    if (QWidget* shown = widget()) {
        // The widget is marked again on every update, with the id of the state just taken.
        own(shown);
        if (first || old.font != state_.font) {
            // A font is set only when the state names a face, a size or a style; otherwise the
            // widget keeps the font it inherits.
            if (!state_.font.face.empty() || state_.font.size > 0 || state_.font.style != 0) {
                // The parent's font is the base, so the parts the state leaves out come from the
                // surrounding window rather than from a font this widget was given earlier.
                const QFont base = shown->parentWidget() != nullptr ? shown->parentWidget()->font()
                                                                    : shown->font();
                shown->setFont(toQFont(state_.font, base));
            }
        }
        if (first || old.fontColor != state_.fontColor || old.background != state_.background ||
            old.font.color != state_.font.color) {
            QPalette palette = shown->palette();
            // An explicit fontColor wins; when it is none, the colour carried in the font is used.
            const auto foreground =
                toQColor(state_.fontColor.isNone() ? state_.font.color : state_.fontColor);
            // toQColor gives an empty optional for no colour, and then the foreground roles of the
            // palette are left as they were.
            if (foreground) {
                palette.setColor(QPalette::WindowText, *foreground);
                palette.setColor(QPalette::Text, *foreground);
                palette.setColor(QPalette::ButtonText, *foreground);
            }
            if (const auto background = toQColor(state_.background)) {
                palette.setColor(QPalette::Window, *background);
                palette.setColor(QPalette::Base, *background);
                palette.setColor(QPalette::Button, *background);
                // Without auto fill the widget would not paint its Window role, and the background
                // colour would not show.
                shown->setAutoFillBackground(true);
            }
            shown->setPalette(palette);
        }
        // On the first update an empty tip is not set; after that any change is set, including a
        // change to empty, which clears the tip.
        if (first ? !state_.tip.empty() : old.tip != state_.tip) {
            shown->setToolTip(toQt(state_.tip));
        }
        // Same rule as the tool tip: on the first update only a non-empty status text is set,
        // later any change is set.
        if (first ? !state_.statusText.empty() : old.statusText != state_.statusText) {
            shown->setStatusTip(toQt(state_.statusText));
        }
    }
    // Both flags change only after apply() and the widget settings are done.
    applied_ = true;
    applying_ = false;
}

void ControlView::setShown(bool visible, bool enabled) {
    if (QWidget* shown = widget()) {
        shown->setVisible(visible);
        shown->setEnabled(enabled);
    }
}

void ControlView::typeText(const std::string&) {}

bool ControlView::pressByMouse() {
    QWidget* target = widget();
    // Hidden or disabled widgets cannot be clicked, so the press fails instead of reaching them.
    if (target == nullptr || !target->isVisible() || !target->isEnabled()) {
        return false;
    }
    // A check box or radio takes a click on its box or its text, not beside them: the box.
    QStyleOptionButton option;
    // initFrom copies the widget's rect, state and direction, so subElementRect returns the
    // indicator where the style actually draws it.
    option.initFrom(target);
    if (qobject_cast<QRadioButton*>(target) != nullptr) {
        return person::click(target,
                             target->style()
                                 ->subElementRect(QStyle::SE_RadioButtonIndicator, &option, target)
                                 .center());
    }
    if (qobject_cast<QCheckBox*>(target) != nullptr) {
        return person::click(target,
                             target->style()
                                 ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, target)
                                 .center());
    }
    // Every other widget is clicked at its middle.
    return person::clickMiddle(target);
}

// Built from the state, not from the widgets. For example, a Check with checked true and trueValue
// "Y" gives "Y". A String control shows its value when useName is set, and otherwise its text
// without the accelerator mark.
std::string ControlView::shown() const {
    switch (state_.kind) {
    case ControlKind::String:
        return state_.useName.empty() ? rt::ui::withoutAccelerator(state_.text) : state_.value;
    case ControlKind::Check:
        return state_.checked ? state_.trueValue : state_.falseValue;
    case ControlKind::Option:
        return state_.value;
    case ControlKind::Progress:
        return rt::numberText(state_.progress);
    case ControlKind::Image:
        return state_.image;
    default:
        return rt::ui::withoutAccelerator(state_.text);
    }
}

std::unique_ptr<ControlView> makeControlView(WindowView& window,
                                             const rt::ui::ControlState& state) {
    // On the toolbar only three views exist: a button, a separator, or a string view for every
    // other kind.
    if (state.parent == rt::ui::toolBarParent) {
        switch (state.kind) {
        case ControlKind::Button:
            return makeToolButtonView(window, state);
        case ControlKind::Line:
        case ControlKind::Box:
            return makeToolSeparatorView(window, state);
        case ControlKind::Item:
            // A menu item marked as a separator becomes a toolbar separator; any other item
            // becomes a toolbar button.
            if (state.separator) {
                return makeToolSeparatorView(window, state);
            }
            return makeToolButtonView(window, state);
        default:
            return makeToolStringView(window, state);
        }
    }
    switch (state.kind) {
    case ControlKind::Prompt:
    case ControlKind::String:
        return makeLabelView(window, state);
    case ControlKind::Entry:
        return makeLineEditView(window, state);
    case ControlKind::Text:
        // A Text control that is single-line is shown as a line edit, like an Entry.
        return state.singleLine ? makeLineEditView(window, state) : makeTextEditView(window, state);
    case ControlKind::Button:
        return makeButtonView(window, state);
    case ControlKind::Check:
        return makeCheckView(window, state);
    case ControlKind::Option:
        return makeOptionView(window, state);
    case ControlKind::Radio:
        return makeRadioView(window, state);
    case ControlKind::Spin:
        return makeSpinView(window, state);
    case ControlKind::List:
        return makeListView(window, state);
    case ControlKind::DropList:
    case ControlKind::Combo:
        return makeComboView(window, state);
    case ControlKind::Sheet:
        return makeSheetView(window, state);
    case ControlKind::Tab:
        return makeTabView(window, state);
    case ControlKind::Group:
        return makeGroupView(window, state);
    case ControlKind::Box:
    case ControlKind::Line:
        return makeFrameView(window, state);
    case ControlKind::Image:
        // wantsPictureView decides between the picture view and the plain image view.
        return wantsPictureView(state) ? makePictureView(window, state)
                                       : makeImageView(window, state);
    case ControlKind::Progress:
        return makeProgressView(window, state);
    case ControlKind::Region:
        return makeRegionView(window, state);
    case ControlKind::Ole:
        return makeOleView(window, state);
    case ControlKind::Menu:
        return makeMenuView(window, state);
    case ControlKind::Item:
        return makeItemView(window, state);
    }
    // A kind that no case above names falls back to a region view.
    return makeRegionView(window, state);
}

} // namespace rt::qt
