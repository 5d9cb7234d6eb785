#pragma once

// VRATI: one SQL statement whose answer is a single value (a count, a sum, a name), sent
// through the result-holder table QXSELECT.

#include <string>
#include <string_view>

// The first column of the first row, without leading and trailing blanks (at most 150
// characters); empty when there is no row. When the server refuses the statement a message
// box shows the statement and the answer is empty; when the server cannot be reached (even
// after connecting anew) the message says so, without the statement. Inside a transaction of
// the calling thread neither is shown: the answer is empty and the thread's error says why, for
// the caller to hand back and tell after its rollback. Opens QXSELECT on the thread
// when needed (through CHECKOPEN) and leaves it open, without touching its use counter.
//
// The statement is sent as it is: any text that a user typed goes into it through
// rt::data::sqlStringLiteral.
std::string VRATI(std::string_view statement);
