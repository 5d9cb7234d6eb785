/*
 * Breaks a string into display lines with Qt's text layout, keeping at most `most` lines and
 * cutting the last one short when text is left over.
 */
#include "runtime/report/wrapped_text.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

namespace rt::report {

std::vector<QString> wrappedLines(const QString& text, const QFont& font, double width,
                                  std::size_t most) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<QString> lines;
    bool left = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // A most of 0 counts as 1. The check runs after one more line was created, so reaching the
        // limit here means text is left over.
        if (lines.size() == std::max<std::size_t>(most, 1)) {
            left = true;
            break;
        }
        lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    // Empty text yields no lines, so one empty line is added to keep at least one.
    if (lines.empty()) {
        lines.emplace_back();
    }
    if (left) {
        // The rest of the text is not shown: the last line says so.
        const QFontMetricsF metrics(font);
        QString& last = lines.back();
        // An ellipsis is appended and the line is elided to the width, so the marked line still
        // fits the box.
        last = metrics.elidedText(last + QChar(0x2026), Qt::ElideRight, width);
    }
    return lines;
}

} // namespace rt::report
