/*
 * Ends the process on request. halt() shows its message through a replaceable handler.
 * endProgram() then runs a replaceable end handler, or by default takes the runtime lock, joins
 * ended threads, flushes the streams and leaves with std::_Exit.
 */
#include "runtime/core/halt.h"

#include "runtime/core/runtime_lock.h"
#include "runtime/core/thread.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <utility>

namespace rt {

namespace {

void writeToStandardError(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
}

std::mutex& handlerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(const std::string&)>& currentHandler() {
    static std::function<void(const std::string&)> handler = writeToStandardError;
    return handler;
}

std::function<void(const std::string&)> haltMessageHandler() {
    // A copy is returned so that the handler, which may wait for the user, runs without holding
    // the mutex.
    const std::lock_guard lock(handlerMutex());
    return currentHandler();
}

std::function<void()>& currentEndHandler() {
    static std::function<void()> handler;
    return handler;
}

} // namespace

void setProgramEndHandler(std::function<void()> handler) {
    const std::lock_guard lock(handlerMutex());
    currentEndHandler() = std::move(handler);
}

void setHaltMessageHandler(std::function<void(const std::string&)> handler) {
    const std::lock_guard lock(handlerMutex());
    currentHandler() = handler ? std::move(handler) : writeToStandardError;
}

void endProgram() {
    std::function<void()> handler;
    {
        const std::lock_guard lock(handlerMutex());
        // Copied under the mutex and called outside it, so the handler can itself set handlers
        // without deadlocking on handlerMutex().
        handler = currentEndHandler();
    }
    if (handler) {
        handler();
    }
    const RuntimeLock lock;
    joinEndedThreads(); // nothing of a thread that has ended runs on while the process goes
    std::cout.flush();
    std::cerr.flush();
    // std::_Exit skips atexit handlers and stream cleanup, so buffered output must be flushed here
    // or it is lost.
    std::fflush(nullptr);
    std::_Exit(0);
}

void halt(const std::string& message) {
    if (!message.empty()) {
        haltMessageHandler()(message);
    }
    endProgram();
}

} // namespace rt
