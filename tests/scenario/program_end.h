#pragma once

// What the runner knows of the end of the program that it plays inside its own process. The
// program ends (its first procedure returns, it calls for its end, or a fatal message ends
// it) without leaving the process: the ending thread records the end and waits, idle, for
// ever, so the runner can check the end and report what came after it. The record lives as
// long as the process, since the program's threads outlive any runner.

#include <optional>
#include <string>

namespace scenario {

// Sets the program's end handler and its fatal message handler (which shows the message as a
// message box and records it) for the rest of the process.
void watchProgramEnd();

// Whether the program has ended.
bool programEnded();

// "the program has ended", with the fatal message that ended it (UTF-8), if any.
std::string programEndText();

} // namespace scenario
