#include "runtime/qt/window_view.h"

#include "runtime/qt/caption_width.h"
#include "runtime/qt/control_view.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/qt_color.h"
#include "runtime/qt/qt_font.h"
#include "runtime/qt/qt_images.h"
#include "runtime/qt/qt_text.h"
#include "runtime/qt/title_width.h"
#include "runtime/ui/thread_events.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace rt::qt {

using rt::ui::ControlKind;
using rt::ui::EventKind;
using rt::ui::WindowKind;

namespace {

// The room, in window units, that a window moved in from a screen's edge keeps to it.
constexpr int edgeRoom = 8;

// The area of a window's controls; it asks for the size that the window was designed with.
class ClientArea : public QWidget {
public:
    explicit ClientArea(QWidget* parent) : QWidget(parent) {}
    QSize sizeHint() const override { return design; }
    QSize design{200, 100};
};

// A window of its own that has an owner (the window below it on its thread, which waits for
// it, else the frame) is a dialog of that owner: the window manager keeps it above the owner
// (a transient window on X11), so it never falls behind the window it blocks.
Qt::WindowFlags topLevelFlags(const rt::ui::WindowProps& props, bool owned) {
    Qt::WindowFlags flags = props.kind == WindowKind::Dialog || owned ? Qt::Dialog : Qt::Window;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (props.systemMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (props.resizable && props.kind != WindowKind::Dialog) {
            flags |= Qt::WindowMinMaxButtonsHint;
        }
    }
    return flags;
}

Qt::WindowFlags subWindowFlags(const rt::ui::WindowProps& props) {
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (props.systemMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (props.resizable) {
            flags |= Qt::WindowMinMaxButtonsHint;
        }
    }
    return flags;
}

// The controls whose width follows a caption wider than the design: prompts, fixed texts,
// buttons, check boxes and radios (not a string that shows a variable's value).
bool widensToCaption(const rt::ui::ControlState& state) {
    switch (state.kind) {
    case ControlKind::Prompt:
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Radio:
        return true;
    case ControlKind::String:
        return state.useName.empty();
    default:
        return false;
    }
}

bool onBars(const rt::ui::ControlState& state) {
    return state.parent == rt::ui::menuBarParent || state.parent == rt::ui::toolBarParent;
}

} // namespace

WindowView::WindowView(GuiHost& host, rt::ui::WindowSnapshot snapshot, std::uint64_t openSequence)
    : host_(host), id_(snapshot.id), thread_(snapshot.thread), openSequence_(openSequence),
      events_(std::move(snapshot.events)), props_(std::move(snapshot.props)),
      units_(QApplication::font()) {
    build();
    root()->setFont(windowFont());
    units_ = DialogUnits(windowFont());
    for (const auto& control : snapshot.controls) {
        addControl(control);
    }
    applyProps(props_, true);
    placeAll();
    refreshShown();
    focus_ = modelFocus_ = props_.focus;
}

WindowView::~WindowView() {
    closing_ = true;
    controls_.clear();
    if (subWindow_) {
        delete subWindow_.data();
    } else if (container_) {
        delete container_.data();
    } else if (frame_) {
        delete frame_.data();
    }
}

// --- Building -------------------------------------------------------------------------

void WindowView::build() {
    if (isFrame()) {
        buildFrame();
    } else {
        buildWindow();
    }
    QWidget* top = root();
    top->setProperty(windowProperty, QVariant::fromValue<qulonglong>(id_));
    top->installEventFilter(this);
}

void WindowView::buildFrame() {
    frame_ = new QMainWindow;
    mdiArea_ = new QMdiArea(frame_);
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    frame_->setCentralWidget(mdiArea_);
    // Controls of the frame itself (other than its bars) sit on the MDI area.
    client_ = mdiArea_;
}

