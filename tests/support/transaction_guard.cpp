// Installed before main: a message box, menu or dialog that a thread puts while it holds a
// transaction open is a failure of the test that runs (runtime/core/transaction_guard.h).

#include "runtime/core/transaction_guard.h"

#include "runtime/core/cp1250.h"

#include <gtest/gtest.h>

namespace {

const bool installed = [] {
    rt::onTransactionBreach([](const std::string& request) {
        ADD_FAILURE() << "a person was asked while a transaction was open on the thread: "
                      << rt::cp1250ToUtf8(request);
    });
    return true;
}();

} // namespace
