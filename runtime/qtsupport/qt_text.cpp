/*
 * Converts between the program's Windows-1250 byte strings and QString by way of UTF-8, using the
 * runtime's code-page conversion on one side and Qt's UTF-8 codec on the other.
 */
#include "runtime/qtsupport/qt_text.h"

#include "runtime/core/cp1250.h"

namespace rt::qtsupport {

QString toQString(std::string_view cp1250) {
    const std::string utf8 = cp1250ToUtf8(cp1250);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return utf8ToCp1250(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

} // namespace rt::qtsupport
