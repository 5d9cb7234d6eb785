// Controls of the menu bar and the toolbar: menus, items (also placed on the bar itself),
// toolbar buttons with icons, texts and tips, display strings and separators.

#include "runtime/qt/control_views.h"
#include "runtime/qt/person_input.h"
#include "runtime/qt/qt_images.h"
#include "runtime/qt/qt_text.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/text_match.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <vector>

namespace rt::qt {

using rt::ui::ControlKind;
using rt::ui::EventKind;

namespace {

// A QMenu nested under the parent control's menu when that parent is a MenuView, otherwise added
// to the window's menu bar; with neither it stays without a parent. It has no widget, so showing
// and enabling go through the menu's own action.
class MenuView final : public ControlView {
public:
    MenuView(WindowView& window, const ControlState& state) : ControlView(window, state) {
        menu_ = new QMenu;
        if (auto* parent = dynamic_cast<MenuView*>(window.control(state.parent))) {
            parent->menu()->addMenu(menu_);
            // Passing the current window flags keeps the menu a popup, which setParent with a
            // parent alone would reset, while still tying its lifetime to the parent.
            menu_->setParent(parent->menu(), menu_->windowFlags());
        } else if (QMenuBar* bar = window.menuBar()) {
            bar->addMenu(menu_);
            menu_->setParent(bar, menu_->windowFlags());
        }
    }
    // Through the QPointer, a menu Qt already destroyed along with its parent gives null here and
    // the delete does nothing.
    ~MenuView() override { delete menu_.data(); }

    QMenu* menu() const { return menu_; }
    QWidget* widget() const override { return nullptr; }

    void setShown(bool visible, bool enabled) override {
        if (menu_) {
            menu_->menuAction()->setVisible(visible);
            menu_->menuAction()->setEnabled(enabled);
        }
    }

protected:
    // Title, status tip and tip are set again on every apply, whatever the old state was.
    void apply(const ControlState&, bool) override {
        if (menu_) {
            menu_->setTitle(toQt(state_.text));
            menu_->menuAction()->setStatusTip(toQt(state_.statusText));
            menu_->setToolTip(toQt(state_.tip));
        }
    }

private:
    QPointer<QMenu> menu_;
};

// Where an item or a toolbar control goes: a menu, the menu bar or the toolbar.
QWidget* holderOf(WindowView& window, const ControlState& state) {
    // The toolbar marker is checked before anything else; a parent that is not a MenuView falls
    // through to the menu bar, which may be null.
    if (state.parent == rt::ui::toolBarParent) {
        return window.toolBar();
    }
    if (auto* menu = dynamic_cast<MenuView*>(window.control(state.parent))) {
        return menu->menu();
    }
    return window.menuBar();
}

class ItemView final : public ControlView {
public:
    ItemView(WindowView& window, const ControlState& state) : ControlView(window, state) {
        QWidget* holder = holderOf(window, state);
        // The holder is the action's QObject parent; when it is null the action is created but
        // appears nowhere.
        action_ = new QAction(holder);
        action_->setSeparator(state.separator);
        if (holder != nullptr) {
            holder->addAction(action_);
        }
        QObject::connect(action_, &QAction::triggered, action_, [this](bool checked) {
            // Triggers while the model's state is being applied, and those of separators, post
            // nothing. A checkable item records its new check locally and sends it as "1" or "0".
            if (applying() || state_.separator) {
                return;
            }
            rt::ui::Event accepted = this->window().eventFor(EventKind::Accepted, id());
            if (state_.checkable) {
                setLocalChecked(checked);
                accepted.hasValue = true;
                accepted.value = std::string(1, checked ? '1' : '0');
            }
            this->window().post(std::move(accepted));
        });
    }
    ~ItemView() override { delete action_.data(); }

    QWidget* widget() const override { return nullptr; }

    void setShown(bool visible, bool enabled) override {
        if (action_) {
            action_->setVisible(visible);
            action_->setEnabled(enabled);
        }
    }

