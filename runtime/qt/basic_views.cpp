// Views of the simple kinds: prompts and strings, entries and texts, buttons, check boxes,
// options and radios, groups, boxes and lines, images, progress bars, regions and the
// automation container's place.

#include "runtime/core/croatian_case.h"
#include "runtime/core/text.h"
#include "runtime/qt/control_views.h"
#include "runtime/qt/qt_images.h"
#include "runtime/qt/qt_text.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/keys.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <limits>

namespace rt::qt {

using rt::ui::ControlKind;
using rt::ui::EventKind;
namespace key = rt::ui::key;

namespace {

// The height of one line of text in vertical dialog units (the font's height is eight).
constexpr int lineUnits = 8;

// True for pictures that start with "@n" or "@e" in either case, such as "@n10.2"; "@s20" gives
// false. Such pictures align their text to the right.
bool numericPicture(const std::string& picture) {
    return picture.size() >= 2 && picture[0] == '@' &&
           (picture[1] == 'n' || picture[1] == 'N' || picture[1] == 'e' || picture[1] == 'E');
}

// The width of a text picture ("@s20" gives 20); 0 for other pictures.
int textPictureWidth(const std::string& picture) {
    if (picture.size() < 3 || picture[0] != '@' || (picture[1] != 's' && picture[1] != 'S')) {
        return 0;
    }
    // The digits after "@s" go through valInteger and negatives become 0; "@S5" gives 5, and "@s"
    // alone is too short and gives 0.
    return static_cast<int>(std::max(0LL, rt::valInteger(picture.substr(2))));
}

// --- Prompts and strings --------------------------------------------------------------

class LabelView final : public WidgetView<QLabel> {
public:
    // Serves both prompts and strings; only a prompt takes part in relate.
    LabelView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new QLabel(window.client())) {
        w()->setTextFormat(Qt::PlainText);
    }

    void relate(const rt::ui::ControlTree& tree) override {
        if (state_.kind != ControlKind::Prompt || w() == nullptr) {
            return;
        }
        // A prompt labels the next control that is no prompt; its "&" key focuses it.
        bool after = false;
        QWidget* buddy = nullptr;
        // The tree is walked in its order: once this prompt is passed, the first control that is
        // not a prompt becomes the buddy. A prompt with nothing after it, or whose next control
        // has no view, gets none.
        for (const auto* control : tree.ordered()) {
            if (control == &state_) {
                after = true;
            } else if (after && control->kind != ControlKind::Prompt) {
                if (ControlView* view = window().control(control->id)) {
                    buddy = view->focusTarget();
                }
                break;
            }
        }
        // Work is done only when the buddy changes. The text keeps its key marker through toQt
        // only while there is a buddy for the key to focus; otherwise plainText is used.
        if (buddy != w()->buddy()) {
            w()->setBuddy(buddy);
            w()->setText(buddy != nullptr ? toQt(state_.text) : plainText(state_.text));
        }
    }

protected:
    void applyTo(QLabel& label, const ControlState&, bool) override {
        if (state_.kind == ControlKind::Prompt) {
            label.setText(label.buddy() != nullptr ? toQt(state_.text) : plainText(state_.text));
        } else {
            label.setText(state_.useName.empty() ? plainText(state_.text)
                                                 : shownValue(state_.value));
        }
        // Numeric pictures put the text on the right, everything else on the left.
        label.setAlignment(numericPicture(state_.picture) ? Qt::AlignRight | Qt::AlignVCenter
                                                          : Qt::AlignLeft | Qt::AlignVCenter);
        // A box of two lines or more breaks its text into lines.
        label.setWordWrap(state_.rect.height >= 2 * lineUnits);
    }
};

// --- Entries --------------------------------------------------------------------------

class LineEditView final : public WidgetView<QLineEdit> {
public:
    // selectsOnEntry_ is true while the control was entered by a key and the user has neither
    // typed nor moved the caret, so a value the model sends then stays selected.
    LineEditView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new QLineEdit(window.client())) {
        // The user's click or arrow key puts the caret somewhere: what the program shows
        // next is no longer selected for him.
        const auto caretMoved = [this] {
            if (!applying()) {
                selectsOnEntry_ = false;
            }
        };
        // Caret and selection changes both end that state, unless they come from applying state.
        QObject::connect(w(), &QLineEdit::cursorPositionChanged, w(), caretMoved);
        QObject::connect(w(), &QLineEdit::selectionChanged, w(), caretMoved);
        // textEdited fires only for the user's edits, not for setText. Upper-casing sets the text
        // again, so the caret is put back where the user had it, and the modified flag that
        // setText clears is set again.
        QObject::connect(w(), &QLineEdit::textEdited, w(), [this](const QString& text) {
            selectsOnEntry_ = false;
            if (!state_.upperCase) {
                return;
            }
            const QString upper = toQt(rt::upper(fromQt(text)));
            if (upper != text) {
                const int cursor = w()->cursorPosition();
                w()->setText(upper);
                w()->setCursorPosition(cursor);
                w()->setModified(true);
            }
        });
    }

