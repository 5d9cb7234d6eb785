// Keys that choose, the same as on the headless backend: a tab of a sheet (Ctrl+Tab and the
// keys beside it, a tab's accelerator) and a drop list's row by a typed character.

#include "runtime/qt/control_view.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/list_keys.h"
#include "runtime/ui/sheet_keys.h"

namespace rt::qt {

using rt::ui::ControlKind;
using rt::ui::EventKind;

bool WindowView::chooseTabByKey(int code) {
    const auto choice = rt::ui::tabChoiceForKey(tree(), focus_, code);
    if (!choice) {
        return false;
    }
    // The tab bar takes the focus, as Tab would give it: Tab goes on into the tab.
    if (focus_ != choice->sheet) {
        leave(true);
        focus_ = choice->sheet;
        modelFocus_ = choice->sheet;
        post(EventKind::Selected, choice->sheet);
        giveWidgetFocus(choice->sheet, FocusMove::ByKey);
    }
    rt::ui::Event changing = eventFor(EventKind::TabChanging, choice->sheet);
    changing.row = choice->tab;
    post(std::move(changing));
    return true;
}

bool WindowView::chooseRowByCharacter(int code, char character) {
    ControlView* focused = control(focus_);
    if (focused == nullptr || character == 0 || focused->state().kind != ControlKind::DropList ||
        focused->state().readOnly) {
        return false;
    }
    const auto row = rt::ui::dropListRowForCharacter(focused->state().list, character);
    if (row && *row != focused->state().list.selected) {
        focused->chooseRow(*row, code);
    }
    return true;
}

} // namespace rt::qt
