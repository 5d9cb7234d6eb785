/*
 * Keeps a per-thread flag for an open transaction and one process-wide breach handler behind a
 * mutex. expectNoTransactionOpen copies the handler under the mutex and calls it, or the built-in
 * report, after releasing it, so a handler may install another handler without blocking on the
 * mutex.
 */
#include "runtime/core/transaction_guard.h"

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <utility>

namespace rt {

namespace {

thread_local bool open = false;

std::mutex handlerMutex;

TransactionBreachHandler& handlerSlot() {
    static TransactionBreachHandler handler;
    return handler;
}

void builtInBreach(const std::string& request) {
    std::cerr << "A person was asked while a transaction was open on the thread: " << request
              << '\n';
#ifndef NDEBUG
    // In a release build the built-in report only writes the message and returns, so the caller
    // goes on.
    std::abort();
#endif
}

} // namespace

bool transactionOpen() {
    return open;
}

void markTransactionOpen(bool isOpen) {
    open = isOpen;
}

TransactionBreachHandler onTransactionBreach(TransactionBreachHandler handler) {
    const std::scoped_lock lock(handlerMutex);
    return std::exchange(handlerSlot(), std::move(handler));
}

void expectNoTransactionOpen(const std::function<std::string()>& describeRequest) {
    if (!open) {
        return;
    }
    TransactionBreachHandler handler;
    {
        const std::scoped_lock lock(handlerMutex);
        handler = handlerSlot();
    }
    // The description is built only once the flag is found set, so a thread with no open
    // transaction never pays for it.
    const std::string request = describeRequest();
    if (handler) {
        handler(request);
    } else {
        builtInBreach(request);
    }
}

} // namespace rt
