/*
 * Checks that a folder takes a file by creating one there with mkstemp, writing a page of zeros,
 * syncing, closing and removing it, and returns the first errno that stops this.
 * unwritableFolderText turns that number into a cp1250 message of '|'-separated parts: the folder,
 * a plain reason, and advice chosen by the number, or the system's own text for numbers it does
 * not list. endUnlessFolderWritable joins the two: when the probe fails it shows the message with
 * a stop icon and halts the program.
 */
#include "services/messages/writable_folder.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/halt.h"
#include "runtime/ui/message_box.h"

#include <array>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace services {

std::optional<int> folderWriteError(const std::filesystem::path& folder) {
    // mkstemp fills in the six X in place, so it gets the string's own writable buffer; the
    // resulting name is unique in the folder.
    std::string name = (folder / ".vomar-proba-pisanja-XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        // Nothing was created, so there is nothing to remove; e.g. a missing folder gives ENOENT
        // and a folder without permission gives EACCES.
        return errno;
    }
    // A page of data, so that a full disk says so now rather than in the middle of a job.
    const std::array<char, 4096> page{};
    int error = 0;
    // A write of fewer than 4096 bytes fails the probe; when errno is 0 this counts as ENOSPC, a
    // full disk.
    if (::write(fd, page.data(), page.size()) != static_cast<ssize_t>(page.size())) {
        error = errno != 0 ? errno : ENOSPC;
    } else if (::fsync(fd) != 0) {
        // fsync forces the page onto the disk, so an error that only appears on flushing is caught
        // here.
        error = errno;
    }
    // A close error counts only when nothing failed before it, so the first error is the one
    // reported.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    ::unlink(name.c_str());
    // By this point the probe file has been unlinked whatever the outcome, so a failed probe
    // leaves no file behind.
    return error == 0 ? std::nullopt : std::optional<int>(error);
}

std::string unwritableFolderText(const std::filesystem::path& folder, int error) {
    const char* why = nullptr;
    const char* what = nullptr;
    // EACCES and EPERM share one text, as do ENOSPC and EDQUOT; e.g. EROFS gives the read-only
    // disk reason.
    switch (error) {
    case EACCES:
    case EPERM:
        why = "nemate dopuštenje za pisanje u nju";
        what = "Pokrenite program u mapi u koju smijete pisati (svojoj radnoj mapi) ili zamolite "
               "administratora da vam dopusti pisanje u ovu.";
        break;
    case EROFS:
        why = "nalazi se na disku koji je samo za čitanje";
        what = "Pokrenite program u mapi na disku u koji se može pisati, ili disk spojite za "
               "pisanje.";
        break;
    case ENOSPC:
    case EDQUOT:
        why = "disk je pun";
        what = "Oslobodite prostor na disku (obrišite ili premjestite nepotrebne datoteke), pa "
               "ponovno pokrenite program.";
        break;
    case ENOENT:
        why = "ne postoji";
        what = "Pokrenite program u postojećoj mapi u koju smijete pisati.";
        break;
    default:
        // An unlisted number has no reason of its own here; the text from strerror is used below
        // instead.
        why = nullptr;
        what = "Pokrenite program u mapi u koju se može pisati.";
        break;
    }
    const std::string reason =
        why != nullptr ? rt::utf8ToCp1250(why) : rt::utf8ToCp1250(std::strerror(error));
    // E.g. ENOSPC gives the opening sentence, the folder, "(disk je pun, " with the number and
    // ")", why the folder is needed, then the advice to free space; each '|' starts a new part.
    return rt::utf8ToCp1250("Program ne može pisati u mapu|") + rt::utf8ToCp1250(folder.string()) +
           "|(" + reason + ", " + std::to_string(error) + ")." +
           rt::utf8ToCp1250("|U toj mapi program drži svoje datoteke (izbornik, izglede "
                            "ispisa, podatke uvoza), pa bez nje ne može raditi.|") +
           rt::utf8ToCp1250(what);
}

// Shown as a stop message titled "Radna mapa", followed by rt::halt; a writable folder returns
// with nothing shown.
void endUnlessFolderWritable(const std::filesystem::path& folder) {
    if (const auto error = folderWriteError(folder)) {
        rt::ui::message(unwritableFolderText(folder, *error), rt::utf8ToCp1250("Radna mapa"),
                        rt::ui::Icon::Stop);
        rt::halt();
    }
}

} // namespace services
