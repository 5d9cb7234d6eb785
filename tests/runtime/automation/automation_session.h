/*
 * Binds a test-owned OleContainer to a registered program and converts every name and value
 * between UTF-8 and CP1250 at the boundary. Each message the container reports is collected in
 * `errors`, through a reporter that the constructor installs for all containers and the destructor
 * clears. run and put turn any error raised by that one call into a test failure.
 */
#pragma once

// A container bound to one of our servers, spoken to in UTF-8 for readable tests.

#include "runtime/automation/ole_container.h"
#include "runtime/core/cp1250.h"
#include "support/cp.h"
#include "test_servers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class AutomationSession {
public:
    explicit AutomationSession(const char* programId) {
        // The lambda captures this, so messages land in this session's `errors` until the
        // destructor resets the reporter.
        rt::automation::OleContainer::setErrorReporter(
            [this](const std::string& message) { errors.push_back(rt::cp1250ToUtf8(message)); });
        container.setCreate(programId);
    }
    ~AutomationSession() { rt::automation::OleContainer::setErrorReporter(nullptr); }

    std::string get(const std::string& name) {
        return rt::cp1250ToUtf8(container.getProperty(cp(name)));
    }
    void set(const std::string& name, const std::string& value) {
        container.setProperty(cp(name), cp(value));
    }
    // Runs a command and expects no automation error of it.
    std::string run(const std::string& name) {
        // Comparing the count before and after isolates errors from this call. The failure shows
        // the newest one.
        const std::size_t before = errors.size();
        std::string answer = get(name);
        if (errors.size() != before) {
            ADD_FAILURE() << name << ": " << errors.back();
        }
        return answer;
    }
    void put(const std::string& name, const std::string& value) {
        const std::size_t before = errors.size();
        set(name, value);
        if (errors.size() != before) {
            ADD_FAILURE() << name << ": " << errors.back();
        }
    }

    automation_test::RecordingRegistry servers;
    rt::automation::OleContainer container{servers.registry};
    std::vector<std::string> errors;
};
