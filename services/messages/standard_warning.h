#pragma once

// STANDARDWARNING shows one of the 38 numbered standard messages (standard_messages.h) with up
// to two texts and the last error filled in, and returns the button chosen (OK 1, Yes 2, No 4,
// Retry 16, Cancel 64). Messages 1, 3, 4, 5 and 22, and message 2 answered with No, end the
// program after one last message. A message that reports a failed write or read says two
// failures in the person's words instead, with the same buttons: a server that cannot be
// reached (once in a turn of the user), and another workstation's save that held the rows
// (a lock wait, 1205, or a deadlock, 1213): "Promjena nije spremljena.|Podatke koje spremate
// upravo mijenja druga radna stanica; pokušajte ponovno za trenutak. (1205)". The question
// that follows such a message on the thread, whether to try the save (16) or the delete (18)
// again, tells the same meeting in the same words, with its question and its buttons.
//
// RISAVEERROR keeps the error of a failed file operation and rolls back the thread's
// transaction, so that the next STANDARDWARNING on the thread reports the error that caused
// the rollback and not the outcome of the rollback:
//
//   if (!NASELJA.put()) {
//       RISAVEERROR();
//       STANDARDWARNING(15, "naselja");
//   }
//
// The saved error belongs to the calling thread, so two threads never report each other's
// errors. A STANDARDWARNING call reports the saved error once and clears it; without one it
// describes the thread's current error.

#include <cstdint>
#include <string>
#include <string_view>

// Shows message `id` (1 to 38) and returns the button chosen. An id outside 1 to 38 shows
// nothing and returns 0.
std::int32_t STANDARDWARNING(std::int32_t id, std::string_view text1 = {},
                             std::string_view text2 = {});

// Keeps the thread's current error (code, text, the driver's code as a number and the
// driver's text, texts cut at 255 characters) and rolls back the thread's open transaction.
void RISAVEERROR();

namespace services {

// The error kept by RISAVEERROR on the calling thread; code 0 when none is kept.
struct SavedError {
    std::int32_t code = 0;     // SAVEERRORCODE
    std::string text;          // SAVEERROR
    std::int32_t fileCode = 0; // SAVEFILEERRORCODE
    std::string fileText;      // SAVEFILEERROR
    // The driver's code as it came: an SQLSTATE such as "08007" is no number, and read as one
    // it would no longer say that the connection was lost.
    std::string fileCodeText;
};
SavedError savedError();

// The error that the next message would report, as ERRORTEXT and CURRENTERRORCODE: the saved
// error when there is one, else the thread's current error; "text (code)", or for 90 "File
// System Error" the driver's own "text (code)". Does not clear the saved error.
struct DescribedError {
    std::int32_t code = 0;
    std::string text; // not yet padded to 150 characters
};
DescribedError describeLastError();

} // namespace services
