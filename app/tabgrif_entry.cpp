// The schema tool as a program of the process: registered under "tabgrif", so that the
// executable and the scenario runner start it the same way.
#include "generator/generator_frame.h"
#include "runtime/ui/program_registry.h"

namespace {
const rt::ui::ProgramRegistration registration("tabgrif", generator::ProgramBody);
} // namespace