void WindowView::buildWindow() {
    WindowView* frame = host_.frame();
    // The window below it on its thread waits for it. A child window of the frame called by a
    // window of its own could not stand above its caller: it becomes a window of its own too.
    WindowView* below = host_.newestOf(thread_);
    const bool callerInFrame = below == nullptr || below->isFrame() || below->subWindow_;
    const bool child = props_.kind == WindowKind::MdiChild && frame != nullptr &&
                       frame->mdiArea() && callerInFrame;
    QWidget* owner = nullptr;
    if (!child) {
        // Its owner is the top-level window that holds the window below it (the frame, for a
        // child window of the frame).
        if (below != nullptr) {
            owner = below->root() != nullptr ? below->root()->window() : nullptr;
        }
        if (owner == nullptr && frame != nullptr) {
            owner = frame->root();
        }
        owned_ = owner != nullptr;
    }
    container_ = new QWidget(owner, child ? Qt::Widget : topLevelFlags(props_, owned_));
    layout_ = new QVBoxLayout(container_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    auto* client = new ClientArea(container_);
    client_ = client;
    layout_->addWidget(client_, 1);
    client_->installEventFilter(this);
    if (child) {
        subWindow_ = new QMdiSubWindow(nullptr, subWindowFlags(props_));
        subWindow_->setWidget(container_);
        subWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
        frame->mdiArea()->addSubWindow(subWindow_);
    }
}

QWidget* WindowView::root() const {
    if (subWindow_) {
        return subWindow_;
    }
    if (container_) {
        return container_;
    }
    return frame_;
}

QMenuBar* WindowView::menuBar() {
    if (!menuBar_) {
        if (frame_) {
            menuBar_ = frame_->menuBar();
        } else if (layout_ != nullptr) {
            menuBar_ = new QMenuBar(container_);
            layout_->setMenuBar(menuBar_);
            refit_ = true;
        }
    }
    return menuBar_;
}

QToolBar* WindowView::toolBar() {
    if (!toolBar_) {
        if (frame_) {
            toolBar_ = frame_->addToolBar(QStringLiteral("toolbar"));
        } else if (layout_ != nullptr) {
            toolBar_ = new QToolBar(container_);
            layout_->insertWidget(0, toolBar_);
            refit_ = true;
        }
        if (toolBar_) {
            toolBar_->setMovable(false);
            toolBar_->setFloatable(false);
            toolBar_->setToolButtonStyle(Qt::ToolButtonFollowStyle);
        }
    }
    return toolBar_;
}

QFont WindowView::windowFont() const {
    return toQFont(props_.font, QApplication::font());
}

// --- Showing --------------------------------------------------------------------------

void WindowView::show() {
    if (subWindow_) {
        subWindow_->show();
    } else if (container_) {
        container_->show();
    } else if (frame_) {
        if (props_.maximized) {
            frame_->showMaximized();
        } else {
            frame_->show();
        }
    }
    activate();
    giveWidgetFocus(focus_, FocusMove::ByKey); // the first field entered as by the keyboard
}

void WindowView::activate() {
    if (subWindow_) {
        if (mdiArea_) {
            mdiArea_->setActiveSubWindow(subWindow_);
        } else if (WindowView* frame = host_.frame(); frame != nullptr && frame->mdiArea()) {
            frame->mdiArea()->setActiveSubWindow(subWindow_);
        }
    }
    if (QWidget* top = root()) {
        top->window()->raise();
        top->window()->activateWindow();
    }
    giveWidgetFocus(focus_);
}

void WindowView::setUsable(bool usable) {
    usable_ = usable;
}

void WindowView::setWaitCursor(bool on) {
    if (QWidget* top = root()) {
        if (on) {
            top->setCursor(Qt::WaitCursor);
        } else {
            top->unsetCursor();
        }
    }
}

void WindowView::closeByProgram() {
    closing_ = true;
    if (timer_) {
        timer_->stop();
    }
    if (QWidget* top = root()) {
        top->hide();
    }
}

// --- Window properties ----------------------------------------------------------------

void WindowView::changeProps(rt::ui::WindowProps props) {
    const rt::ui::WindowProps old = std::exchange(props_, std::move(props));
    applyProps(old, false);
    if (props_.focusMoves != old.focusMoves && props_.focus != modelFocus_) {
        modelFocus_ = props_.focus;
        focus_ = props_.focus;
        // After Tab or Enter the program moves it as the key does (the next field of a form).
        giveWidgetFocus(focus_, navigatedByKey_ ? FocusMove::ByKey : FocusMove::Back);
    }
}

namespace {

using Props = rt::ui::WindowProps;

// Whether a window property is to be applied: always the first time, else where it changed.
template <typename Field>
bool toApply(const Props& old, const Props& now, bool first, Field Props::*field) {
    return first || old.*field != now.*field;
}

bool frameChanged(const Props& old, const Props& now) {
    return old.systemMenu != now.systemMenu || old.resizable != now.resizable;
}

bool geometryChanged(const Props& old, const Props& now) {
    return old.rect != now.rect || old.resizable != now.resizable ||
           old.maximized != now.maximized || old.minWidth != now.minWidth ||
           old.minHeight != now.minHeight || old.font != now.font;
}

void applyIcon(QWidget& top, std::string_view name, bool frame) {
    const QIcon icon = loadIcon(name);
    if (icon.isNull()) {
        return;
    }
    top.setWindowIcon(icon);
    // The frame's icon is the program's: every window without one of its own shows it (the
    // child windows' title bars, message boxes, the task list).
    if (frame) {
        QApplication::setWindowIcon(icon);
    }
}

void applyBackground(QWidget* client, rt::ui::Color background) {
    const auto color = toQColor(background);
    if (!color || client == nullptr) {
        return;
    }
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, *color);
    client->setPalette(palette);
    client->setAutoFillBackground(true);
}

} // namespace

