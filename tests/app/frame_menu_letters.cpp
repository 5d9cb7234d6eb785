/*
 * Collects the accelerator letters of the frame's menu bar and of a window's own controls on the
 * Qt backend, and judges one Alt+letter press. The window's holders come from its controls in
 * order, keeping letter-bearing kinds with usable widgets and mapping a tab to its sheet's tab bar
 * and a label to its buddy. A LetterPress gathers those holders when made and counts holder button
 * clicks and frame menu shows or triggers, so it must exist before the press; fault() is read
 * after it, and the destructor cuts the connections.
 */
#include "tests/app/frame_menu_letters.h"

#include "runtime/qt/control_view.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/text_match.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

namespace app_qt {

using rt::ui::ControlKind;
using rt::ui::ControlState;

namespace {

char upperLetter(char letter) {
    // Only ASCII a to z change, so a byte of another letter passes through as it is.
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

// The letter of a caption as the toolkit reads it ("&&" is no accelerator), upper case; 0
// for none.
char letterOf(const QString& caption) {
    // Each "&&" is skipped by searching again from two places on: in "A&&B &Cut" the '&' at 1 is
    // followed by '&', the search resumes at 3, finds 5 and yields 'C'.
    const int at = static_cast<int>(caption.indexOf('&'));
    for (int k = at; k >= 0 && k + 1 < caption.size();
         k = static_cast<int>(caption.indexOf('&', k + 2))) {
        // A trailing '&' fails the bound k + 1 < size, so it yields 0.
        if (caption[k + 1] != '&') {
            const char16_t letter = caption[k + 1].toUpper().unicode();
            // A non-ASCII letter, even after upper-casing, counts as no letter.
            return letter < 128 ? static_cast<char>(letter) : 0;
        }
    }
    return 0;
}

QMenuBar* frameBar(const rt::qt::GuiHost& host) {
    rt::qt::WindowView* frame = host.frame();
    return frame != nullptr ? frame->menuBar() : nullptr;
}

// Hidden, disabled and separator entries cannot take Alt, so their letters are left out.
std::vector<QAction*> shownBarEntries(const rt::qt::GuiHost& host) {
    std::vector<QAction*> entries;
    if (QMenuBar* bar = frameBar(host)) {
        for (QAction* action : bar->actions()) {
            if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
                entries.push_back(action);
            }
        }
    }
    return entries;
}

bool usable(const QWidget* widget) {
    return widget != nullptr && widget->isVisible() && widget->isEnabled();
}

// Only these kinds count as holders; every other kind is skipped even when its text has an '&'.
bool carriesLetter(ControlKind kind) {
    switch (kind) {
    case ControlKind::Prompt:
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Option:
    case ControlKind::Radio:
    case ControlKind::Group:
    case ControlKind::Tab:
        return true;
    default:
        return false;
    }
}

// The tab bar of a sheet, shown and usable.
QTabBar* tabBarOf(const rt::qt::WindowView& view, int sheet) {
    const rt::qt::ControlView* control = view.control(sheet);
    QWidget* widget = control != nullptr ? control->widget() : nullptr;
    // The first QTabBar found among the sheet widget's descendants stands for all its tabs.
    auto* bar = widget != nullptr ? widget->findChild<QTabBar*>() : nullptr;
    return usable(bar) ? bar : nullptr;
}

bool focusWithin(const QWidget* widget) {
    const QWidget* focused = QApplication::focusWidget();
    // Focus on any descendant counts, so a group frame is reached when one of its own controls has
    // the keyboard.
    return widget != nullptr && focused != nullptr &&
           (focused == widget || widget->isAncestorOf(focused));
}

} // namespace

// A control of the window that holds a letter where a person reaches it.
struct LetterHolder {
    char letter; // upper case
    ControlKind kind;
    QString caption;
    QPointer<QWidget> widget;  // the control's widget; the sheet's tab bar for a tab
    QPointer<QWidget> focusAt; // where its letter puts the keyboard
};

namespace {

// The controls of the window that a person reaches with Alt and `letter` (0: every letter),
// as their widgets show them.
std::vector<LetterHolder> holdersIn(const rt::qt::GuiHost& host, rt::ui::WindowId window,
                                    char letter) {
    std::vector<LetterHolder> holders;
    const rt::qt::WindowView* view = host.window(window);
    if (view == nullptr) {
        return holders;
    }
    const rt::ui::ControlTree tree = view->tree();
    for (const rt::qt::ControlView* control : view->controlsInOrder()) {
        const ControlState& state = control->state();
        // A letter other than ASCII a to z stays as acceleratorOf gives it; 0 means the control's
        // text holds none.
        const char held = upperLetter(rt::ui::acceleratorOf(state.text));
        if (!carriesLetter(state.kind) || held == 0 || (letter != 0 && held != letter) ||
            tree.onBars(state)) {
            continue;
        }
        if (state.kind == ControlKind::Tab) {
            // A tab's holder uses the tab bar both as widget and as focus target; with no usable
            // bar the tab is dropped.
            if (QTabBar* bar = tabBarOf(*view, state.parent)) {
                holders.push_back({held, state.kind, QString::fromStdString(state.text), bar, bar});
            }
            continue;
        }
        QWidget* widget = control->widget();
        if (!usable(widget)) {
            continue;
        }
        QWidget* focusAt = control->focusTarget();
        // A prompt hands its letter to its buddy, so the buddy becomes the place the keyboard must
        // reach.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            focusAt = label->buddy();
            if (focusAt == nullptr) {
                continue; // a prompt of nothing takes no key
            }
        }
        holders.push_back({held, state.kind, QString::fromStdString(state.text), widget, focusAt});
    }
    return holders;
}

} // namespace

