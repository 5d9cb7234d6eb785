// The headless backend: finding controls, rows and columns, and reading what they show.

#include "runtime/core/croatian_case.h"
#include "runtime/core/text.h"
#include "runtime/ui/headless/backend.h"
#include "runtime/ui/text_match.h"

#include <sstream>

namespace rt::ui {

namespace {

// A label as written in a reference: no "&", no blanks around it, no trailing ":".
std::string labelOf(std::string_view text) {
    // Cuts in order: the "&", the outer blanks, every trailing ":", then the blanks again. For "
    // &Name : " the first trim leaves "Name :", popping the colon leaves "Name ", and the second
    // trim gives "Name".
    std::string label(rt::trim(withoutAccelerator(text)));
    while (!label.empty() && label.back() == ':') {
        label.pop_back();
    }
    return std::string(rt::trim(label));
}

// Both sides go through labelOf and rt::upper, so "name:" in a reference matches a control whose
// text is "&Name".
bool sameLabel(std::string_view a, std::string_view b) {
    return rt::upper(labelOf(a)) == rt::upper(labelOf(b));
}

// The control that a prompt labels: the next one in declaration order that is no prompt.
const ControlState* labelled(const ControlTree& tree, const ControlState& prompt) {
    // `after` turns true at the prompt itself, so a run of prompts after it is skipped. A prompt
    // that is the last control, or is followed only by prompts, gives nullptr.
    bool after = false;
    for (const auto* control : tree.ordered()) {
        if (control == &prompt) {
            after = true;
        } else if (after && control->kind != ControlKind::Prompt) {
            return control;
        }
    }
    return nullptr;
}

// Zero-width columns are skipped without adding a separator, and `first` keeps a leading "|" out.
// Cells beyond the declared columns are still joined. With widths 10, 0, 5 and cells "A", "B", "C"
// the row reads "A|C".
std::string rowText(const ListState& list, const ListRow& row) {
    std::string joined;
    bool first = true;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        if (i < list.columns.size() && list.columns[i].width == 0) {
            continue;
        }
        if (!first) {
            joined += '|';
        }
        first = false;
        joined += rt::clip(cellReading(list, row, i));
    }
    return joined;
}

// Controls that hold a value show it as is. A String shows its text only when no variable is bound
// to it. Any kind not listed shows its text without "&".
std::string shownOf(const ControlTree& tree, const ControlState& control) {
    switch (control.kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::DropList:
    case ControlKind::Option:
        return control.value;
    case ControlKind::String:
        return control.useName.empty() ? withoutAccelerator(control.text) : control.value;
    case ControlKind::Check:
        return control.checked ? control.trueValue : control.falseValue;
    case ControlKind::List: {
        const auto selected = control.list.selected;
        // A selection outside 1..row count (for example 0 with five rows) shows as empty rather
        // than indexing out of range.
        if (selected < 1 || selected > static_cast<int>(control.list.rows.size())) {
            return {};
        }
        return rowText(control.list, control.list.rows[static_cast<std::size_t>(selected - 1)]);
    }
    case ControlKind::Sheet: {
        // A choice that names no tab of the sheet also reads as empty.
        const ControlState* tab = tree.tabAt(control, control.choice);
        return tab == nullptr ? std::string{} : withoutAccelerator(tab->text);
    }
    case ControlKind::Progress:
        return rt::numberText(control.progress);
    case ControlKind::Image:
        return control.image;
    default:
        return withoutAccelerator(control.text);
    }
}

void describeControl(std::ostringstream& out, const ControlTree& tree, const ControlState& control,
                     int focus) {
    // Writes one line per control, then for a list its row count, its shown count, the selection
    // and its first rows. The line has the shape `kind #id EQUATE use=... text="..." shows="..."`,
    // followed by the flags that apply.
    out << "    " << kindName(control.kind) << " #" << control.id;
    if (!control.equate.empty()) {
        out << ' ' << control.equate;
    }
    if (!control.useName.empty()) {
        out << " use=" << control.useName;
    }
    if (!control.text.empty()) {
        out << " text=\"" << control.text << '"';
    }
    std::string shown(rt::clip(shownOf(tree, control)));
    // The mask keeps the length, so "abc" is reported as "***".
    if (control.password) {
        shown.assign(shown.size(), '*'); // as the screen shows it: a report is no place for it
    }
    // "shows" is written only where it differs from the text without "&", so a plain button or
    // prompt does not repeat itself.
    if (shown != withoutAccelerator(control.text)) {
        out << " shows=\"" << shown << '"';
    }
    if (!tree.enabled(control)) {
        out << " disabled";
    }
    if (!tree.visible(control)) {
        out << " hidden";
    }
    if (control.id == focus) {
        out << " focus";
    }
    if (control.isDefault) {
        out << " default";
    }
    if (control.kind == ControlKind::Item && control.checked) {
        out << " checked";
    }
    out << '\n';
    if (control.kind == ControlKind::List) {
        out << "      rows " << control.list.rows.size() << " (shows " << control.list.items
            << "), selected " << control.list.selected << '\n';
        // At most 30 rows are written; the "rows" line above still gives the full count.
        for (std::size_t i = 0; i < control.list.rows.size() && i < 30; ++i) {
            out << "      " << (i + 1) << ": " << rowText(control.list, control.list.rows[i])
                << '\n';
        }
    }
}

// A control by its equate ("?NAME").
int controlByEquate(const ControlTree& tree, const std::string& wanted,
                    const std::string& caption) {
    // The whole reference, "?" included, is compared with the equate case-insensitively. Because
    // "?" marks an equate unambiguously, a miss throws instead of falling through to the other
    // searches.
    for (const auto* control : tree.ordered()) {
        if (rt::upper(control->equate) == rt::upper(wanted)) {
            return control->id;
        }
    }
    throw DriverError("the window \"" + caption + "\" has no control " + wanted);
}

// A control by its kind and number among the controls of that kind ("ENTRY:2", "BUTTON"
// for the first); none where the reference names no kind so.
std::optional<int> controlByKind(const ControlTree& tree, const std::string& wanted,
                                 const std::string& caption) {
    // "entry:2" splits at the last colon into kind "entry" and number 2; with no colon the number
    // is 1. An unknown kind, or a non-numeric part after the colon such as "entry:x", gives
    // nullopt so the caller tries use names and labels. A known kind with too few controls throws,
    // so such a reference never reaches those searches.
    const auto colon = wanted.rfind(':');
    const std::string kindPart = colon == std::string::npos ? wanted : wanted.substr(0, colon);
    const auto kind = kindFromName(kindPart);
    if (!kind || (colon != std::string::npos && !rt::isNumeric(wanted.substr(colon + 1)))) {
        return std::nullopt;
    }
    const int number =
        colon == std::string::npos ? 1 : static_cast<int>(rt::valInteger(wanted.substr(colon + 1)));
    int seen = 0;
    for (const auto* control : tree.ordered()) {
        // `seen` counts only controls of the wanted kind, in declaration order. A number of 0 or
        // below never matches and ends in the throw.
        if (control->kind == *kind && ++seen == number) {
            return control->id;
        }
    }
    throw DriverError("the window \"" + caption + "\" has no " + wanted);
}

std::optional<int> controlByUseName(const ControlTree& tree, const std::string& wanted) {
    for (const auto* control : tree.ordered()) {
        // Controls with no bound variable are skipped; the comparison ignores case.
        if (!control->useName.empty() && rt::upper(control->useName) == rt::upper(wanted)) {
            return control->id;
        }
    }
    return std::nullopt;
}

// A control by the text it shows; a prompt's text stands for the control it labels.
std::optional<int> controlByLabel(const ControlTree& tree, const std::string& wanted) {
    // The first control in declaration order whose text matches wins.
    for (const auto* control : tree.ordered()) {
        if (control->text.empty() || !sameLabel(control->text, wanted)) {
            continue;
        }
        if (control->kind == ControlKind::Prompt) {
            // When the prompt labels nothing, the prompt's own id is returned.
            if (const auto* target = labelled(tree, *control)) {
                return target->id;
            }
        }
        return control->id;
    }
    return std::nullopt;
}

} // namespace

