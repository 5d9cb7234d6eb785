// The donor register as a program of the process: registered under "vomar", so that the
// executable and the scenario runner start it the same way. Every file it creates is its
// owner's only (runtime/core/private_files.h).
#include "runtime/core/private_files.h"
#include "runtime/ui/program_registry.h"
#include "shell/program_entry.h"

namespace {
const rt::ui::ProgramRegistration registration("vomar", [] {
    rt::keepNewFilesPrivate();
    VOMAR_ENTRY();
});
} // namespace
