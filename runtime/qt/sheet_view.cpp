// Sheets of tabs. The sheet is a tab bar over a panel; its tabs are controls of their own
// (kind Tab), and the controls on a tab are placed on the window like any other and shown
// only while their tab is chosen. Choosing another tab asks the procedure first
// (TabChanging); the tab changes when the model says so.

#include "runtime/qt/control_views.h"
#include "runtime/qt/person_input.h"
#include "runtime/qt/qt_text.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/text_match.h"

#include <QFrame>
#include <QTabBar>

namespace rt::qt {

using rt::ui::ControlKind;
using rt::ui::EventKind;

namespace {

// The sheet is a bare widget with the tab bar along its top and a framed panel below it. syncing_
// is true while the view moves the bar's current tab itself, so the bar's currentChanged signal is
// not taken as a person's choice during that time.
class SheetView final : public WidgetView<QWidget> {
public:
    SheetView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new QWidget(window.client())) {
        panel_ = new QFrame(w());
        panel_->setFrameShape(QFrame::StyledPanel);
        tabs_ = new QTabBar(w());
        tabs_->setDrawBase(false);
        tabs_->setExpanding(false);
        own(tabs_);
        // A change of tab that the view did not make is undone at once: the bar goes back to the
        // model's 1-based choice. Only when the wanted tab differs from that choice is a
        // TabChanging event posted with row set to it. The tab moves only when the model's choice
        // changes and relate applies it.
        QObject::connect(tabs_, &QTabBar::currentChanged, w(), [this](int index) {
            if (syncing_ || applying() || index < 0) {
                return;
            }
            // The bar counts from 0 and the model from 1, so a click on the third tab gives index
            // 2 and wanted 3.
            const int wanted = index + 1;
            {
                // Without the guard, the reverting setCurrentIndex would run this handler again.
                const SyncGuard guard(syncing_);
                tabs_->setCurrentIndex(state_.choice - 1);
            }
            if (wanted != state_.choice) {
                rt::ui::Event changing = this->window().eventFor(EventKind::TabChanging, id());
                changing.row = wanted;
                this->window().post(std::move(changing));
            }
        });
    }

    QWidget* focusTarget() const override { return tabs_; }

    void placed() override {
        if (w() == nullptr) {
            return;
        }
        const int tabHeight = tabs_->sizeHint().height();
        tabs_->setGeometry(0, 0, w()->width(), tabHeight);
        // The panel starts one pixel above the bar's bottom so that its top frame line sits under
        // the tabs. Its height is clamped at 0 for a sheet shorter than the bar; for example, a
        // 300×200 sheet with 28-pixel tabs puts the panel at y 27 with height 173.
        panel_->setGeometry(0, tabHeight - 1, w()->width(),
                            std::max(0, w()->height() - tabHeight + 1));
    }

    // The bar is rebuilt from the sheet's Tab children in tree order: surplus tabs go from the
    // end, missing ones are added blank, then every tab is refreshed. All of it runs under the
    // guard, because addTab, removeTab and setCurrentIndex can emit currentChanged.
    void relate(const rt::ui::ControlTree& tree) override {
        const SyncGuard guard(syncing_);
        std::vector<const ControlState*> tabs;
        for (const auto* control : tree.children(id())) {
            if (control->kind == ControlKind::Tab) {
                tabs.push_back(control);
            }
        }
        while (tabs_->count() > static_cast<int>(tabs.size())) {
            tabs_->removeTab(tabs_->count() - 1);
        }
        while (tabs_->count() < static_cast<int>(tabs.size())) {
            tabs_->addTab(QString{});
        }
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            const int index = static_cast<int>(i);
            tabs_->setTabText(index, toQt(tabs[i]->text));
            tabs_->setTabVisible(index, !tabs[i]->hidden);
            tabs_->setTabEnabled(index, tabs[i]->enabled);
            tabs_->setTabToolTip(index, toQt(tabs[i]->tip));
        }
        // A choice outside 1..count, such as 0, leaves the bar's current tab as it is.
        if (state_.choice >= 1 && state_.choice <= tabs_->count()) {
            tabs_->setCurrentIndex(state_.choice - 1);
        }
        // New texts can change the bar's height, so the geometry is laid out again.
        placed();
    }

    QTabBar* tabBar() const { return tabs_; }

    // The driver's choice of a tab: as a click on it.
    bool chooseTab(int index) {
        // The index is 1-based; a tab out of range or disabled is refused, as a click on it would
        // do nothing.
        if (index < 1 || index > tabs_->count() || !tabs_->isTabEnabled(index - 1)) {
            return false;
        }
        if (index == tabs_->currentIndex() + 1) {
            return true;
        }
        // This emits currentChanged, so the handler in the constructor reverts the bar and posts
        // TabChanging, just as for a click.
        tabs_->setCurrentIndex(index - 1);
        return true;
    }

    std::string shown() const override {
        const int index = tabs_->currentIndex();
        // "&" only marks the mnemonic, so it is removed; with no current tab the text is empty.
        return index < 0 ? std::string{} : fromQt(tabs_->tabText(index).remove(QLatin1Char('&')));
    }

protected:
    // Tab texts and the choice reach the bar through relate, not here.
    void applyTo(QWidget&, const ControlState&, bool) override {}

private:
    struct SyncGuard {
        // The previous value is restored rather than false, so nested guards keep the flag set
        // until the outermost one ends.
        explicit SyncGuard(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
        ~SyncGuard() { flag_ = was_; }
        SyncGuard(const SyncGuard&) = delete;
        SyncGuard& operator=(const SyncGuard&) = delete;
        bool& flag_;
        bool was_;
    };

    QTabBar* tabs_ = nullptr;
    QFrame* panel_ = nullptr;
    bool syncing_ = false;
};

// A tab lives in its sheet's tab bar; it has no widget of its own.
class TabView final : public ControlView {
public:
    using ControlView::ControlView;
    QWidget* widget() const override { return nullptr; }
    bool click() override {
        // The tab's 1-based index in its parent's tree is handed to the sheet; a parent that is
        // not a SheetView gives false.
        auto* sheet = dynamic_cast<SheetView*>(window().control(state_.parent));
        return sheet != nullptr && sheet->chooseTab(window().tree().tabIndex(state_));
    }
    bool pressByMouse() override {
        auto* sheet = dynamic_cast<SheetView*>(window().control(state_.parent));
        QTabBar* bar = sheet != nullptr ? sheet->tabBar() : nullptr;
        // A real mouse click on the centre of the tab's rectangle, only while the bar is visible
        // and the tab exists and is enabled.
        const int index = window().tree().tabIndex(state_) - 1;
        return bar != nullptr && bar->isVisible() && index >= 0 && index < bar->count() &&
               bar->isTabEnabled(index) && person::click(bar, bar->tabRect(index).center());
    }

protected:
    // A tab's state reaches the bar through its sheet's relate.
    void apply(const ControlState&, bool) override {}
};

} // namespace

ControlViewPtr makeSheetView(WindowView& window, const ControlState& state) {
    return std::make_unique<SheetView>(window, state);
}

ControlViewPtr makeTabView(WindowView& window, const ControlState& state) {
    return std::make_unique<TabView>(window, state);
}

} // namespace rt::qt