void WindowView::applyProps(const rt::ui::WindowProps& old, bool first) {
    QWidget* top = root();
    if (top == nullptr) {
        return;
    }
    if (toApply(old, props_, first, &Props::caption)) {
        top->setWindowTitle(toQt(props_.caption));
    }
    if (toApply(old, props_, first, &Props::icon)) {
        applyIcon(*top, props_.icon, isFrame());
    }
    if (!first && old.font != props_.font) {
        top->setFont(windowFont());
        units_ = DialogUnits(windowFont());
        placeAll();
    }
    if (!first && frameChanged(old, props_)) {
        if (subWindow_) {
            subWindow_->setWindowFlags(subWindowFlags(props_));
        } else if (container_) {
            container_->setWindowFlags(topLevelFlags(props_, owned_));
            container_->show();
        }
    }
    if (toApply(old, props_, first, &Props::status)) {
        applyStatus(); // before the size: the status bar takes its place under the controls
    }
    if (first || geometryChanged(old, props_)) {
        applyGeometry();
    } else if (std::exchange(refit_, false)) {
        fitToClient();
    }
    if (toApply(old, props_, first, &Props::wallpaper)) {
        applyWallpaper();
    }
    if (toApply(old, props_, first, &Props::timer)) {
        applyTimer();
    }
    if (toApply(old, props_, first, &Props::background)) {
        applyBackground(client_.data(), props_.background);
    }
}

void WindowView::applyGeometry() {
    const rt::ui::Rect rect = props_.rect;
    if (frame_) {
        if (props_.maximized) {
            frame_->setWindowState(frame_->windowState() | Qt::WindowMaximized);
            return;
        }
        if (rect.width > 0 && rect.height > 0) {
            frame_->resize(units_.toPixelsX(rect.width), units_.toPixelsY(rect.height));
        } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            frame_->resize(area.width() * 4 / 5, area.height() * 4 / 5);
        }
        if (rect.x != 0 || rect.y != 0) {
            frame_->move(units_.toPixelsX(rect.x), units_.toPixelsY(rect.y));
        }
        return;
    }
    auto* client = static_cast<ClientArea*>(client_.data());
    if (client == nullptr) {
        return;
    }
    QSize size(units_.toPixelsX(rect.width), units_.toPixelsY(rect.height));
    if (size.width() <= 0 || size.height() <= 0) {
        // No size given: as large as the controls need.
        QRect needed(0, 0, 1, 1);
        for (const auto& [id, view] : controls_) {
            if (QWidget* widget = view->widget()) {
                needed = needed.united(widget->geometry());
            }
        }
        size = QSize(needed.right() + units_.toPixelsX(4), needed.bottom() + units_.toPixelsY(4));
    }
    if (!subWindow_ && !props_.resizable) {
        // A window of its own that a person cannot widen shows its whole title: where the
        // title bar needs more than the design, the window is wider (its controls stay).
        size.setWidth(std::max(size.width(), titleBarWidth(*container_)));
    }
    appliedClientSize_ = size;
    client->design = size;
    client->updateGeometry();
    refit_ = false;
    holdClientSize(size);
    if (subWindow_) {
        // At the position the window declares, 0,0 included: the frame's own placement would
        // push a window away from the ones already open, out of the frame's sight.
        subWindow_->move(units_.toPixelsX(rect.x), units_.toPixelsY(rect.y));
        if (props_.maximized) {
            subWindow_->showMaximized();
        }
        return;
    }
    // A window of its own: at its position over the frame, or centred over its owner.
    const QRect ownerArea = this->ownerArea();
    const QSize whole = withDecoration();
    QPoint place = rect.x != 0 || rect.y != 0
                       ? placeOf(rect)
                       : ownerArea.center() - QPoint(whole.width() / 2, whole.height() / 2);
    // Every window that the program opens or makes larger stays within the screen: it moves
    // up or left as far as it would pass the available area's bottom or right edge.
    place = withinScreen(place, whole);
    container_->move(place);
    if (props_.maximized) {
        container_->setWindowState(container_->windowState() | Qt::WindowMaximized);
    }
}

