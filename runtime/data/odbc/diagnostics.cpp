// The driver's diagnostics read in words, and the runtime error they leave.
#include "runtime/data/odbc/diagnostics.h"

#include "runtime/core/error.h"
#include "runtime/core/server_errors.h"
#include "runtime/data/failure_kind.h"
#include "runtime/data/odbc/api.h"

#include <string>
#include <utility>

namespace rt::data::odbc {

bool ok(SQLRETURN r) {
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

Diagnostic diagnose(SQLSMALLINT type, SQLHANDLE handle) {
    Diagnostic d;
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    if (ok(SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length))) {
        d.state = reinterpret_cast<const char*>(state);
        d.nativeCode = native;
        d.message = reinterpret_cast<const char*>(message);
    } else {
        // The driver cannot hand over the message (a text it fails to convert, such as a
        // duplicated key value in the table's character set): the state and the server's
        // code still tell what happened.
        d.state = "HY000";
        d.message = "ODBC call failed without a diagnostic";
        SQLCHAR field[6] = {};
        SQLSMALLINT fieldLength = 0;
        if (ok(SQLGetDiagField(type, handle, 1, SQL_DIAG_SQLSTATE, field, sizeof field,
                               &fieldLength))) {
            d.state = reinterpret_cast<const char*>(field);
        }
        if (ok(SQLGetDiagField(type, handle, 1, SQL_DIAG_NATIVE, &native, 0, nullptr)) &&
            native != 0) {
            d.nativeCode = native;
            d.message = "SQLSTATE " + d.state;
        }
    }
    // The server's common errors read in the person's words; a duplicate key keeps the
    // server's text, which names the key (Failure says it in words).
    if (classify(d.state, d.nativeCode) != FailureKind::DuplicateKey) {
        if (auto text = rt::serverErrorText(d.nativeCode, d.message)) {
            d.message = std::move(*text);
        }
    }
    return d;
}

void setErrorFrom(const Diagnostic& d) {
    if (classify(d.state, d.nativeCode) == FailureKind::DuplicateKey) {
        rt::setError(rt::error::CreatesDuplicateKey, std::to_string(d.nativeCode), d.message);
        return;
    }
    rt::setFileSystemError(d.nativeCode != 0 ? std::to_string(d.nativeCode) : d.state, d.message);
}

} // namespace rt::data::odbc