    // Without a widget the model's value stands in for the screen.
    std::string screenValue() const override { return w() ? fromQt(w()->text()) : state_.value; }
    bool modified() const override { return w() != nullptr && w()->isModified(); }
    void setUnmodified() override {
        if (w()) {
            w()->setModified(false);
        }
    }
    void typeText(const std::string& text) override {
        if (w()) {
            w()->setText(toQt(text));
            w()->setModified(true);
        }
    }
    std::string shown() const override {
        const std::string screen = screenValue();
        // When the screen differs from the model's value only in blanks, the model's value is
        // reported.
        return sameButBlanks(state_.value, screen) ? state_.value : screen;
    }
    void entered(bool byKey) override {
        if (byKey && w()) {
            w()->selectAll();
        }
        // This is assigned after selectAll because selectAll fires selectionChanged, and
        // caretMoved would otherwise clear the flag.
        selectsOnEntry_ = byKey; // after the selection, which is no move of the user's
    }

protected:
    void applyTo(QLineEdit& edit, const ControlState&, bool first) override {
        edit.setEchoMode(state_.password ? QLineEdit::Password : QLineEdit::Normal);
        edit.setReadOnly(state_.readOnly);
        const bool right = numericPicture(state_.picture);
        edit.setAlignment(right ? Qt::AlignRight | Qt::AlignVCenter
                                : Qt::AlignLeft | Qt::AlignVCenter);
        const int width = textPictureWidth(state_.picture);
        // With no text picture the limit is 32767, QLineEdit's own default; "@s20" limits entry to
        // 20 characters.
        edit.setMaxLength(width > 0 ? width : 32767);
        // Every state the model sends shows its value, as the model's display does (also
        // the value it had before a rejected text). A number keeps its leading blanks (it
        // is aligned right anyway), so that what the user types goes where the picture put
        // the digits.
        if (const QString shown = shownValue(state_.value); first || edit.text() != shown) {
            // The text is set only on the first apply or when it differs, so an unchanged state
            // leaves the user's caret and selection alone.
            edit.setText(shown);
            // Entered by a key and not typed into yet: what the program put there is
            // selected too, so that typing replaces it.
            if (selectsOnEntry_ && window().focus() == id()) {
                // Only while the control still has the focus and is in its key-entry state.
                edit.selectAll();
            }
        }
        // The flag is cleared after every apply, so modified() reports only the user's changes
        // since the model last spoke.
        edit.setModified(false);
    }

private:
    bool selectsOnEntry_ = false;
};

class TextEditView final : public WidgetView<QPlainTextEdit> {
public:
    TextEditView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new QPlainTextEdit(window.client())) {
        // Tab moves the focus on instead of inserting a tab character.
        w()->setTabChangesFocus(true);
    }

    std::string screenValue() const override {
        if (!w()) {
            return state_.value;
        }
        QString text = w()->toPlainText();
        // Line separators in the text become newlines before fromQtLines reads it.
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        return fromQtLines(text);
    }
    bool modified() const override { return w() != nullptr && w()->document()->isModified(); }
    void setUnmodified() override {
        if (w()) {
            w()->document()->setModified(false);
        }
    }
    void typeText(const std::string& text) override {
        if (w()) {
            w()->setPlainText(toQtLines(text));
            w()->document()->setModified(true);
        }
    }
    std::string shown() const override {
        const std::string screen = screenValue();
        return sameButBlanks(state_.value, screen) ? state_.value : screen;
    }

