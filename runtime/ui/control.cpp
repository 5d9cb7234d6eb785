/*
 * Implements the setters and list access of one control. Each setter writes the control's
 * ControlState through mutableState, which first has the window mark this control's id dirty so
 * the change is sent later. Several setters compare first and write only on a real change, so
 * unchanged values mark nothing. Rect and header changes also call window_.updateItems. A rejected
 * text is tracked by rejected_ and rejectedOver_: markRejected sets them, while setValue and
 * takeShownValue clear rejected_. The bound variable, list source, date bound and attachment live
 * outside state_.
 */
#include "runtime/ui/control.h"

#include "runtime/ui/window.h"

#include <stdexcept>

namespace rt::ui {

Control::Control(Window& window, ControlState state)
    : window_(window), state_(std::move(state)), designRect_(state_.rect) {}

// The control is marked dirty as soon as the reference is handed out, even if the caller then
// writes the same value. Call this only when a change is certain.
ControlState& Control::mutableState() {
    touch();
    return state_;
}

void Control::touch() {
    window_.markDirty(state_.id);
}

// Writes state_ directly, bypassing touch, so nothing is marked dirty and the value is not sent
// back to a screen that already shows it.
void Control::takeShownValue(std::string value) {
    rejected_ = false;
    state_.value = std::move(value);
}

Control& Control::setText(std::string text) {
    mutableState().text = std::move(text);
    return *this;
}

Control& Control::setEquate(std::string equate) {
    mutableState().equate = std::move(equate);
    return *this;
}

// The rect is also converted to the design size, so proportional resizing scales from the design
// and not from the last scaled rect. The window is told after state_ holds the new rect.
Control& Control::setRect(Rect rect) {
    mutableState().rect = rect;
    designRect_ = window_.toDesign(rect);
    window_.updateItems(*this);
    return *this;
}

Control& Control::setTip(std::string tip) {
    mutableState().tip = std::move(tip);
    return *this;
}

Control& Control::setStatusText(std::string text) {
    mutableState().statusText = std::move(text);
    return *this;
}

Control& Control::setIcon(std::string icon) {
    mutableState().icon = std::move(icon);
    return *this;
}

Control& Control::setImage(std::string image) {
    mutableState().image = std::move(image);
    return *this;
}

Control& Control::setFont(FontSpec font) {
    mutableState().font = std::move(font);
    return *this;
}

Control& Control::setFontColor(Color color) {
    mutableState().fontColor = color;
    return *this;
}

Control& Control::setBackground(Color color) {
    mutableState().background = color;
    return *this;
}

Control& Control::setSelectedColors(Color foreground, Color background) {
    auto& state = mutableState();
    state.selectedForeground = foreground;
    state.selectedBackground = background;
    return *this;
}

Control& Control::enable(bool on) {
    mutableState().enabled = on;
    return *this;
}

Control& Control::hide(bool on) {
    mutableState().hidden = on;
    return *this;
}

Control& Control::setReadOnly(bool on) {
    mutableState().readOnly = on;
    return *this;
}

Control& Control::setSkip(bool on) {
    mutableState().skip = on;
    return *this;
}

Control& Control::setDefault(bool on) {
    mutableState().isDefault = on;
    return *this;
}

// dateBound_ is kept outside ControlState, so setting it marks nothing dirty and it is not part of
// the state a backend gets.
Control& Control::setDateBound(rt::DateBound bound) {
    dateBound_ = bound;
    return *this;
}

Control& Control::setUpperCase(bool on) {
    mutableState().upperCase = on;
    return *this;
}

Control& Control::setPassword(bool on) {
    mutableState().password = on;
    return *this;
}

Control& Control::setSingleLine(bool on) {
    mutableState().singleLine = on;
    return *this;
}

// Records the variable's raw text at the moment of refusal, so a later whole-window display can
// tell whether the variable has changed since. With no binding, it records an empty string.
void Control::markRejected() {
    rejected_ = true;
    rejectedOver_ = binding_ ? binding_.raw() : std::string();
}

// rejected_ is cleared even when the value is unchanged, so a value the program sets always
// replaces a kept rejected text. The dirty mark only happens on a real change.
Control& Control::setValue(std::string value) {
    rejected_ = false;
    if (state_.value != value) {
        mutableState().value = std::move(value);
    }
    return *this;
}

Control& Control::setPicture(std::string picture) {
    mutableState().picture = std::move(picture);
    return *this;
}

// The binding's name is copied into useName, so the state a backend or test reads carries the
// variable's name.
Control& Control::use(Binding binding) {
    binding_ = std::move(binding);
    mutableState().useName = binding_.name;
    return *this;
}

Control& Control::setChecked(bool on) {
    if (state_.checked != on) {
        mutableState().checked = on;
    }
    return *this;
}

Control& Control::setCheckable(bool on) {
    mutableState().checkable = on;
    return *this;
}

Control& Control::setValues(std::string trueValue, std::string falseValue) {
    auto& state = mutableState();
    state.trueValue = std::move(trueValue);
    state.falseValue = std::move(falseValue);
    return *this;
}

Control& Control::setRadioValue(std::string value) {
    mutableState().radioValue = std::move(value);
    return *this;
}

Control& Control::setRange(long long low, long long high) {
    auto& state = mutableState();
    state.rangeLow = low;
    state.rangeHigh = high;
    return *this;
}

Control& Control::setStep(long long step) {
    mutableState().step = step;
    return *this;
}

Control& Control::setProgress(long long value) {
    if (state_.progress != value) {
        mutableState().progress = value;
    }
    return *this;
}

Control& Control::setChoice(int tab) {
    if (state_.choice != tab) {
        mutableState().choice = tab;
    }
    return *this;
}

// The new source is read at once, so rows reflect it before the next display.
Control& Control::setFrom(ListSource source) {
    source_ = std::move(source);
    return refreshRows();
}

Control& Control::addColumn(ListColumn column) {
    mutableState().list.columns.push_back(std::move(column));
    return *this;
}

Control& Control::addGroup(ListGroup group) {
    mutableState().list.groups.push_back(std::move(group));
    return *this;
}

// Uses a 1-based column number. Column 0 or any number above columnCount throws, whereas
// setColumnHeader and setColumnWidth ignore such numbers.
const ListColumn& Control::column(int column) const {
    if (column < 1 || column > columnCount()) {
        throw std::out_of_range("no such list column");
    }
    return state_.list.columns[static_cast<std::size_t>(column - 1)];
}

Control& Control::setColumnHeader(int column, std::string header) {
    if (column >= 1 && column <= columnCount()) {
        mutableState().list.columns[static_cast<std::size_t>(column - 1)].header =
            std::move(header);
    }
    return *this;
}

Control& Control::setColumnWidth(int column, int width) {
    if (column >= 1 && column <= columnCount()) {
        mutableState().list.columns[static_cast<std::size_t>(column - 1)].width = width;
    }
    return *this;
}

// As with setRect, updateItems runs after the change is in state_.
Control& Control::setHeader(bool shown) {
    mutableState().list.header = shown;
    window_.updateItems(*this);
    return *this;
}

Control& Control::setImmediate(bool on) {
    mutableState().immediate = on;
    return *this;
}

Control& Control::setVScroll(bool has) {
    mutableState().list.vscroll = has;
    return *this;
}

Control& Control::showVScroll(bool shown) {
    if (state_.list.vscrollShown != shown) {
        mutableState().list.vscrollShown = shown;
    }
    return *this;
}

Control& Control::setThumb(int position) {
    if (state_.list.thumb != position) {
        mutableState().list.thumb = position;
    }
    return *this;
}

Control& Control::setValueColumn(int column) {
    mutableState().list.valueColumn = column;
    return *this;
}

Control& Control::setSelected(int row) {
    if (state_.list.selected != row) {
        mutableState().list.selected = row;
    }
    return *this;
}

// Uses a 1-based row number against the rows last read. For example, with 3 rows, row(3) gives
// rows[2], and row(4) throws.
const ListRow& Control::row(int row) const {
    if (row < 1 || row > rowCount()) {
        throw std::out_of_range("no such list row");
    }
    return state_.list.rows[static_cast<std::size_t>(row - 1)];
}

// With no source, the current rows are kept as they are.
Control& Control::refreshRows() {
    if (!source_) {
        return *this;
    }
    std::vector<ListRow> rows;
    const std::size_t count = source_.count();
    rows.reserve(count);
    // The source is asked by 1-based position. A count of 3 reads rows 1, 2 and 3, and a count of
    // 0 produces an empty list.
    for (std::size_t position = 1; position <= count; ++position) {
        rows.push_back(source_.row(position));
    }
    // Rows are replaced and marked dirty only when they differ, so refreshing an unchanged source
    // sends nothing.
    if (rows != state_.list.rows) {
        mutableState().list.rows = std::move(rows);
    }
    return *this;
}

Control& Control::alert(int key) {
    // alertedKeys is a set, so alerting the same key twice keeps one entry. The control is still
    // marked dirty.
    mutableState().alertedKeys.insert(key);
    return *this;
}

Control& Control::unalert(int key) {
    // Removing a key that is not alerted changes nothing but still marks the control dirty.
    mutableState().alertedKeys.erase(key);
    return *this;
}

Control& Control::alertCharacters(bool on) {
    mutableState().alertCharacters = on;
    return *this;
}

Control& Control::setProperty(std::string name, std::string value) {
    // An existing property of the same name is overwritten.
    mutableState().properties[std::move(name)] = std::move(value);
    return *this;
}

std::string Control::property(std::string_view name) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a string.
    const auto found = state_.properties.find(name);
    // An absent property and one set to an empty string both read as empty.
    return found == state_.properties.end() ? std::string{} : found->second;
}

} // namespace rt::ui
