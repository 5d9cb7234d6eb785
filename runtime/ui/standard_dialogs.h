#pragma once

// The standard dialogs: file open (and save, and folder), font, colour and printer. Each is
// a request to the backend; the calling thread waits idle for the user's answer.

#include "runtime/ui/requests.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::ui {

// Filters written as pairs "description|patterns|description|patterns", the patterns
// separated by ";" ("Excel datoteke|*.xls;*.xlsx|CSV|*.csv").
std::vector<FileFilter> parseFileFilters(std::string_view filters);

// Whether a file name (without its folder) matches one of the ";"-separated patterns ("*"
// any run of characters, "?" one character), without regard to case.
bool matchesFileFilter(std::string_view fileName, std::string_view patterns);

// The chosen file (or folder), or no value when the user cancelled.
std::optional<std::string> fileDialog(std::string_view caption, std::string_view filters,
                                      FileDialogMode mode = FileDialogMode::Open,
                                      std::string_view initial = {});

// Lets the user change the font; false (font unchanged) when cancelled.
bool fontDialog(std::string_view caption, FontSpec& font);

// Lets the user change the colour; false (colour unchanged) when cancelled.
bool colorDialog(std::string_view caption, Color& color);

// Lets the user choose a printer; false (printer unchanged) when cancelled.
bool printerDialog(std::string_view caption, std::string& printer);

} // namespace rt::ui
