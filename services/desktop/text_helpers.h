#pragma once

// Small text services that the windows of every subsystem call.

#include <string>
#include <string_view>

// CL: the text without leading and trailing blanks.
std::string CL(std::string_view text);

// QX_EXPLODE: splits `text` at a one-character delimiter (used without its trailing blanks)
// into the shared parts array GLO_EXPLODE (services/datamodel/datamodel_files.h), which it first
// blanks. GLO_EXPLODE[0] is the part before the first delimiter, blank when there is none; the
// following elements take the following parts, the last one without trailing blanks. The rest
// after the first delimiter is held in 1024 characters; each part keeps at most 222
// characters; a text of more than 22 parts keeps its first 22.
//
//   QX_EXPLODE("12.3.2020", ".")  ->  "12", "3", "2020", blanks...
//   QX_EXPLODE("Zagreb", ".")     ->  blank, "Zagreb", blanks...
void QX_EXPLODE(std::string_view text, std::string_view delimiter);