std::set<char> frameMenuLetters(const rt::qt::GuiHost& host) {
    std::set<char> letters;
    for (QAction* entry : shownBarEntries(host)) {
        if (const char letter = letterOf(entry->text()); letter != 0) {
            letters.insert(letter);
        }
    }
    return letters;
}

std::set<char> ownLetters(const rt::qt::GuiHost& host, rt::ui::WindowId window) {
    std::set<char> letters;
    for (const LetterHolder& holder : holdersIn(host, window, 0)) {
        letters.insert(holder.letter);
    }
    return letters;
}

// Both the holders and letter_ use the upper-cased letter, so 'a' and 'A' watch the same holders.
LetterPress::LetterPress(rt::qt::GuiHost& host, rt::ui::WindowId window, char letter)
    : holders_(holdersIn(host, window, upperLetter(letter))), host_(host),
      letter_(upperLetter(letter)) {
    for (const LetterHolder& holder : holders_) {
        if (auto* button = qobject_cast<QAbstractButton*>(holder.widget.data())) {
            // The lambda keeps its own copy of the shared counter and never touches the object
            // itself.
            connections_.push_back(QObject::connect(button, &QAbstractButton::clicked,
                                                    [pressed = pressed_] { ++*pressed; }));
        }
    }
    for (QAction* entry : shownBarEntries(host)) {
        const auto acted = [acted = frameActed_] { ++*acted; };
        // An entry with a submenu counts once its menu is about to show; a plain entry counts when
        // it is triggered.
        if (QMenu* menu = entry->menu()) {
            connections_.push_back(QObject::connect(menu, &QMenu::aboutToShow, acted));
        } else {
            connections_.push_back(QObject::connect(entry, &QAction::triggered, acted));
        }
    }
}

LetterPress::~LetterPress() {
    for (const auto& connection : connections_) {
        // After this no click or menu action is counted, since the lambdas no longer run.
        QObject::disconnect(connection);
    }
}

QWidget* LetterPress::openFrameMenu(const rt::qt::GuiHost& host) {
    // Only an active popup that is the menu of a shown bar entry counts; any other popup gives
    // nullptr.
    QWidget* popup = QApplication::activePopupWidget();
    for (QAction* entry : shownBarEntries(host)) {
        if (popup != nullptr && entry->menu() == popup) {
            return popup;
        }
    }
    return nullptr;
}

bool LetterPress::holderTookIt() const {
    // One click on a holder's button is enough, whatever holds the focus afterwards.
    if (*pressed_ > 0) {
        return true;
    }
    return std::any_of(holders_.begin(), holders_.end(), [](const LetterHolder& holder) {
        if (holder.kind == ControlKind::Tab) {
            const auto* bar = qobject_cast<const QTabBar*>(holder.widget.data());
            // Every '&' is dropped on both sides before comparing, so a current tab reading "Data"
            // matches the caption "&Data".
            return bar != nullptr && bar->currentIndex() >= 0 &&
                   QString(bar->tabText(bar->currentIndex())).remove('&') ==
                       QString(holder.caption).remove('&');
        }
        return focusWithin(holder.kind == ControlKind::Group ? holder.widget.data()
                                                             : holder.focusAt.data());
    });
}

std::string LetterPress::fault() const {
    const std::string key = std::string("Alt+") + letter_;
    // The frame's menu is checked first: its opening or acting is the fault even when a holder
    // also took the letter.
    if (*frameActed_ > 0 || openFrameMenu(host_) != nullptr) {
        return key + " went to the frame's menu";
    }
    if (holders_.empty()) {
        return key + ": the window holds the letter nowhere";
    }
    // With two holders and none reached, the result reads "Alt+K reached none of the window's 2
    // holders of the letter".
    if (!holderTookIt()) {
        return key + " reached none of the window's " + std::to_string(holders_.size()) +
               " holders of the letter";
    }
    return {};
}

} // namespace app_qt
