#include "runtime/core/private_files.h"

#include <sys/stat.h>

namespace rt {

mode_t keepNewFilesPrivate() {
    const mode_t before = ::umask(S_IRWXG | S_IRWXO);
    ::umask(before | S_IRWXG | S_IRWXO);
    return before;
}

} // namespace rt
