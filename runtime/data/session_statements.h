#pragma once

// Statements that every new session on the server runs first, right after its connection is
// made (and again when a lost connection is made anew in place): the program's own settings
// of a session, such as who works at the station. Two lists: the process's, set once the
// program knows them (at the login), and the calling thread's, which a piece of work holds
// for as long as it runs (ThreadSessionStatement). A statement of them that fails fails the
// connect, so that no session runs without them.
//
// Sessions that exist already are not reached: whoever sets a statement runs it on the
// sessions it uses itself.

#include <string>
#include <vector>

namespace rt::data {

// Replaces the process's statements.
void setSessionStatements(std::vector<std::string> statements);

// The statements a new session of the calling thread runs: the process's, then the thread's
// in the order they were taken.
std::vector<std::string> sessionStatements();

// A statement that the calling thread's new sessions run while this object lives.
class ThreadSessionStatement {
public:
    explicit ThreadSessionStatement(std::string statement);
    ~ThreadSessionStatement();
    ThreadSessionStatement(const ThreadSessionStatement&) = delete;
    ThreadSessionStatement& operator=(const ThreadSessionStatement&) = delete;
};

} // namespace rt::data
