#pragma once

// The base script OsnovnaBaza.sql: the tables of the database, made from their declarations.
// The script is run against an existing database (the client names it), so it names the
// tables without the database.

#include <string>
#include <vector>

// The whole script.
std::string osnovnaBazaScript();

// Its CREATE TABLE statements one by one, without the terminating semicolons (the script
// itself starts with SET NAMES cp1250 for the command-line client).
std::vector<std::string> osnovnaBazaStatements();