// The search order matters: "?" references go only to equates; otherwise kind references come
// first, then use names, then labels. A text that is both a variable name and a label therefore
// resolves to the variable's control.
int HeadlessBackend::findControl(WindowId window, std::string_view reference) const {
    const Lock lock(mutex_);
    const auto& mirror = windowLocked(window);
    const auto tree = treeOf(mirror);
    const std::string wanted(rt::trim(reference));
    // The reference is trimmed first, so one of only blanks is refused here.
    if (wanted.empty()) {
        throw DriverError("no control named");
    }
    const std::string& caption = mirror.props.caption;
    if (wanted.front() == '?') {
        return controlByEquate(tree, wanted, caption);
    }
    std::optional<int> found = controlByKind(tree, wanted, caption);
    if (!found) {
        found = controlByUseName(tree, wanted);
    }
    if (!found) {
        found = controlByLabel(tree, wanted);
    }
    if (!found) {
        throw DriverError("the window \"" + caption + "\" has no control \"" + wanted + "\"");
    }
    return *found;
}

int HeadlessBackend::findPressable(WindowId window, std::string_view text) const {
    {
        const Lock lock(mutex_);
        const auto& mirror = windowLocked(window);
        const auto tree = treeOf(mirror);
        const ControlState* fallback = nullptr;
        for (const auto* control : tree.ordered()) {
            const bool pressable =
                control->kind == ControlKind::Button || control->kind == ControlKind::Item ||
                control->kind == ControlKind::Check || control->kind == ControlKind::Radio ||
                control->kind == ControlKind::Tab;
            // Separators are passed over even when their text would match.
            if (!pressable || control->separator || !sameLabel(control->text, text)) {
                continue;
            }
            // A visible, enabled match is returned at once. Otherwise the first hidden or disabled
            // match is kept, so that a later press throws a DriverError naming the real obstacle
            // rather than reporting "no such control".
            if (tree.visible(*control) && tree.enabled(*control)) {
                return control->id;
            }
            if (fallback == nullptr) {
                fallback = control;
            }
        }
        if (fallback != nullptr) {
            return fallback->id; // pressing it then reports why it cannot be pressed
        }
    }
    // Only when no pressable kind matches does the general reference search run.
    return findControl(window, text);
}

