#pragma once

// Texts at the boundary between the model (Windows-1250 bytes) and Qt (Unicode). This is the
// only place where the backend converts them.

#include <QString>
#include <string>
#include <string_view>

namespace rt::qt {

QString toQt(std::string_view cp1250);
std::string fromQt(const QString& text);

// A text as a label shows it without an accelerator ("&&" shows one "&").
QString plainText(std::string_view cp1250);

// A message's text with "|" as the line break.
QString messageText(std::string_view cp1250);

// Lines of a multi-line text: the model keeps "\r\n", Qt "\n".
QString toQtLines(std::string_view cp1250);
std::string fromQtLines(const QString& text);

} // namespace rt::qt
