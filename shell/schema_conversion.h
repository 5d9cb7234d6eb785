#pragma once

// "Konv." of the login window: the statements that bring an older schema of the database
// up to date (the donation records' columns and their count of donations, the holidays'
// table with its name column and unique index, the postcard queue's note, the keys of the
// award lists, the donation's address and the postcard's name as wide as what they copy, the
// unique key of an invitation row's drive and number), and
// the texts that an older program stored padded with blanks, stored without
// them. They name the configured database K_BAZA. Every text column they define keeps the
// register's collation cp1250_croatian_ci. A statement whose change is there already (a
// column, table or key that exists) has nothing to do; any other refusal is a failed step.

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The statements for the database `database` (an identifier; it is backquoted).
std::vector<std::string> schemaConversionStatements(std::string_view database);

// What a statement of the conversion does, in a few words: the key it adds and to which table,
// or the table it changes (in the program's code page).
std::string conversionStepName(std::string_view statement);

// The line that says what a statement of the conversion does while it runs: the key it adds
// and to which table, or the table it changes (in the program's code page).
std::string conversionStepText(std::string_view statement);

// The message that names the failed steps (each with the server's code and text); with
// `connectionLost`, the last of them lost the connection and the steps after it were not sent.
// Empty when no step failed.
std::string conversionFailures(const std::vector<std::string>& failed, bool connectionLost);

// Sends the statements for K_BAZA through QXSELECT, which is open on the thread, one after
// the other, each once the server has answered the one before, without a question before;
// meanwhile the wait cursor and a window "Konverzija baze" show which step runs and how many
// are done. Only when a step failed, a message after the window names the failed steps; a
// lost connection ends the conversion at its step.
void convertSchema();

} // namespace shell
