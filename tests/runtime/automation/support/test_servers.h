#pragma once

// Automation servers and windows for tests: a fake application that answers what it is
// told and takes every other name, a registry that records what the real servers would
// open in the office suite, and a window that holds OLE containers by control number.

#include "runtime/automation/automation_server.h"
#include "runtime/automation/ole_container.h"
#include "runtime/automation/ole_container_host.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace automation_test {

// Answers the texts it is given for the last name of a read (by lower-case name, such as
// "version"); every other name is an object of itself, and every write is taken.
class FakeApplication : public rt::automation::Dispatch {
public:
    std::map<std::string, std::string> answers;

    std::string_view typeName() const override { return "FakeApplication"; }
    rt::automation::Value get(const std::string& name, const rt::automation::Args&) override;
    void set(const std::string&, const rt::automation::Args&,
             const rt::automation::Value&) override {}
};

class FakeServer : public rt::automation::AutomationServer {
public:
    explicit FakeServer(std::shared_ptr<FakeApplication> application)
        : application_(std::move(application)) {}
    rt::automation::DispatchPtr application() override { return application_; }

private:
    std::shared_ptr<FakeApplication> application_;
};

// The standard spreadsheet and word processor, with the files they would show recorded in
// `shown` instead of opened.
struct RecordingRegistry {
    rt::automation::ServerRegistry registry;
    std::shared_ptr<std::vector<std::filesystem::path>> shown =
        std::make_shared<std::vector<std::filesystem::path>>();

    RecordingRegistry();
};

// A window with OLE container controls.
class TestWindow : public rt::automation::OleContainerHost {
public:
    explicit TestWindow(rt::automation::ServerRegistry& registry) : registry_(registry) {}

    // Adds a container as control `control`.
    rt::automation::OleContainer& addContainer(std::int32_t control);
    rt::automation::OleContainer* oleContainer(std::int32_t control) override;

private:
    rt::automation::ServerRegistry& registry_;
    std::map<std::int32_t, std::unique_ptr<rt::automation::OleContainer>> containers_;
};

// A folder of its own for one test, removed at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace automation_test