    bool click() override {
        if (!action_ || !action_->isEnabled() || state_.separator) {
            return false;
        }
        // trigger emits triggered, so this goes through the same handler as a user's click and
        // posts the Accepted event.
        action_->trigger();
        return true;
    }

    // The mouse opens the menus from the bar down, one after the other, and clicks the item.
    bool pressByMouse() override {
        if (!action_ || !action_->isEnabled() || state_.separator) {
            return false;
        }
        if (state_.parent == rt::ui::toolBarParent) {
            QToolBar* bar = window().toolBar();
            // A toolbar item is clicked in the middle of the button Qt made for the action on the
            // bar.
            return bar != nullptr && person::clickMiddle(bar->widgetForAction(action_));
        }
        std::vector<QMenu*> menus; // from the bar's menu down to the item's own
        // The walk runs up the chain of parent MenuViews and inserts each at the front, so
        // menus[0] is the menu on the bar; for an item in Edit, then Special, it gives {Edit,
        // Special}.
        for (auto* menu = dynamic_cast<MenuView*>(window().control(state_.parent)); menu != nullptr;
             menu = dynamic_cast<MenuView*>(window().control(menu->state().parent))) {
            menus.insert(menus.begin(), menu->menu());
        }
        QMenuBar* bar = window().menuBar();
        if (bar == nullptr) {
            return false;
        }
        // With no enclosing menu the item sits on the bar itself, and this one click is the whole
        // press.
        QAction* first = menus.empty() ? action_.data() : menus.front()->menuAction();
        if (!person::click(bar, bar->actionGeometry(first).center())) {
            return false;
        }
        for (std::size_t i = 0; i < menus.size(); ++i) {
            QMenu* shown = menus[i];
            // Each menu that opened clicks the next submenu's action, and the last one clicks the
            // item; a menu that is not visible after the click before ends the press with false.
            QAction* next = i + 1 < menus.size() ? menus[i + 1]->menuAction() : action_.data();
            if (shown == nullptr || !shown->isVisible() ||
                !person::click(shown, shown->actionGeometry(next).center())) {
                return false;
            }
        }
        return true;
    }

    std::string shown() const override {
        // Accelerator markers are stripped so the text matches what the user reads.
        return action_ ? rt::ui::withoutAccelerator(fromQt(action_->text())) : std::string{};
    }

protected:
    void apply(const ControlState& old, bool first) override {
        if (!action_) {
            return;
        }
        action_->setSeparator(state_.separator);
        action_->setText(toQt(state_.text));
        action_->setCheckable(state_.checkable);
        action_->setChecked(state_.checked);
        action_->setStatusTip(toQt(state_.statusText));
        action_->setToolTip(
            toQt(state_.tip.empty() ? rt::ui::withoutAccelerator(state_.text) : state_.tip));
        // The icon is loaded only on the first apply or when its name changes, not on every
        // update.
        if (first || old.icon != state_.icon) {
            action_->setIcon(loadIcon(state_.icon));
        }
    }

private:
    QPointer<QAction> action_;
};

class ToolButtonView final : public ControlView {
public:
    // A QToolButton on the toolbar. holder_ is the action that addWidget returns; Qt shows and
    // hides a toolbar widget through that action, which is why setShown uses it for visibility and
    // the button only for enabling.
    ToolButtonView(WindowView& window, const ControlState& state) : ControlView(window, state) {
        QToolBar* bar = window.toolBar();
        button_ = new QToolButton(bar);
        // With no focus of its own, a click leaves keyboard focus on the window's current control.
        button_->setFocusPolicy(Qt::NoFocus);
        own(button_);
        if (bar != nullptr) {
            holder_ = bar->addWidget(button_);
        }
        QObject::connect(button_, &QToolButton::clicked, button_, [this] {
            if (!applying()) {
                // Clicks while state is being applied post nothing.
                this->window().post(EventKind::Accepted, id());
            }
        });
    }
    ~ToolButtonView() override {
        // Each QPointer is null for an object Qt has already destroyed, making that delete a
        // no-op.
        delete holder_.data();
        delete button_.data();
    }

    QWidget* widget() const override { return button_; }

