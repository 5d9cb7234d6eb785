#pragma once

// What the archiving window tells about the backups of the server: the file "last-backup"
// that scripts/backup writes into its backup folder after every run, lines of key=value:
//
//   attempt_at=YYYY-MM-DD HH:MM:SS   when the last backup was tried
//   attempt_result=good|failed
//   attempt_reason=disk-full|server-gone|no-rights|other   (a failed one)
//   attempt_detail=the tool's own words on a failed one
//   good_at=YYYY-MM-DD HH:MM:SS      when the last good backup was made (empty: none yet)
//   good_folder=its folder
//
// The backup folder is the program setting BackupFolder (vomar.ini; a relative folder is taken
// in the working folder); without it the program does not know where the backups are.

#include <string>
#include <vector>

namespace shell {

// The backup folder as the settings give it; empty when none is set.
std::string backupFolderSetting();

// The lines (cp1250) the archiving window shows about the backups kept in the folder that the
// setting `folder` names (as written there, which the lines show): when the last good backup
// was made, and when the last try failed since, why. One line that says what is not known when
// the folder is not set, holds no record, or the record cannot be read.
std::vector<std::string> backupStatusLines(const std::string& folder);

} // namespace shell
