#pragma once

// Opening a saved file in the desktop's office suite.

#include <filesystem>
#include <functional>

namespace rt::automation {

// How a server shows a file it saved. Tests put a recorder in its place.
using DocumentOpener = std::function<void(const std::filesystem::path&)>;

// Starts the office suite of the desktop on the file, without waiting for it: LibreOffice
// when `libreoffice` or `soffice` is on the search path, else the desktop's own opener
// `xdg-open`; does nothing when none of them is there. The environment's
// VOMAR_OFFICE_PROGRAM names another program (a name on the search path or a path), and set
// empty it means none. The program is started with an argument list, never through a shell,
// and inherits no descriptor of this process (rt::startDetached).
void openInOfficeSuite(const std::filesystem::path& file);

// A folder of this process for copies of what an application shows but has not saved: made
// on first use in the temporary folder ($TMPDIR) under a name nobody can foresee, readable
// by this user only, and removed with its copies when the program ends. Throws
// AutomationError when it cannot be made.
std::filesystem::path presentationFolder();

// The office program that openInOfficeSuite starts, or an empty path when there is none.
std::filesystem::path findOfficeLauncher();

} // namespace rt::automation
