#pragma once

// Ending the program at once, from any thread.

#include <functional>
#include <string>

namespace rt {

// Sets what shows halt()'s final message (the UI shows a message box and returns when the
// user has read it). An empty handler restores the default, which writes the message and a
// line end to stderr.
void setHaltMessageHandler(std::function<void(const std::string&)> handler);

// Sets what ends the program instead of leaving the process (a test tool that plays the
// program inside its own process records the end and parks the ending thread); the handler
// must not return. An empty handler restores the default.
void setProgramEndHandler(std::function<void()> handler);

// Ends the program with exit code 0 (through the program end handler when one is set). Waits for
// the runtime lock (so no other procedure thread is inside its code), joins the procedure
// threads that have ended (joinEndedThreads), flushes the C and C++ standard streams and leaves
// the process with std::_Exit: no destructors of globals run, and a thread that still waits for
// an event simply ends with the process (a frame that closes asks its windows first and waits
// for their threads to end, so nothing is left then). Tables
// are left as an ended process leaves them: the database server rolls back what was not committed.
[[noreturn]] void endProgram();

// Shows `message` through the halt message handler (nothing when it is empty), then ends the
// program as endProgram() does.
[[noreturn]] void halt(const std::string& message = {});

} // namespace rt
