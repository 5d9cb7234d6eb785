#pragma once

// The small window "Initializing Database" that both programs show while they start: opened,
// shown once and closed again.

namespace services {

void showInitializingDatabase();

} // namespace services
