#include "runtime/qt/button_style.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionButton>

namespace rt::qt {

namespace {

// The focus as the style shows it: in a window whose focus the keyboard moved.
bool showsFocus(const QStyleOption& option) {
    return option.state.testFlag(QStyle::State_HasFocus) &&
           option.state.testFlag(QStyle::State_KeyboardFocusChange);
}

class ButtonStyle final : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != PE_PanelButtonCommand || button == nullptr ||
            !button->features.testFlag(QStyleOptionButton::DefaultButton) ||
            !button->state.testFlag(State_Enabled) || showsFocus(*button)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // Without the focus: an ordinary button inside a dark outline.
        QStyleOptionButton plain(*button);
        plain.features &= ~QStyleOptionButton::DefaultButton;
        QProxyStyle::drawPrimitive(element, &plain, painter, widget);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(button->palette.color(QPalette::WindowText), 1.0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(button->rect).adjusted(0.5, 1.5, -1.5, -0.5), 2.0, 2.0);
        painter->restore();
    }
};

} // namespace

void useProgramButtonStyle() {
    QApplication::setStyle(new ButtonStyle); // the application owns the style it is given
}

} // namespace rt::qt
