#pragma once

// The record forms of the two catalogues, called by the lists of the schema browser with the
// request in GLOBALREQUEST (1 insert, 2 change, 3 delete). A new row is added on save; a
// change and a delete go through the referential-integrity procedures of the file, each in
// a transaction over the file alone, as neither catalogue has children: a table row deleted
// leaves the rows of its columns in POLJA.

namespace generator {

void UnosTablice();
void UnosPolja();

} // namespace generator