protected:
    void applyTo(QPlainTextEdit& edit, const ControlState&, bool first) override {
        edit.setReadOnly(state_.readOnly);
        if (const QString shown = toQtLines(rt::clip(state_.value));
            first || edit.toPlainText() != shown) {
            edit.setPlainText(shown);
        }
        edit.document()->setModified(false);
    }
};

// --- Buttons, check boxes, options, radios --------------------------------------------

class ButtonView final : public WidgetView<QPushButton> {
public:
    ButtonView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new QPushButton(window.client())) {
        // The button never becomes the default on its own; only isDefault in the state makes it
        // one.
        w()->setAutoDefault(false);
        QObject::connect(w(), &QPushButton::clicked, w(), [this] {
            if (applying()) {
                return;
            }
            // The button takes the focus as the user's before Accepted is posted, and the event
            // asks that the focus be there.
            this->window().focusByUser(id(), false);
            rt::ui::Event accepted = this->window().eventFor(EventKind::Accepted, id());
            accepted.needsFocus = true;
            this->window().post(std::move(accepted));
        });
    }

    bool click() override {
        if (w() == nullptr || !w()->isEnabled()) {
            return false;
        }
        w()->click();
        return true;
    }

protected:
    void applyTo(QPushButton& button, const ControlState& old, bool first) override {
        button.setText(toQt(state_.text));
        if (first || old.icon != state_.icon) {
            button.setIcon(loadIcon(state_.icon));
        }
        button.setDefault(state_.isDefault);
    }
};

class CheckView final : public WidgetView<QCheckBox> {
public:
    CheckView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new QCheckBox(window.client())) {
        // clicked comes from the user or from click(); the new check is kept locally and posted as
        // "1" or "0".
        QObject::connect(w(), &QCheckBox::clicked, w(), [this](bool checked) {
            if (applying()) {
                return;
            }
            this->window().focusByUser(id(), false);
            setLocalChecked(checked);
            rt::ui::Event accepted = this->window().eventFor(EventKind::Accepted, id());
            accepted.hasValue = true;
            accepted.value = std::string(1, checked ? '1' : '0');
            this->window().post(std::move(accepted));
        });
    }

    bool click() override {
        if (w() == nullptr || !w()->isEnabled()) {
            return false;
        }
        w()->click();
        return true;
    }
    std::string shown() const override {
        // The shown value maps the check to the control's true or false value.
        const bool checked = w() != nullptr ? w()->isChecked() : state_.checked;
        return checked ? state_.trueValue : state_.falseValue;
    }

protected:
    void applyTo(QCheckBox& box, const ControlState&, bool) override {
        box.setText(toQt(state_.text));
        box.setChecked(state_.checked);
    }
};

class OptionView final : public WidgetView<QGroupBox> {
public:
    OptionView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new QGroupBox(window.client())) {}

protected:
    // An option without a title becomes a flat group box whose border the style sheet removes.
    void applyTo(QGroupBox& box, const ControlState&, bool) override {
        box.setTitle(toQt(state_.text));
        box.setFlat(state_.text.empty());
        box.setStyleSheet(state_.text.empty() ? QStringLiteral("QGroupBox{border:0;}") : QString{});
    }
};

