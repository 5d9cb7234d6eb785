#pragma once

// Who, where and why a session writes the register's rows: the history's triggers
// (history_schema.h) take them from the session's variables @vomar_korisnik (the program's
// user), @vomar_stanica (the station) and @vomar_razlog (the batch job that writes).
// Every new session of the program sets them (rt::data::sessionStatements), so a connection
// made anew keeps them.

#include "runtime/data/session_statements.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::data {
class TableBase;
}

namespace services {

// The statement that sets the session variable `name` to `value` (texts in the program's
// code page), whatever the value holds.
std::string sessionVariableStatement(std::string_view name, std::optional<std::string_view> value);

// The name of this station as the network knows it.
std::string stationName();

// After a login: every new session of the program writes as `user` at this station, and so
// does the session behind `through` (an SQL table open on the calling thread). A session that
// refuses the setting is one that has lost its server: its next statement fails as well, and
// the session made anew in its place takes the setting.
void startHistorySession(rt::data::TableBase& through, std::string_view user);

// While it lives, the calling thread's sessions write with `job` as the reason: the one behind
// `through` (an SQL table open on the thread on the register's owner; its statement sequence
// is replaced, so it is not one the caller reads through meanwhile) at once, and every one made
// anew meanwhile. At its end the reason of an enclosing one, or none, is set again. The
// thread's error is kept as it was, at the start and at the end: the reason is a note of the
// history, and a session that refuses it refuses the job's writes as well.
class HistoryReason {
public:
    HistoryReason(rt::data::TableBase& through, std::string_view job);
    ~HistoryReason();
    HistoryReason(const HistoryReason&) = delete;
    HistoryReason& operator=(const HistoryReason&) = delete;

private:
    rt::data::TableBase& through_;
    rt::data::ThreadSessionStatement newSessions_;
};

} // namespace services
