#pragma once

// Creating the database on the server and loading the base script into it, through the
// MySQL command-line client (mysql_client.h), as the server settings window does. While a
// command runs, the batch file batfile.bat of the current folder records it (without the
// password); it is removed after a completed creation.
//
// Every failure to create, open or close the batch file, and every client that ends with an
// exit code other than 0, shows its message and ends the program.

// Creates the database K_BAZA when it does not exist, then loads the base script
// (KREIRAJTABELE). K_BAZA must be a database identifier (shell::isDatabaseIdentifier).
void KREIRAJBAZU();

// Runs the base script OsnovnaBaza.sql of the current folder against the database K_BAZA.
void KREIRAJTABELE();
