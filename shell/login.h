#pragma once

// The login window "Ulaz u program", run by the main frame on its thread right after the
// frame opens. An empty users table first gets the default user. A successful login puts the
// user's display name into GLO_KORISNIKLOZINKA, starts the donor cards and runs the seeds
// (holidays of the current year, award categories, counties). "Izlaz" ends the program after
// a question; the window has no system menu.

// The login; true when a user logged in, false when the window closed otherwise (the caller
// then ends the program).
bool ULAZ();
