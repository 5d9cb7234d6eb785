/*
 * Exercises OleContainer against servers registered by name: binding through setCreate, reading
 * and writing dotted paths, the object references it hands back, deactivation, error counting and
 * reporting, a traffic observer, and releasing the runtime lock during server calls. The
 * ContainerTest fixture registers a FakeServer over one shared FakeApplication, whose answers a
 * test can preset. Its ReporterGuard collects reported messages and clears the shared reporter
 * when the fixture ends. The local servers model failures: DiskFullServer throws when showing
 * documents and its application throws file-system errors. LockProbe records whether the lock was
 * held during a call.
 */
#include "runtime/automation/ole_container.h"
#include "runtime/core/runtime_lock.h"
#include "test_servers.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <new>
#include <system_error>

namespace {

using namespace rt::automation;
using automation_test::FakeApplication;
using automation_test::FakeServer;

// Remembers whether the runtime lock was held while the server worked.
class LockProbe : public Dispatch {
public:
    // This starts true, so if a call never reached the probe, the checks that expect the lock
    // released would fail.
    bool heldDuringCall = true;
    std::string_view typeName() const override { return "LockProbe"; }
    Value get(const std::string&, const Args&) override {
        // get and set only record the lock state, so any name works.
        heldDuringCall = rt::holdsRuntimeLock();
        return Value(1);
    }
    void set(const std::string&, const Args&, const Value&) override {
        heldDuringCall = rt::holdsRuntimeLock();
    }
};

class ProbeServer : public AutomationServer {
public:
    // The probe is shared, so the test keeps a handle to read after the container's calls.
    explicit ProbeServer(std::shared_ptr<LockProbe> probe) : probe_(std::move(probe)) {}
    DispatchPtr application() override { return probe_; }

private:
    std::shared_ptr<LockProbe> probe_;
};

// An application whose every read and write fails with an error of the file system, as a
// server's own file work does on a full disk.
class DiskFullApplication : public Dispatch {
public:
    std::string_view typeName() const override { return "DiskFull"; }
    Value get(const std::string&, const Args&) override { fail(); }
    void set(const std::string&, const Args&, const Value&) override { fail(); }

private:
    // Being noreturn lets get skip a return statement.
    [[noreturn]] static void fail() {
        throw std::filesystem::filesystem_error(
            "cannot write", std::make_error_code(std::errc::no_space_on_device));
    }
};

// A server that cannot show what it holds: the copy it shows from cannot be saved.
class DiskFullServer : public AutomationServer {
public:
    DispatchPtr application() override { return application_; }
    // This throws the container's own AutomationError, unlike the application, which throws
    // filesystem_error.
    void presentDocuments() override {
        throw AutomationError("Cannot save the workbook (text): disk full");
    }

private:
    DispatchPtr application_ = std::make_shared<DiskFullApplication>();
};

class ReporterGuard {
public:
    explicit ReporterGuard(std::vector<std::string>& messages) {
        OleContainer::setErrorReporter(
            [&messages](const std::string& message) { messages.push_back(message); });
    }
    ~ReporterGuard() { OleContainer::setErrorReporter(nullptr); }
};

struct ContainerTest : testing::Test {
    ServerRegistry registry;
    std::shared_ptr<FakeApplication> fake = std::make_shared<FakeApplication>();
    std::vector<std::string> reported;
    // The guard is declared after `reported`, so the vector exists when the lambda captures it.
    // The guard is also destroyed first, so the reporter is gone before the vector is.
    ReporterGuard guard{reported};

    ContainerTest() {
        // Every server the factory creates shares the same FakeApplication, which the test fills
        // through fake->answers.
        registry.add("Fake.Application",
                     [fake = fake] { return std::make_unique<FakeServer>(fake); });
    }
};

TEST_F(ContainerTest, WithoutAServerAnswersNoInterfaceAndReportsWrites) {
    OleContainer container(registry);
    EXPECT_FALSE(container.bound());
    // An unbound read answers this text without reporting it, while the write that follows is
    // reported.
    EXPECT_EQ(container.getProperty("Application.Version"), "No ole automation interface");
    EXPECT_TRUE(reported.empty());
    container.setProperty("Visible", "1");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "No ole automation interface");
}

TEST_F(ContainerTest, TheReportingSwitchSilencesErrorsButCountsThem) {
    OleContainer container(registry);
    container.setReportErrors(false);
    container.setProperty("Visible", "1");
    container.setCreate("Nobody.Application");
    EXPECT_TRUE(reported.empty());
    // With reporting off, the failed write and the failed create are still counted: 2 errors, none
    // reported.
    EXPECT_EQ(container.errorCount(), 2u);
    container.setReportErrors(true);
    container.setCreate("Nobody.Application");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("Nobody.Application"), std::string::npos);
    EXPECT_FALSE(container.bound());
}

