#pragma once

// How long a test waits for the program before it calls the program stuck. A wait ends as
// soon as what it waits for has come, so the bound costs nothing when all is well; it is long
// because on a loaded machine (the whole suite in parallel beside a build) a step that takes
// a fraction of a second alone, such as hashing passwords, can take many seconds.

#include <chrono>

namespace testsupport {

inline constexpr std::chrono::seconds patience{120};

} // namespace testsupport
