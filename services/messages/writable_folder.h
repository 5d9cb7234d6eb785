#pragma once

// A folder that the program must write into: the working folder at start, the folder of a
// local file that cannot be created. When it cannot be written (no permission, a read-only
// disk, a full disk), the message names the folder, says why in plain words and what to do,
// and the program ends: every job of the program keeps files there.

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

namespace services {

// Why nothing can be written into `folder` (the system's error number), found by writing a
// small file of its own there, syncing and removing it; no value when the folder takes it.
std::optional<int> folderWriteError(const std::filesystem::path& folder);

// The message for a folder that cannot be written, in cp1250: the folder, the reason and what
// to do about it.
std::string unwritableFolderText(const std::filesystem::path& folder, int error);

// Ends the program with that message when `folder` cannot be written; returns otherwise.
void endUnlessFolderWritable(const std::filesystem::path& folder);

} // namespace services
