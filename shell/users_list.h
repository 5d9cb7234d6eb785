#pragma once

// The program's users (table LOZINKE) behind the users gate:
//
// - LOZINKE_BROWSE: the list "Pregled datoteke: Lozinke file" (known to the window catalog as
//   "LOZINKE"). Before the list opens, an empty table gets its default user and an older
//   table is upgraded (wider password column, passwords hashed).
// - LOZINKEUNOS: the form "Unos podataka u datoteku: Lozinke", called by the list.
//
// Passwords are never shown: the list has no password column and the form's password entry
// starts empty. What is typed there is stored only as the hash of its upper-case form; on a
// change an empty entry keeps the stored hash. The form refuses a second user with the same
// name (in any letter case) and the same password (message 24 "LOZ:KKorLoz").

#include "pattern/browse_config.h"
#include "pattern/form_config.h"

void LOZINKE_BROWSE();
void LOZINKEUNOS();

namespace shell {

// The configurations of the two windows (for tests and for the windows built on them). Each
// form configuration carries its own password entry: make one per run of the form.
pattern::BrowseConfig userList();
pattern::FormConfig userForm();

} // namespace shell
