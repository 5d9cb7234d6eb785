/*
 * Declares one factory per kind of control, which makeControlView() chooses from, and WidgetView,
 * the base of views that consist of a single widget. WidgetView holds its widget of type W through
 * a QPointer, marks it as the control's in the constructor and deletes it when the view goes. It
 * turns ControlView::apply into applyTo on the typed widget, called only while that widget still
 * exists.
 */
#pragma once

// The views of each kind of control, made by makeControlView().

#include "runtime/qt/control_view.h"

namespace rt::qt {

// A view whose control is one widget on the window's client area, deleted with the view.
template <class W>
class WidgetView : public ControlView {
public:
    // The widget is marked at once, so input on it reaches the control even before the first
    // update.
    WidgetView(WindowView& window, const rt::ui::ControlState& state, W* widget)
        : ControlView(window, state), widget_(widget) {
        own(widget);
    }
    // If Qt has already destroyed the widget (for example with its parent), the QPointer is null
    // and deleting null does nothing, so the widget is never deleted twice.
    ~WidgetView() override { delete widget_.data(); }

    QWidget* widget() const override { return widget_.data(); }

protected:
    W* w() const { return widget_.data(); }

    // Final, so subclasses only write applyTo. Once the widget is gone, nothing is applied, and
    // widget() also returns null, so update() skips the widget settings too.
    void apply(const rt::ui::ControlState& old, bool first) final {
        if (widget_) {
            applyTo(*widget_, old, first);
        }
    }
    virtual void applyTo(W& widget, const rt::ui::ControlState& old, bool first) = 0;

private:
    // QPointer sets itself to null when the widget is destroyed; the checks above rely on that.
    QPointer<W> widget_;
};

using ControlViewPtr = std::unique_ptr<ControlView>;
using rt::ui::ControlState;

ControlViewPtr makeLabelView(WindowView& window, const ControlState& state);
ControlViewPtr makeLineEditView(WindowView& window, const ControlState& state);
ControlViewPtr makeTextEditView(WindowView& window, const ControlState& state);
ControlViewPtr makeButtonView(WindowView& window, const ControlState& state);
ControlViewPtr makeCheckView(WindowView& window, const ControlState& state);
ControlViewPtr makeOptionView(WindowView& window, const ControlState& state);
ControlViewPtr makeRadioView(WindowView& window, const ControlState& state);
ControlViewPtr makeSpinView(WindowView& window, const ControlState& state);
ControlViewPtr makeListView(WindowView& window, const ControlState& state);
ControlViewPtr makeComboView(WindowView& window, const ControlState& state);
ControlViewPtr makeSheetView(WindowView& window, const ControlState& state);
ControlViewPtr makeTabView(WindowView& window, const ControlState& state);
ControlViewPtr makeGroupView(WindowView& window, const ControlState& state);
ControlViewPtr makeFrameView(WindowView& window, const ControlState& state);
ControlViewPtr makeImageView(WindowView& window, const ControlState& state);
ControlViewPtr makeProgressView(WindowView& window, const ControlState& state);
ControlViewPtr makeRegionView(WindowView& window, const ControlState& state);
ControlViewPtr makeOleView(WindowView& window, const ControlState& state);
ControlViewPtr makeMenuView(WindowView& window, const ControlState& state);
ControlViewPtr makeItemView(WindowView& window, const ControlState& state);
ControlViewPtr makeToolButtonView(WindowView& window, const ControlState& state);
ControlViewPtr makeToolStringView(WindowView& window, const ControlState& state);
ControlViewPtr makeToolSeparatorView(WindowView& window, const ControlState& state);

} // namespace rt::qt
