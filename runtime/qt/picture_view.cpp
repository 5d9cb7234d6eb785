/*
 * Shows an image control's picture inside a scroll area whose widget is a label holding the scaled
 * pixmap, while the area itself reports left clicks. applyTo reloads the picture only when the
 * image name changes, then sets the viewport's background and the scroll-bar policies. After that,
 * showPicture scales the picture to the size given by the width and height properties, turned from
 * window units into pixels, or else to the area's current size. placed() repeats the scaling once
 * the control has its geometry. A left click becomes an AlertKey event only when the control
 * alerts the left mouse button.
 */
#include "runtime/qt/picture_view.h"

#include "runtime/core/text.h"
#include "runtime/qt/qt_images.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/picture_store.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollArea>
#include <functional>

namespace rt::qt {

namespace {

using rt::ui::EventKind;
namespace key = rt::ui::key;

// A scroll area that reports left clicks on its viewport (and on the picture in it).
class ClickableArea final : public QScrollArea {
public:
    explicit ClickableArea(QWidget* parent) : QScrollArea(parent) {}
    std::function<void()> onLeftClick;

protected:
    // Only a left click with a handler set is consumed. Other buttons go on to the scroll area's
    // own handling.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && onLeftClick) {
            onLeftClick();
            event->accept();
            return;
        }
        QScrollArea::mousePressEvent(event);
    }
};

// An absent property reads as 0, so an absent flag is off and an absent size means no size of its
// own.
int numberProperty(const ControlState& state, std::string_view name) {
    const auto found = state.properties.find(name);
    return found == state.properties.end() ? 0 : static_cast<int>(rt::valInteger(found->second));
}

bool flagProperty(const ControlState& state, std::string_view name) {
    return numberProperty(state, name) != 0;
}

class PictureView final : public WidgetView<ClickableArea> {
public:
    PictureView(WindowView& window, const ControlState& state)
        : WidgetView(window, state, new ClickableArea(window.client())) {
        ClickableArea& area = *w();
        area.setFrameShape(QFrame::NoFrame);
        // Not resizable: the label keeps the size that showPicture gives it, so a picture larger
        // than the viewport can be scrolled.
        area.setWidgetResizable(false);
        area.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label_ = new QLabel;
        // The label lets mouse events through, so a click on the picture reaches the area as a
        // click on its viewport.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        area.setWidget(label_);
        area.onLeftClick = [this] { leftClick(); };
    }

    void placed() override { showPicture(); }

protected:
    void applyTo(ClickableArea& area, const ControlState& old, bool first) override {
        // Loading only on the first apply or on a changed image keeps the loaded pixmap across
        // other property changes.
        if (first || old.image != state_.image) {
            picture_ = loadPicture(state_.image);
        }
        QPalette palette = area.viewport()->palette();
        // With no background of its own, the viewport takes the area's window colour. Autofill
        // makes that colour show around a picture smaller than the viewport.
        palette.setColor(QPalette::Window,
                         state_.background.isNone()
                             ? area.palette().color(QPalette::Window)
                             : QColor(state_.background.red(), state_.background.green(),
                                      state_.background.blue()));
        area.viewport()->setPalette(palette);
        area.viewport()->setAutoFillBackground(true);
        area.setHorizontalScrollBarPolicy(flagProperty(state_, rt::ui::picturePropertyHScroll)
                                              ? Qt::ScrollBarAsNeeded
                                              : Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(flagProperty(state_, rt::ui::picturePropertyVScroll)
                                            ? Qt::ScrollBarAsNeeded
                                            : Qt::ScrollBarAlwaysOff);
        showPicture();
    }

private:
    void showPicture() {
        ClickableArea* area = w();
        if (area == nullptr || label_ == nullptr) {
            return;
        }
        if (picture_.isNull()) {
            label_->clear();
            label_->resize(0, 0);
            return;
        }
        const int width = numberProperty(state_, rt::ui::picturePropertyWidth);
        const int height = numberProperty(state_, rt::ui::picturePropertyHeight);
        // Both width and height must be positive to count. For example, width 100 with height 0
        // falls back to the area's size, stretching the picture to the control.
        const QSize size = width > 0 && height > 0 ? QSize(window().units().toPixelsX(width),
                                                           window().units().toPixelsY(height))
                                                   : area->size();
        // While the area has no size, the label is left as it was; placed() runs this again.
        if (size.isEmpty()) {
            return;
        }
        // The aspect ratio is ignored, so the picture fills the size exactly.
        label_->setPixmap(picture_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        label_->resize(size);
    }

    void leftClick() {
        // The left click was already consumed by the area, so without the alert it simply does
        // nothing.
        if (!state_.alertedKeys.contains(key::mouseLeft)) {
            return;
        }
        rt::ui::Event alert = window().eventFor(EventKind::AlertKey, id());
        alert.key = key::mouseLeft;
        window().post(std::move(alert));
    }

    QLabel* label_ = nullptr; // owned by the scroll area
    QPixmap picture_;
};

} // namespace

ControlViewPtr makePictureView(WindowView& window, const ControlState& state) {
    return std::make_unique<PictureView>(window, state);
}

bool wantsPictureView(const ControlState& state) {
    // Also every image that takes clicks: the plain image view does not report them.
    return rt::ui::isStoredPictureName(state.image) ||
           state.properties.contains(rt::ui::picturePropertyWidth) ||
           state.alertedKeys.contains(key::mouseLeft);
}

} // namespace rt::qt
