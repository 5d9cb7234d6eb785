// The driver's diagnostics read in words, and the test of a call's outcome, shared by the files
// of the ODBC layer.
#pragma once

#include "runtime/data/odbc/diagnostic.h"

#include <sql.h>
#include <sqlext.h>

namespace rt::data::odbc {

// True when the call succeeded, with or without information.
bool ok(SQLRETURN r);

// The first diagnostic record of a handle; the server's common errors in the person's words.
Diagnostic diagnose(SQLSMALLINT type, SQLHANDLE handle);

} // namespace rt::data::odbc