class RadioView final : public WidgetView<QRadioButton> {
public:
    RadioView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new QRadioButton(window.client())) {
        // Qt's own exclusivity is off; relate sets each radio's check from the option's chosen
        // radio in the tree.
        w()->setAutoExclusive(false);
        QObject::connect(w(), &QRadioButton::clicked, w(), [this] { chosen(); });
    }

    bool click() override {
        if (w() == nullptr || !w()->isEnabled()) {
            return false;
        }
        w()->click();
        return true;
    }

    // Arrows move the choice among the visible, enabled radios of the same option, wrapping at
    // both ends. Any arrow counts as handled, even when nothing moves; other keys return false.
    bool key(int code) override {
        const int plain = key::base(code);
        if (plain != key::up && plain != key::down && plain != key::left && plain != key::right) {
            return false;
        }
        const bool forward = plain == key::down || plain == key::right;
        const auto tree = window().tree();
        std::vector<int> radios;
        for (const auto* control : tree.children(state_.parent)) {
            if (control->kind == ControlKind::Radio && tree.visible(*control) &&
                tree.enabled(*control)) {
                radios.push_back(control->id);
            }
        }
        const auto at = std::find(radios.begin(), radios.end(), id());
        if (at != radios.end() && radios.size() >= 2) {
            const auto index = static_cast<std::size_t>(at - radios.begin());
            // Adding size minus one steps back: with radios {5, 7, 9}, forward from 9 gives (2 +
            // 1) % 3 = 0, radio 5, and backward from 5 gives (0 + 2) % 3 = 2, radio 9.
            const int next = radios[(index + (forward ? 1 : radios.size() - 1)) % radios.size()];
            if (ControlView* view = window().control(next)) {
                view->click();
            }
        }
        return true;
    }

    void relate(const rt::ui::ControlTree& tree) override {
        const auto* option = tree.find(state_.parent);
        if (w() != nullptr && option != nullptr) {
            // Checked exactly when the tree's chosen radio for the option is this control.
            const bool checked = tree.chosenRadio(*option) == &state_;
            if (w()->isChecked() != checked) {
                w()->setChecked(checked);
            }
        }
    }

protected:
    void applyTo(QRadioButton& radio, const ControlState&, bool) override {
        radio.setText(toQt(state_.text));
    }

private:
    void chosen() {
        if (applying()) {
            return;
        }
        WindowView& owner = window();
        owner.focusByUser(id(), false);
        // The value and the Accepted event go to the option, not the radio; the new choice is the
        // radio's value.
        if (ControlView* option = owner.control(state_.parent)) {
            option->setLocalValue(state_.radioValue);
            rt::ui::Event accepted = owner.eventFor(EventKind::Accepted, option->id());
            accepted.hasValue = true;
            accepted.value = state_.radioValue;
            owner.post(std::move(accepted));
            // The radios of the option show the new choice at once.
            const auto tree = owner.tree();
            for (const auto* control : tree.children(option->id())) {
                if (ControlView* view = owner.control(control->id)) {
                    view->relate(tree);
                }
            }
        }
    }
};

// --- Groups, boxes, lines, images, progress bars, regions, automation places ----------

class GroupView final : public WidgetView<QGroupBox> {
public:
    GroupView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new QGroupBox(window.client())) {}

protected:
    void applyTo(QGroupBox& box, const ControlState&, bool) override {
        box.setTitle(toQt(state_.text));
    }
};

class FrameView final : public WidgetView<QFrame> {
public:
    FrameView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new QFrame(window.client())) {
        // A frame lets the mouse through to the controls beneath it.
        w()->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void applyTo(QFrame& frame, const ControlState&, bool) override {
        if (state_.kind == ControlKind::Line) {
            // A line at least as wide as it is tall is horizontal, so a square one counts as
            // horizontal too.
            frame.setFrameShape(state_.rect.width >= state_.rect.height ? QFrame::HLine
                                                                        : QFrame::VLine);
            frame.setFrameShadow(QFrame::Sunken);
        } else {
            frame.setFrameShape(QFrame::Box);
            frame.setFrameShadow(QFrame::Plain);
        }
    }
};

class ImageView final : public WidgetView<QLabel> {
public:
    ImageView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new QLabel(window.client())) {
        w()->setAlignment(Qt::AlignCenter);
    }

    // After a placement the picture is scaled again to the new widget size.
    void placed() override { showPicture(); }

protected:
    void applyTo(QLabel&, const ControlState& old, bool first) override {
        // The picture is loaded again only on the first apply or when the image name changes.
        if (first || old.image != state_.image) {
            picture_ = loadPicture(state_.image);
            showPicture();
        }
    }

