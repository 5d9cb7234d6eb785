#pragma once

// Saving what an office application holds over a file of the program's choice: an earlier
// file of that name is removed first, the save is checked (the application's errors and the
// file itself), and what went wrong is said in words a person reads. A window says "saved"
// only when this answers that nothing went wrong.

#include "services/office/msoffice_class.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vomar::office {

// Why `file` cannot be written, found by trying to write a file beside it: its disk is
// read-only or full, the folder is missing or not writable, a folder stands under its name.
// `reported` (what the application said) when none of these is found. Windows-1250.
std::string fileWriteProblem(const std::filesystem::path& file, std::string_view reported);

// Saves what `office` holds as `file` through `save` (the object's SAVE of that file), after
// removing an earlier file of that name. Empty when the file now holds what was saved; else
// why not (Windows-1250): the earlier file cannot be replaced, or the save failed.
std::string saveReplacing(const MSOFFICECLASS& office, const std::filesystem::path& file,
                          const std::function<void()>& save);

} // namespace vomar::office
