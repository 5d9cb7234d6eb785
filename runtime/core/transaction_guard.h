#pragma once

// Whether the calling thread holds a database transaction open, and the rule that follows from
// it: a thread that holds one never waits for a person (a message box, a menu, a dialog). The
// rows it locked would stay locked for as long as the person takes to answer, and every other
// station that reads or writes them waits or fails meanwhile. Code that writes in a transaction
// hands what went wrong back to its caller, which rolls back and then tells it.
//
// The data layer marks the thread's transaction; the window layer asks before it puts a
// request to a person. A breach is a fault of the program: a debug build writes it to the error
// output and ends, a release build writes it and goes on, and the test programs install a
// handler that fails the test.

#include <functional>
#include <string>
#include <string_view>

namespace rt {

// Whether a transaction is open on the calling thread.
bool transactionOpen();

// Marks the calling thread's transaction open or ended (the data layer's transactions).
void markTransactionOpen(bool open);

// What a breach does: the handler receives a description of the request ("message box ...").
// Installing one returns the handler that was in place (empty for the built-in behaviour); an
// empty handler restores the built-in behaviour.
using TransactionBreachHandler = std::function<void(const std::string& request)>;
TransactionBreachHandler onTransactionBreach(TransactionBreachHandler handler);

// Reports the request as a breach when a transaction is open on the calling thread; the
// description is made only then.
void expectNoTransactionOpen(const std::function<std::string()>& describeRequest);

} // namespace rt
