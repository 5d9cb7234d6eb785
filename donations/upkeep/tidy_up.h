#pragma once

// The window "Sređivanje i spajanje podataka" (KOREKCIJE): nine one-button tidy-up jobs over
// the whole register (donations/upkeep/tidy_up_jobs.h). The main frame starts it on a thread of its
// own. A job runs when its button is pressed (one that deletes rows after a confirmation),
// shows its count and the current donor and organisation while it runs, and ends with its
// result message. Answers 2 in GLOBALRESPONSE when it closes.

void KOREKCIJE();
