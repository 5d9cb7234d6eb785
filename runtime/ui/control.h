#pragma once

// One control of a window's model. It belongs to its window and is used only on the
// window's thread. Setters return the control so that declarations read as one chain:
//
//     w.entry("@s20", "?LOZ:KORIME").use(bind(korisnik, "LOZ:KORIME")).at(40, 10, 80, 12);
//
// Every change is passed to the backend when the window next waits for an event (or on
// Window::display()).

#include "runtime/core/date_check.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/control_state.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt::ui {

class Window;

class Control {
public:
    Control(Window& window, ControlState state);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int id() const noexcept { return state_.id; }
    ControlKind kind() const noexcept { return state_.kind; }
    const ControlState& state() const noexcept { return state_; }
    Window& window() const noexcept { return window_; }

    // Texts and look.
    const std::string& text() const noexcept { return state_.text; }
    Control& setText(std::string text);
    const std::string& equate() const noexcept { return state_.equate; }
    Control& setEquate(std::string equate);
    Rect rect() const noexcept { return state_.rect; }
    Control& setRect(Rect rect);
    Control& at(int x, int y, int width, int height) { return setRect({x, y, width, height}); }
    Control& setTip(std::string tip);
    Control& setStatusText(std::string text);
    Control& setIcon(std::string icon);
    Control& setImage(std::string image);
    Control& setFont(FontSpec font);
    Control& setFontColor(Color color);
    Control& setBackground(Color color);
    Control& setSelectedColors(Color foreground, Color background);

    // State.
    bool enabled() const noexcept { return state_.enabled; }
    Control& enable(bool on = true);
    Control& disable() { return enable(false); }
    bool hidden() const noexcept { return state_.hidden; }
    Control& hide(bool on = true);
    Control& unhide() { return hide(false); }
    Control& setReadOnly(bool on = true);
    Control& setSkip(bool on = true);
    Control& setDefault(bool on = true);
    Control& setUpperCase(bool on = true);
    Control& setPassword(bool on = true);
    Control& setSingleLine(bool on = true);

    // The screen value: what an entry, text, spin, combo or drop list shows (also a string
    // that shows a variable, and an option's value). Setting it does not touch the variable.
    const std::string& value() const noexcept { return state_.value; }
    Control& setValue(std::string value);
    const std::string& picture() const noexcept { return state_.picture; }
    Control& setPicture(std::string picture);
    // The dates a date entry takes beyond those that exist (a date of birth: up to today);
    // a typed date outside them is refused and told, as a text the picture does not read.
    Control& setDateBound(rt::DateBound bound);
    rt::DateBound dateBound() const noexcept { return dateBound_; }

    // The bound variable (display shows it, completing the control stores into it).
    Control& use(Binding binding);
    bool hasBinding() const noexcept { return static_cast<bool>(binding_); }
    const Binding& binding() const noexcept { return binding_; }

    // Check box and check menu item.
    bool checked() const noexcept { return state_.checked; }
    Control& setChecked(bool on = true);
    Control& setCheckable(bool on = true);
    Control& setValues(std::string trueValue, std::string falseValue);
    // Radio: the value it gives its option.
    Control& setRadioValue(std::string value);

    // Spin box and progress bar.
    Control& setRange(long long low, long long high);
    Control& setStep(long long step);
    long long progress() const noexcept { return state_.progress; }
    Control& setProgress(long long value);

    // Sheet: the chosen tab (1-based).
    int choice() const noexcept { return state_.choice; }
    Control& setChoice(int tab);

    // Lists, drop lists and combos.
    Control& setFrom(ListSource source);
    Control& setFrom(std::string_view items) { return setFrom(itemsSource(items)); }
    Control& addColumn(ListColumn column);
    Control& addGroup(ListGroup group);
    int columnCount() const noexcept { return static_cast<int>(state_.list.columns.size()); }
    const ListColumn& column(int column) const; // 1-based
    Control& setColumnHeader(int column, std::string header);
    Control& setColumnWidth(int column, int width);
    Control& setHeader(bool shown);
    Control& setImmediate(bool on = true);
    bool immediate() const noexcept { return state_.immediate; }
    Control& setVScroll(bool has);
    Control& showVScroll(bool shown);
    Control& setThumb(int position);
    int thumb() const noexcept { return state_.list.thumb; }
    Control& setValueColumn(int column);
    int selected() const noexcept { return state_.list.selected; }
    Control& setSelected(int row);
    int rowCount() const noexcept { return static_cast<int>(state_.list.rows.size()); }
    const ListRow& row(int row) const;                       // 1-based, as last displayed
    int items() const noexcept { return state_.list.items; } // rows visible at once
    int mouseDownRow() const noexcept { return state_.list.mouseDownRow; }
    int mouseDownColumn() const noexcept { return state_.list.mouseDownColumn; }
    int mouseUpRow() const noexcept { return state_.list.mouseUpRow; }
    int mouseUpColumn() const noexcept { return state_.list.mouseUpColumn; }
    // Re-reads the rows from the source now.
    Control& refreshRows();

    // Keys.
    Control& alert(int key);
    Control& unalert(int key);
    Control& alertCharacters(bool on = true);
    bool alerted(int key) const { return state_.alertedKeys.contains(key); }

    // Any other property, by name.
    Control& setProperty(std::string name, std::string value);
    std::string property(std::string_view name) const;

    // An object that the control carries for others (the automation container of an OLE
    // control); the model only keeps it.
    void attach(std::shared_ptr<void> object) { attachment_ = std::move(object); }
    const std::shared_ptr<void>& attachment() const noexcept { return attachment_; }

private:
    friend class Window;

    ControlState& mutableState();
    void touch();
    void markRejected(); // the text it shows was refused
    // A value the screen shows already (the person chose it): taken without sending it back.
    void takeShownValue(std::string value);

    Window& window_;
    ControlState state_;
    Binding binding_;
    ListSource source_;
    Rect designRect_; // the rect at the window's design size (proportional resize)
    // Shows a rejected text: the next refresh keeps it, and so does a display of the whole
    // window while the variable still holds what it held when the text was refused.
    bool rejected_ = false;
    std::string rejectedOver_;
    rt::DateBound dateBound_ = rt::DateBound::Any;
    std::shared_ptr<void> attachment_;
};

} // namespace rt::ui