QRect WindowView::ownerArea() const {
    QWidget* owner = container_ && container_->parentWidget() != nullptr
                         ? container_->parentWidget()->window()
                         : nullptr;
    return owner != nullptr ? owner->geometry()
           : QGuiApplication::primaryScreen() != nullptr
               ? QGuiApplication::primaryScreen()->availableGeometry()
               : QRect(0, 0, 1024, 768);
}

QSize WindowView::withDecoration() const {
    // The window manager's frame around a window shown, else around its owner: the new
    // window gets one like it.
    const auto margins = [](const QWidget& window) {
        const QRect outer = window.frameGeometry();
        const QRect inner = window.geometry();
        return QSize(outer.width() - inner.width(), outer.height() - inner.height());
    };
    const QWidget* owner =
        container_->parentWidget() != nullptr ? container_->parentWidget()->window() : nullptr;
    const QSize decoration = container_->isVisible() ? margins(*container_)
                             : owner != nullptr      ? margins(*owner)
                                                     : QSize();
    return container_->size() + decoration;
}

QPoint WindowView::withinScreen(QPoint place, QSize whole) const {
    const QScreen* screen = container_ && container_->screen() != nullptr
                                ? container_->screen()
                                : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return place;
    }
    const QRect area = screen->availableGeometry();
    // Moved in from the right or bottom edge, a window keeps some room to it: its own edge
    // shows as an edge of its own, not as the screen's.
    const int roomX = units_.toPixelsX(edgeRoom);
    const int roomY = units_.toPixelsY(edgeRoom);
    const int x =
        std::max(area.left(), std::min(place.x(), area.right() + 1 - whole.width() - roomX));
    const int y =
        std::max(area.top(), std::min(place.y(), area.bottom() + 1 - whole.height() - roomY));
    return {x, y};
}

QPoint WindowView::placeOf(rt::ui::Rect rect) const {
    // A window of its own stands relative to its owner, an MDI child in the frame's area.
    const QPoint origin = !subWindow_ && container_ ? ownerArea().topLeft() : QPoint();
    return origin + QPoint(units_.toPixelsX(rect.x), units_.toPixelsY(rect.y));
}

void WindowView::moved() {
    // A move of the shown window (by the user or the window system) is reported with its
    // new position; the program's own placing does not come back.
    QWidget* top = root();
    if (closing_ || top == nullptr || !top->isVisible() || top->pos() == placeOf(props_.rect)) {
        return;
    }
    const QPoint origin = placeOf({0, 0, 0, 0});
    const QPoint place = top->pos() - origin;
    props_.rect.x = units_.toUnitsX(place.x());
    props_.rect.y = units_.toUnitsY(place.y());
    rt::ui::Event sized = eventFor(EventKind::Sized, 0);
    sized.rect = props_.rect;
    post(std::move(sized));
}

void WindowView::holdClientSize(QSize size) {
    // The area keeps exactly this size while the window around it takes its new size (a
    // window of its own gets it from the window system later); a resizable window lets the
    // user change it again once its frame has arrived at that size.
    client_->setFixedSize(size);
    fitToClient();
    holding_ = props_.resizable;
    if (holding_ && root() != nullptr && root()->size() == root()->sizeHint()) {
        releaseClientSize();
    }
}