private:
    void showPicture() {
        if (w() == nullptr) {
            return;
        }
        if (picture_.isNull()) {
            w()->clear();
            return;
        }
        // An image with a size of its own is stretched to it; without one it shows as it is.
        const bool sized = state_.rect.width > 0 && state_.rect.height > 0;
        w()->setPixmap(
            sized ? picture_.scaled(w()->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  : picture_);
    }

    QPixmap picture_;
};

class ProgressView final : public WidgetView<QProgressBar> {
public:
    ProgressView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new QProgressBar(window.client())) {
        w()->setTextVisible(false);
    }

protected:
    void applyTo(QProgressBar& bar, const ControlState&, bool) override {
        // Bounds and value are clamped to the int range. A high bound not above the low one gives
        // low to low + 100, so 0 and 0 give 0 to 100, and a progress of 150 shows as 100.
        constexpr long long most = std::numeric_limits<int>::max();
        const long long low = std::clamp(state_.rangeLow, -most, most);
        const long long high = state_.rangeHigh > state_.rangeLow
                                   ? std::clamp(state_.rangeHigh, -most, most)
                                   : low + 100;
        bar.setRange(static_cast<int>(low), static_cast<int>(high));
        bar.setValue(static_cast<int>(std::clamp(state_.progress, low, high)));
    }
};

class RegionView final : public WidgetView<QWidget> {
public:
    RegionView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new QWidget(window.client())) {}

protected:
    // A region is invisible; it takes the mouse only when it alerts a button.
    void applyTo(QWidget& region, const ControlState&, bool) override {
        // The region takes mouse events only when one of its alerted keys is a mouse key;
        // otherwise clicks pass through.
        const auto& keys = state_.alertedKeys;
        const bool mouse =
            std::any_of(keys.begin(), keys.end(), [](int code) { return key::isMouse(code); });
        region.setAttribute(Qt::WA_TransparentForMouseEvents, !mouse);
    }
};

class OleView final : public WidgetView<QLabel> {
public:
    OleView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new QLabel(window.client())) {
        // A white, sunken panel with its text centred.
        w()->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        w()->setAlignment(Qt::AlignCenter);
        w()->setAutoFillBackground(true);
        QPalette palette = w()->palette();
        palette.setColor(QPalette::Window, Qt::white);
        w()->setPalette(palette);
    }

protected:
    void applyTo(QLabel& label, const ControlState&, bool) override {
        label.setText(plainText(state_.text));
    }
};

} // namespace

// Each factory hands the new view to its caller through ControlViewPtr.
ControlViewPtr makeLabelView(WindowView& window, const ControlState& state) {
    return std::make_unique<LabelView>(window, state);
}
ControlViewPtr makeLineEditView(WindowView& window, const ControlState& state) {
    return std::make_unique<LineEditView>(window, state);
}
ControlViewPtr makeTextEditView(WindowView& window, const ControlState& state) {
    return std::make_unique<TextEditView>(window, state);
}
ControlViewPtr makeButtonView(WindowView& window, const ControlState& state) {
    return std::make_unique<ButtonView>(window, state);
}
ControlViewPtr makeCheckView(WindowView& window, const ControlState& state) {
    return std::make_unique<CheckView>(window, state);
}
ControlViewPtr makeOptionView(WindowView& window, const ControlState& state) {
    return std::make_unique<OptionView>(window, state);
}
ControlViewPtr makeRadioView(WindowView& window, const ControlState& state) {
    return std::make_unique<RadioView>(window, state);
}
ControlViewPtr makeGroupView(WindowView& window, const ControlState& state) {
    return std::make_unique<GroupView>(window, state);
}
ControlViewPtr makeFrameView(WindowView& window, const ControlState& state) {
    return std::make_unique<FrameView>(window, state);
}
ControlViewPtr makeImageView(WindowView& window, const ControlState& state) {
    return std::make_unique<ImageView>(window, state);
}
ControlViewPtr makeProgressView(WindowView& window, const ControlState& state) {
    return std::make_unique<ProgressView>(window, state);
}
ControlViewPtr makeRegionView(WindowView& window, const ControlState& state) {
    return std::make_unique<RegionView>(window, state);
}
ControlViewPtr makeOleView(WindowView& window, const ControlState& state) {
    return std::make_unique<OleView>(window, state);
}

} // namespace rt::qt
