#pragma once

// Saving what an office application holds over a file of the program's choice. The new file
// is written under a name of its own in the same folder, checked (the application's errors,
// the file itself, on the disk), and only then renamed over the earlier file of that name, so
// that a save that fails leaves the earlier file as it was. What went wrong is said in words a
// person reads. A window says "saved" only when this answers that nothing went wrong.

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

// What saving takes of the object that holds the document. Names are given as command texts
// take them (Windows-1250).
struct SaveSteps {
    std::function<void(const std::string&)> saveAs; // the active document, as the file named
    std::function<void()> closeUnsaved;             // the active document
    std::function<void(const std::string&)> open;   // the file named
};

// Saves what `office` holds as `file`: under a new name beside it first (steps.saveAs), then
// checked and renamed over an earlier file of that name; the document is then open from
// `file` (closed under the new name and opened again). The application's own error boxes
// stay shut meanwhile: the answer says why. Empty when `file` now holds what was saved; else
// why not (Windows-1250), saying that an earlier file stays as it was, and the document is
// still open for the caller to close.
std::string saveReplacing(MSOFFICECLASS& office, const std::filesystem::path& file,
                          const SaveSteps& steps);

} // namespace vomar::office
