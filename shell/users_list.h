#pragma once

// The users list "Pregled datoteke: Lozinke file" and its form "Unos podataka u datoteku:
// Lozinke", behind the users gate. Passwords are never shown: the list has no password column
// and the form's password entry starts empty (on a change, an empty entry keeps the stored
// password; anything typed replaces it).
//
// Built plainly on the window model: the list holds every user (the table is small) in the
// order of the chosen tab. It moves onto the register browse and form pattern once that is
// in place.

// The users list; no arguments, runs on the caller's thread.
void LOZINKE_BROWSE();

// The users form for the request in rt::GLOBALREQUEST (1 insert, 2 change, 3 delete,
// 6 view) on the row in the record buffer of LOZINKE; answers in rt::GLOBALRESPONSE (1 done,
// 2 cancelled).
void LOZINKEUNOS();
