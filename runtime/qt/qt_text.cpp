/*
 * Converts texts between the model's Windows-1250 bytes and QString by way of UTF-8, with helpers
 * that also drop accelerators, turn message bars into lines, and swap the model's CRLF line ends
 * for Qt's LF and back.
 */
#include "runtime/qt/qt_text.h"

#include "runtime/core/cp1250.h"
#include "runtime/ui/text_match.h"

namespace rt::qt {

QString toQt(std::string_view cp1250) {
    const std::string utf8 = rt::cp1250ToUtf8(cp1250);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQt(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return rt::utf8ToCp1250(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString plainText(std::string_view cp1250) {
    return toQt(rt::ui::withoutAccelerator(cp1250));
}

QString messageText(std::string_view cp1250) {
    return toQt(rt::ui::messageLines(cp1250));
}

QString toQtLines(std::string_view cp1250) {
    QString text = toQt(cp1250);
    // Only CRLF pairs change; a lone CR stays in the Qt text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::string fromQtLines(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return fromQt(lines);
}

} // namespace rt::qt
