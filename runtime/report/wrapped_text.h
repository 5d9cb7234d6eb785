#pragma once

// A string broken into the lines of its box: at the blanks between words, and inside a word
// that is wider than the box by itself.

#include <QFont>
#include <QString>
#include <vector>

namespace rt::report {

// The lines of `text` at `font` in a box `width` dots wide (at least one line), without the
// blanks at which they break; the lines past `most` are left out and the last line kept ends
// with "…".
std::vector<QString> wrappedLines(const QString& text, const QFont& font, double width,
                                  std::size_t most);

} // namespace rt::report