    void setShown(bool visible, bool enabled) override {
        if (holder_) {
            holder_->setVisible(visible);
        }
        if (button_) {
            button_->setEnabled(enabled);
        }
    }

    bool click() override {
        if (!button_ || !button_->isEnabled()) {
            return false;
        }
        button_->click();
        return true;
    }

protected:
    void apply(const ControlState&, bool) override {
        if (!button_) {
            return;
        }
        QIcon icon = loadIcon(state_.icon);
        // Only a button without text gets the standard file icon when its own icon fails to load,
        // so it never shows empty.
        if (icon.isNull() && state_.text.empty()) {
            // A button that should show an icon the folder does not have still shows one.
            icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
        }
        button_->setIcon(icon);
        button_->setText(plainText(state_.text));
        // No text gives icon only; text with no icon gives text only; both give text beside the
        // icon.
        button_->setToolButtonStyle(state_.text.empty() ? Qt::ToolButtonIconOnly
                                    : icon.isNull()     ? Qt::ToolButtonTextOnly
                                                        : Qt::ToolButtonTextBesideIcon);
        button_->setToolTip(
            toQt(state_.tip.empty() ? rt::ui::withoutAccelerator(state_.text) : state_.tip));
    }

private:
    QPointer<QToolButton> button_;
    QPointer<QAction> holder_;
};

class ToolStringView final : public ControlView {
public:
    // A plain-text QLabel on the toolbar, shown and hidden through its holder action like the tool
    // button.
    ToolStringView(WindowView& window, const ControlState& state) : ControlView(window, state) {
        QToolBar* bar = window.toolBar();
        label_ = new QLabel(bar);
        label_->setTextFormat(Qt::PlainText);
        label_->setContentsMargins(6, 0, 6, 0);
        own(label_);
        if (bar != nullptr) {
            holder_ = bar->addWidget(label_);
        }
    }
    ~ToolStringView() override {
        delete holder_.data();
        delete label_.data();
    }

    QWidget* widget() const override { return label_; }

    void setShown(bool visible, bool enabled) override {
        if (holder_) {
            holder_->setVisible(visible);
        }
        if (label_) {
            label_->setEnabled(enabled);
        }
    }

protected:
    void apply(const ControlState&, bool) override {
        if (label_) {
            // A string with a use name shows its value through shownValue; otherwise its fixed
            // text through plainText.
            label_->setText(state_.useName.empty() ? plainText(state_.text)
                                                   : shownValue(state_.value));
        }
    }

private:
    QPointer<QLabel> label_;
    QPointer<QAction> holder_;
};

class ToolSeparatorView final : public ControlView {
public:
    ToolSeparatorView(WindowView& window, const ControlState& state) : ControlView(window, state) {
        // Without a toolbar no separator exists, and setShown then does nothing.
        if (QToolBar* bar = window.toolBar()) {
            separator_ = bar->addSeparator();
        }
    }
    ~ToolSeparatorView() override { delete separator_.data(); }

    QWidget* widget() const override { return nullptr; }
    void setShown(bool visible, bool) override {
        if (separator_) {
            separator_->setVisible(visible);
        }
    }

protected:
    // A separator has nothing to update from state.
    void apply(const ControlState&, bool) override {}

private:
    QPointer<QAction> separator_;
};

} // namespace

// Each factory hands the new view to its caller through ControlViewPtr.
ControlViewPtr makeMenuView(WindowView& window, const ControlState& state) {
    return std::make_unique<MenuView>(window, state);
}
ControlViewPtr makeItemView(WindowView& window, const ControlState& state) {
    return std::make_unique<ItemView>(window, state);
}
ControlViewPtr makeToolButtonView(WindowView& window, const ControlState& state) {
    return std::make_unique<ToolButtonView>(window, state);
}
ControlViewPtr makeToolStringView(WindowView& window, const ControlState& state) {
    return std::make_unique<ToolStringView>(window, state);
}
ControlViewPtr makeToolSeparatorView(WindowView& window, const ControlState& state) {
    return std::make_unique<ToolSeparatorView>(window, state);
}

} // namespace rt::qt
