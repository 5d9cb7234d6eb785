// The schema tool as a program of the process: registered under "tabgrif", so that the
// executable and the scenario runner start it the same way. Every file it creates (the
// dump, the declaration sources, the exported workbook) is its owner's only.
#include "generator/generator_frame.h"
#include "runtime/core/private_files.h"
#include "runtime/ui/program_registry.h"

namespace {
const rt::ui::ProgramRegistration registration("tabgrif", [] {
    rt::keepNewFilesPrivate();
    generator::ProgramBody();
});
} // namespace
