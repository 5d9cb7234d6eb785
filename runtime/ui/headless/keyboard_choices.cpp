// The headless backend: keys that choose, as on the desktop: a tab of a sheet (Ctrl+Tab and
// the keys beside it, a tab's accelerator) and a drop list's row by a typed character.

#include "runtime/ui/headless/backend.h"
#include "runtime/ui/list_keys.h"
#include "runtime/ui/sheet_keys.h"
#include "runtime/ui/thread_events.h"

namespace rt::ui {

bool HeadlessBackend::chooseTabByKey(MirrorWindow& window, int code) {
    const auto choice = tabChoiceForKey(treeOf(window), window.props.focus, code);
    if (!choice) {
        return false;
    }
    // The tab bar takes the focus, as a click on it would by key: Tab goes on into the tab.
    focusByUser(window, choice->sheet, true);
    Event changing = eventFor(window, EventKind::TabChanging, choice->sheet);
    changing.row = choice->tab;
    post(window, std::move(changing));
    return true;
}

bool HeadlessBackend::chooseRowByCharacter(MirrorWindow& window, MirrorControl* focused, int code,
                                           char character) {
    if (focused == nullptr || character == 0 || focused->state.kind != ControlKind::DropList ||
        focused->state.readOnly) {
        return false;
    }
    const auto row = dropListRowForCharacter(focused->state.list, character);
    if (row && *row != focused->state.list.selected) {
        chooseRowLocked(window, *focused, *row, code);
    }
    return true;
}

} // namespace rt::ui
