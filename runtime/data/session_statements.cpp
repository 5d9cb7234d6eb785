/*
 * Holds the statements new sessions run first: a mutex-guarded process list and a per-thread stack
 * that ThreadSessionStatement pushes and pops.
 */
#include "runtime/data/session_statements.h"

#include <mutex>
#include <utility>

namespace rt::data {

namespace {

std::mutex processMutex;
std::vector<std::string> processStatements;
// A stack: destruction pops the last entry, so these objects must end in reverse order on the
// thread that made them.
thread_local std::vector<std::string> threadStatements;

} // namespace

void setSessionStatements(std::vector<std::string> statements) {
    const std::lock_guard lock(processMutex);
    processStatements = std::move(statements);
}

std::vector<std::string> sessionStatements() {
    std::vector<std::string> all;
    {
        const std::lock_guard lock(processMutex);
        all = processStatements;
    }
    all.insert(all.end(), threadStatements.begin(), threadStatements.end());
    return all;
}

ThreadSessionStatement::ThreadSessionStatement(std::string statement) {
    threadStatements.push_back(std::move(statement));
}

ThreadSessionStatement::~ThreadSessionStatement() {
    threadStatements.pop_back();
}

} // namespace rt::data
