#pragma once

// Putting a request to the backend and waiting, idle, for the user's answer.

#include "runtime/ui/requests.h"

namespace rt::ui {

// Shows the calling thread's newest window as it stands now, opens the request and waits
// for its answer.
Answer ask(RequestSpec spec);

} // namespace rt::ui
