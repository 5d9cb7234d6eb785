#pragma once

// Windows-1250 texts (as the program holds them) to QString and back, where text meets Qt.

#include <QString>
#include <string>
#include <string_view>

namespace rt::qtsupport {

QString toQString(std::string_view cp1250);

// A character without a Windows-1250 code becomes '?'.
std::string fromQString(const QString& text);

} // namespace rt::qtsupport