// Whatever the server fails with is an automation error of the container, counted and
// reported; none leaves it for the window that called (nor ends the program).
TEST_F(ContainerTest, NoFailureOfItsServerLeavesTheContainer) {
    // A factory that throws stands for a server that cannot be created at all.
    registry.add("DiskFull.Application", [] { return std::make_unique<DiskFullServer>(); });
    registry.add("Broken.Application",
                 []() -> std::unique_ptr<AutomationServer> { throw std::bad_alloc(); });
    OleContainer container(registry);
    EXPECT_NO_THROW(container.setCreate("Broken.Application"));
    EXPECT_FALSE(container.bound());
    container.setCreate("DiskFull.Application");
    ASSERT_TRUE(container.bound());
    EXPECT_NO_THROW(container.presentDocuments());
    EXPECT_NO_THROW(container.setProperty("Visible", "1"));
    EXPECT_EQ(container.getProperty("Version"), "");
    EXPECT_TRUE(container.getValues("Version").texts.empty());
    EXPECT_NO_THROW(container.deactivate());
    // Six errors in order: the Broken create, presentDocuments, the write, the read, getValues and
    // deactivate. Index 1 is the failed save and index 2 is the first file-system failure.
    EXPECT_EQ(container.errorCount(), 6u);
    ASSERT_EQ(reported.size(), 6u);
    EXPECT_NE(reported[1].find("Cannot save the workbook"), std::string::npos) << reported[1];
    EXPECT_NE(reported[2].find("cannot write"), std::string::npos) << reported[2];
    EXPECT_EQ(container.lastError(), reported[5]);
}

TEST_F(ContainerTest, CreatesTheServerOnceAndKeepsIt) {
    OleContainer container(registry);
    container.setCreate("Fake.Application");
    ASSERT_TRUE(container.bound());
    AutomationServer* first = container.server();
    // Program ids match without regard to case. A second setCreate keeps the bound server, and
    // create() keeps the first spelling.
    container.setCreate("FAKE.APPLICATION");
    EXPECT_EQ(container.server(), first);
    EXPECT_EQ(container.create(), "Fake.Application");
    container.deactivate();
    EXPECT_FALSE(container.bound());
    EXPECT_EQ(container.getProperty("Version"), "No ole automation interface");
}

TEST_F(ContainerTest, AnswersTextsAndObjectReferencesThatHeadFurtherNames) {
    fake->answers["version"] = "16.0";
    OleContainer container(registry);
    container.setCreate("Fake.Application");
    EXPECT_EQ(container.getProperty("Application.Version"), "16.0");
    // A read that yields an object answers an "Object#" reference. A later path may start with it
    // or pass it as an argument.
    const std::string reference = container.getProperty("ActiveDocument.Range(1,5)");
    ASSERT_EQ(reference.rfind("Object#", 0), 0u) << reference;
    EXPECT_LE(reference.size(), 19u);
    // A reference padded with blanks, as a fixed text holds it, still heads a name.
    EXPECT_EQ(container.getProperty(reference + std::string(200, ' ') + ".Version"), "16.0");
    EXPECT_EQ(container.getProperty("Fields.Add(" + reference + ",59,\"X\").Version"), "16.0");
    EXPECT_TRUE(reported.empty());
}

TEST_F(ContainerTest, AnUnknownReferenceOrAMalformedNameIsAnAutomationError) {
    OleContainer container(registry);
    container.setCreate("Fake.Application");
    // An unknown reference number and an unclosed argument list each answer empty text and are
    // reported once.
    EXPECT_EQ(container.getProperty("Object#999.Text"), "");
    EXPECT_EQ(container.getProperty("Range(\"A1\""), "");
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(ContainerTest, TellsItsObserverWhatPasses) {
    std::vector<std::string> seen;
    OleContainer container(registry);
    container.setObserver([&seen](const OleContainer::Traffic& traffic) {
        // Traffic.kind indexes this table, so the expected strings fix the order of its values.
        static const char* const kinds[] = {"create", "locale", "read", "write", "deactivate"};
        seen.push_back(std::string(kinds[static_cast<int>(traffic.kind)]) + " " + traffic.name +
                       "=" + traffic.value);
    });
    fake->answers["version"] = "9.0";
    container.setCreate("Fake.Application");
    container.setLocale(1033);
    container.getProperty("Version");
    container.setProperty("Visible", "1");
    container.deactivate();
    // Create carries the program id as its name and locale carries its number as the value.
    // Deactivate carries neither.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"create Fake.Application=", "locale =1033",
                                        "read Version=9.0", "write Visible=1", "deactivate ="}));
}

TEST(ContainerLock, IsReleasedWhileTheServerWorksWhenAsked) {
    auto probe = std::make_shared<LockProbe>();
    ServerRegistry registry;
    registry.add("Probe.Application", [probe] { return std::make_unique<ProbeServer>(probe); });
    OleContainer container(registry);
    container.setCreate("Probe.Application");
    // The lock is held for the rest of the test, so each call starts with it taken.
    rt::RuntimeLock lock;
    ASSERT_TRUE(rt::holdsRuntimeLock());
    // With release, the server runs without the lock, and the container holds it again when the
    // call returns.
    container.getProperty("Anything", RuntimeLockUse::release);
    EXPECT_FALSE(probe->heldDuringCall);
    EXPECT_TRUE(rt::holdsRuntimeLock());
    container.setProperty("Anything", "1", RuntimeLockUse::release);
    EXPECT_FALSE(probe->heldDuringCall);
    // With keep, the lock stays held through the server's call.
    container.getProperty("Anything", RuntimeLockUse::keep);
    EXPECT_TRUE(probe->heldDuringCall);
}

} // namespace