void WindowView::releaseClientSize() {
    if (!std::exchange(holding_, false)) {
        return;
    }
    if (client_ && !frame_) {
        client_->setMinimumSize(units_.toPixelsX(props_.minWidth),
                                units_.toPixelsY(props_.minHeight));
        client_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void WindowView::fitToClient() {
    if (container_) {
        container_->adjustSize();
    }
    if (subWindow_) {
        subWindow_->adjustSize();
    }
}

void WindowView::applyStatus() {
    QStatusBar* bar = statusBar_;
    if (bar == nullptr && !props_.status.empty()) {
        if (frame_) {
            bar = frame_->statusBar();
        } else if (layout_ != nullptr) {
            bar = new QStatusBar(container_);
            bar->setSizeGripEnabled(props_.resizable);
            layout_->addWidget(bar);
            refit_ = true;
        }
        statusBar_ = bar;
    }
    if (bar == nullptr) {
        return;
    }
    while (statusZones_.size() > props_.status.size()) {
        delete statusZones_.back().data();
        statusZones_.pop_back();
    }
    while (statusZones_.size() < props_.status.size()) {
        auto* zone = new QLabel(bar);
        zone->setFrameShape(QFrame::Panel);
        zone->setFrameShadow(QFrame::Sunken);
        statusZones_.push_back(zone);
        const auto& spec = props_.status[statusZones_.size() - 1];
        if (spec.width > 0) {
            zone->setFixedWidth(units_.toPixelsX(spec.width));
            bar->addWidget(zone);
        } else {
            bar->addWidget(zone, 1);
        }
    }
    for (std::size_t i = 0; i < statusZones_.size(); ++i) {
        if (auto* zone = qobject_cast<QLabel*>(statusZones_[i].data())) {
            zone->setText(toQt(props_.status[i].text));
        }
    }
}

void WindowView::applyWallpaper() {
    const QPixmap picture = loadPicture(props_.wallpaper);
    if (mdiArea_) {
        mdiArea_->setBackground(picture.isNull() ? QBrush(QColor(128, 128, 128)) : QBrush(picture));
    } else if (client_ && !picture.isNull()) {
        QPalette palette = client_->palette();
        palette.setBrush(QPalette::Window, QBrush(picture));
        client_->setPalette(palette);
        client_->setAutoFillBackground(true);
    }
}

void WindowView::applyTimer() {
    if (props_.timer <= 0) {
        if (timer_) {
            timer_->stop();
        }
        return;
    }
    if (!timer_) {
        timer_ = new QTimer(root());
        QObject::connect(timer_, &QTimer::timeout, this, [this] {
            if (!closing_) {
                post(EventKind::Timer, 0);
            }
        });
    }
    timer_->start(props_.timer * 10);
}

// --- Controls -------------------------------------------------------------------------

void WindowView::addControl(const rt::ui::ControlState& state) {
    auto view = makeControlView(*this, state);
    ControlView& added = *view;
    controls_[state.id] = std::move(view);
    added.update(state);
    placeControl(added);
}

void WindowView::changeControls(std::vector<rt::ui::ControlState> controls) {
    for (auto& state : controls) {
        const auto found = controls_.find(state.id);
        if (found == controls_.end()) {
            addControl(state);
            continue;
        }
        ControlView& view = *found->second;
        const bool moved = view.state().rect != state.rect || view.state().font != state.font ||
                           (widensToCaption(state) && view.state().text != state.text);
        view.update(state);
        if (moved) {
            placeControl(view);
        }
    }
    refreshShown();
    if (std::exchange(refit_, false)) {
        fitToClient(); // a bar came with the new controls
    }
}

void WindowView::removeControls(const std::vector<int>& ids) {
    for (const int id : ids) {
        controls_.erase(id);
        if (focus_ == id) {
            focus_ = 0;
        }
    }
    refreshShown();
}

ControlView* WindowView::control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second.get();
}

std::vector<ControlView*> WindowView::controlsInOrder() const {
    std::vector<ControlView*> views;
    views.reserve(controls_.size());
    for (const auto& [id, view] : controls_) {
        views.push_back(view.get());
    }
    std::sort(views.begin(), views.end(), [](const ControlView* a, const ControlView* b) {
        return a->state().sequence < b->state().sequence;
    });
    return views;
}

rt::ui::ControlTree WindowView::tree() const {
    std::vector<const rt::ui::ControlState*> ordered;
    for (const ControlView* view : controlsInOrder()) {
        ordered.push_back(&view->state());
    }
    return rt::ui::ControlTree(std::move(ordered));
}

void WindowView::placeControl(ControlView& view) {
    QWidget* widget = view.widget();
    if (widget == nullptr || onBars(view.state())) {
        return;
    }
    const rt::ui::Rect rect = view.state().rect;
    QRect geometry = units_.toPixels(rect);
    const QSize hint = widget->sizeHint();
    if (geometry.width() <= 0) {
        geometry.setWidth(std::max(hint.width(), units_.toPixelsX(8)));
    }
    if (geometry.height() <= 0) {
        geometry.setHeight(std::max(hint.height(), units_.toPixelsY(8)));
    }
    if (rect.x == 0 && rect.y == 0 && rect.width == 0 && rect.height == 0) {
        // Declared without a position: below the controls placed before it.
        int bottom = 0;
        for (const ControlView* other : controlsInOrder()) {
            if (other == &view) {
                break;
            }
            if (QWidget* placed = other->widget();
                placed != nullptr && !onBars(other->state()) && placed->parentWidget() == client_) {
                bottom = std::max(bottom, placed->geometry().bottom() + 1);
            }
        }
        geometry.moveTopLeft(QPoint(units_.toPixelsX(4), bottom + units_.toPixelsY(2)));
    }
    // The sizes are designed for one font: a caption that this font draws wider than the
    // design allows widens its control to the right, so that it shows whole.
    if (widensToCaption(view.state())) {
        geometry.setWidth(std::max(geometry.width(), captionWidth(*widget)));
    }
    widget->setGeometry(geometry);
    view.placed();
}

void WindowView::placeAll() {
    for (ControlView* view : controlsInOrder()) {
        placeControl(*view);
    }
}

void WindowView::refreshShown() {
    const auto controls = tree();
    for (ControlView* view : controlsInOrder()) {
        view->setShown(controls.visible(view->state()), controls.enabled(view->state()));
        view->relate(controls);
    }
}

// --- Events from Qt -------------------------------------------------------------------

bool WindowView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == root()) {
        if (closing_) {
            return false;
        }
        event->ignore();
        askClose();
        return true;
    }
    if (event->type() == QEvent::Move && watched == root()) {
        moved();
    }
    // Maximized (by the window manager), the window's controls take the whole window: the
    // size the program gave the area is no longer held.
    if (event->type() == QEvent::WindowStateChange && watched == root() &&
        (root()->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0) {
        releaseClientSize();
    }
    if (event->type() == QEvent::Resize) {
        if (holding_ && watched == root() && root()->size() == root()->sizeHint()) {
            releaseClientSize();
        }
        if (watched == client_ && !frame_) {
            clientResized();
        } else if (watched == frame_ && !closing_) {
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            const rt::ui::Rect now{props_.rect.x, props_.rect.y, units_.toUnitsX(size.width()),
                                   units_.toUnitsY(size.height())};
            if (now != props_.rect && frame_->isVisible()) {
                props_.rect = now;
                rt::ui::Event sized = eventFor(EventKind::Sized, 0);
                sized.rect = now;
                post(std::move(sized));
            }
        }
    }
    return false;
}

