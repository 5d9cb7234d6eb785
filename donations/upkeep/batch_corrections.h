#pragma once

// The window "Dodatne korekcije" (DODATNEKOREKCIJE): nine batch corrections over the whole
// register (donations/upkeep/batch_corrections_jobs.h), reached only through the administrator's
// gate, which starts it on a thread of its own. Each job asks first ("---DA---" runs it,
// "---NE---" closes the window at once), shows its progress on the bar and ends with its
// result message. Answers 2 in GLOBALRESPONSE when it closes.

void DODATNEKOREKCIJE();
