// Starting a program that lives on by itself (an office program showing a copy, a help
// viewer): nobody waits for it, and it inherits nothing of this process but its environment.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rt {

// Starts the program with the arguments (an argument list, never a shell) in the folder (the
// current one when empty), in a session of its own and reaped by init. Its standard input,
// output and error read from and write to /dev/null, and every other descriptor of this
// process is closed in it: the database connections' sockets, files and pipes stay this
// process's own, so they end when it ends and never while the started program runs. Its signal
// mask is empty and its signals have their default actions. False when the program could not
// be started (it is not an executable file, or no process could be made).
bool startDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder = {});

} // namespace rt