void WindowView::clientResized() {
    if (closing_ || !client_) {
        return;
    }
    const QSize size = client_->size();
    if (size == appliedClientSize_) {
        return;
    }
    appliedClientSize_ = size;
    const rt::ui::Rect now{props_.rect.x, props_.rect.y, units_.toUnitsX(size.width()),
                           units_.toUnitsY(size.height())};
    if (now == props_.rect) {
        return;
    }
    props_.rect = now;
    rt::ui::Event sized = eventFor(EventKind::Sized, 0);
    sized.rect = now;
    post(std::move(sized));
}

void WindowView::resizeByUser(rt::ui::Rect rect) {
    // The size is reported as given; the widgets follow without reporting it again. A new
    // position moves the window, and the move is reported as a move of the user's is.
    props_.rect.width = rect.width;
    props_.rect.height = rect.height;
    rt::ui::Event sized = eventFor(EventKind::Sized, 0);
    sized.rect = props_.rect;
    post(std::move(sized));
    if (QWidget* top = root(); top != nullptr && top->pos() != placeOf(rect)) {
        top->move(placeOf(rect));
    }
    const QSize size(units_.toPixelsX(rect.width), units_.toPixelsY(rect.height));
    if (frame_) {
        frame_->resize(size);
        return;
    }
    auto* client = static_cast<ClientArea*>(client_.data());
    if (client == nullptr) {
        return;
    }
    appliedClientSize_ = size;
    client->design = size;
    client->updateGeometry();
    holdClientSize(size);
}

} // namespace rt::qt
