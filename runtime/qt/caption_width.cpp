/*
 * Measures how wide a control's caption needs to be in the control's current font and style, so
 * that it shows whole. Only labels, push buttons, check boxes and radios count, and only when
 * their caption is a single line; every other case gives 0. Labels, check boxes and radios use
 * their own size hint, while push buttons are summed by hand from the drawn text, any icon, and
 * the style's margins and frame.
 */
#include "runtime/qt/caption_width.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace rt::qt {

namespace {

// The text as it is drawn: "&&" is one ampersand, a single "&" marks the key and is not shown.
QString drawnText(const QString& text) {
    QString drawn;
    drawn.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A trailing lone '&' is kept, because nothing follows it. For example, "Save && &Close"
        // becomes "Save & Close".
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        drawn += text[i];
    }
    return drawn;
}

int buttonWidth(const QPushButton& button) {
    const QStyle* style = button.style();
    QStyleOptionButton option;
    option.initFrom(&button);
    int width = button.fontMetrics().horizontalAdvance(drawnText(button.text()));
    if (!button.icon().isNull()) {
        // The icon's width plus a 4-pixel gap between the icon and the text.
        width += button.iconSize().width() + 4;
    }
    width += 2 * style->pixelMetric(QStyle::PM_ButtonMargin, &option, &button) +
             2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
    return width;
}

} // namespace

int captionWidth(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        // Empty, word-wrapped or multi-line labels are not one-line captions, so their size hint
        // would not be the width of a single line.
        if (label->text().isEmpty() || label->wordWrap() || label->text().contains(u'\n')) {
            return 0;
        }
        return label->sizeHint().width();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
        return button->text().isEmpty() ? 0 : buttonWidth(*button);
    }
    if (qobject_cast<const QCheckBox*>(&widget) != nullptr ||
        qobject_cast<const QRadioButton*>(&widget) != nullptr) {
        const auto& box = static_cast<const QAbstractButton&>(widget);
        return box.text().isEmpty() ? 0 : box.sizeHint().width();
    }
    return 0;
}

} // namespace rt::qt