int HeadlessBackend::findRow(WindowId window, int list, std::string_view text) const {
    // rowTexts takes the lock itself, so none is held here. The match is a plain case-sensitive
    // substring of the joined row: with rows "Ana|12" and "Ivo|7", "Ivo" gives 2 and "|7" also
    // gives 2.
    const auto rows = rowTexts(window, list);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].find(text) != std::string::npos) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

int HeadlessBackend::findColumn(WindowId window, int list, std::string_view headerStart) const {
    const Lock lock(mutex_);
    // Both the header and the wanted text lose their "&" and pass through rt::left. rfind(..., 0)
    // == 0 is a prefix test, so the first column whose header starts with the text wins.
    const auto& state = controlLocked(windowLocked(window), list).state;
    const std::string wanted = withoutAccelerator(headerStart);
    for (std::size_t i = 0; i < state.list.columns.size(); ++i) {
        const std::string header(rt::left(withoutAccelerator(state.list.columns[i].header)));
        if (header.rfind(rt::left(wanted), 0) == 0) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

std::string HeadlessBackend::shownText(WindowId window, int id) const {
    const Lock lock(mutex_);
    const auto& mirror = windowLocked(window);
    // Shown text is worked out from the mirror, as the program last reported it.
    return shownOf(treeOf(mirror), controlLocked(mirror, id).state);
}

std::vector<std::string> HeadlessBackend::readings(WindowId window, int id) const {
    const Lock lock(mutex_);
    const auto& mirror = windowLocked(window);
    const auto tree = treeOf(mirror);
    const auto& state = controlLocked(mirror, id).state;
    // Both the tree and the state come from the same locked moment, so the shown text and the
    // extra readings agree.
    return readingsOf(tree, state, shownOf(tree, state));
}

// Static so that a driver holding a tree and a state of its own can pass the text read from its
// screen. For a checked check box whose true value is "Y", the result is {"Y", "on"}.
std::vector<std::string> HeadlessBackend::readingsOf(const ControlTree& tree,
                                                     const ControlState& state, std::string shown) {
    std::vector<std::string> result{std::move(shown)};
    if (state.kind == ControlKind::Check) {
        result.emplace_back(state.checked ? "on" : "off");
    } else if (state.kind == ControlKind::Option) {
        if (const auto* radio = tree.chosenRadio(state)) {
            result.push_back(withoutAccelerator(radio->text));
        }
    } else if (state.kind == ControlKind::String && !state.useName.empty()) {
        result.push_back(withoutAccelerator(state.text));
    }
    return result;
}

std::vector<std::string> HeadlessBackend::rowTexts(WindowId window, int list) const {
    const Lock lock(mutex_);
    const auto& state = controlLocked(windowLocked(window), list).state;
    // Any control kind that hasRows rejects throws, rather than returning no rows.
    if (!hasRows(state.kind)) {
        throw DriverError("control " + std::to_string(list) + " is no list");
    }
    std::vector<std::string> rows;
    rows.reserve(state.list.rows.size());
    for (const auto& row : state.list.rows) {
        rows.push_back(rowText(state.list, row));
    }
    return rows;
}

std::string HeadlessBackend::describe() const {
    const Lock lock(mutex_);
    std::vector<const MirrorWindow*> open;
    // windows_ is ordered by id, not by opening, hence the sort below into oldest-first order.
    for (const auto& [id, window] : windows_) {
        open.push_back(&window);
    }
    std::sort(open.begin(), open.end(), [](const MirrorWindow* a, const MirrorWindow* b) {
        return a->openSequence < b->openSequence;
    });
    std::ostringstream out;
    if (open.empty()) {
        out << "No window is open.\n";
    }
    for (const auto* window : open) {
        out << "Window \"" << window->props.caption << "\" (thread " << window->thread
            << (usable(*window) ? "" : ", takes no input")
            << (active_ == window->id ? ", active" : "") << ")\n";
        for (std::size_t zone = 0; zone < window->props.status.size(); ++zone) {
            if (!window->props.status[zone].text.empty()) {
                out << "    status " << (zone + 1) << ": " << window->props.status[zone].text
                    << '\n';
            }
        }
        const auto tree = treeOf(*window);
        for (const auto* control : tree.ordered()) {
            describeControl(out, tree, *control, window->props.focus);
        }
    }
    // Requests are written in the order they are stored, after all windows.
    for (const auto& open : requests_) {
        const auto& spec = open.request.spec;
        out << "Thread " << open.request.thread << " waits for ";
        if (const auto* box = std::get_if<MessageBoxSpec>(&spec)) {
            out << "the message \"" << box->caption << "\": \"" << box->text << "\", buttons";
            for (const auto& button : box->buttons) {
                out << " [" << button.label << ']';
            }
            out << '\n';
        } else if (const auto* menu = std::get_if<PopupSpec>(&spec)) {
            out << "the pop-up menu";
            for (const auto& item : menu->items) {
                out << (item.separator ? std::string(" -") : " [" + item.text + ']');
            }
            out << '\n';
        } else if (const auto* file = std::get_if<FileDialogSpec>(&spec)) {
            out << "the file dialog \"" << file->caption << "\"\n";
        } else if (std::holds_alternative<FontDialogSpec>(spec)) {
            out << "the font dialog\n";
        } else if (std::holds_alternative<ColorDialogSpec>(spec)) {
            out << "the colour dialog\n";
        } else {
            // Any spec that is none of the alternatives tested above is reported as the printer
            // dialog.
            out << "the printer dialog\n";
        }
    }
    return out.str();
}

} // namespace rt::ui
