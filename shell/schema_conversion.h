#pragma once

// "Konv." of the login window: the statements that bring an older schema of the database
// up to date (the donation records' columns and their count of donations, the holidays'
// table with its name column and unique index, the postcard queue's note, the keys of the
// award lists, the donation's address and the postcard's name as wide as what they copy), and
// the texts that an older program stored padded with blanks, stored without
// them. They name the configured database K_BAZA; a statement that the server
// refuses (on a schema that has the change already) is passed over.

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The statements for the database `database` (an identifier; it is backquoted).
std::vector<std::string> schemaConversionStatements(std::string_view database);

// The line that says what a statement of the conversion does while it runs: the key it adds
// and to which table, or the table it changes (in the program's code page).
std::string conversionStepText(std::string_view statement);

// Sends the statements for K_BAZA through QXSELECT, which is open on the thread, one after
// the other, without a question before or a message after; meanwhile the wait cursor and a
// window "Konverzija baze" show which step runs and how many are done.
void convertSchema();

} // namespace shell
