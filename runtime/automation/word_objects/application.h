#pragma once

// The application object of our word processor: the root of its automation objects
// (documents, the selection, ranges, fonts, paragraph formats, search, page set-up, windows
// and panes).

#include "runtime/automation/dispatch.h"

#include <memory>

namespace rt::automation {

struct WordState;

DispatchPtr makeWordApplication(std::shared_ptr<WordState> state);

} // namespace rt::automation
