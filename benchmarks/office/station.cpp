#include "station.h"

#include "pipe_line.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/transaction_guard.h"
#include "runtime/ui/headless/backend.h"
#include "runtime/ui/headless/user_driver.h"
#include "scenario_runner.h"
#include "scenario_script.h"

#include <QGuiApplication>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace office {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds patience = 120s; // a bound for a machine under load

// From the start of the program to the donations of the drive, as a clerk gets there; the
// drive's row of the list begins with its number, right-aligned in seven places.
std::string toTheDrive(int drive) {
    std::string number = std::to_string(drive);
    number.insert(0, number.size() < 7 ? 7 - number.size() : 0, ' ');
    return R"(file setup_vm.inc
KORNAZIV|Društvo Crvenog križa
KORADRESA|Ilica 1
KORMJESTO|Zagreb
ZABRANAMJM|3
ZABRANAMJZ|4
end
start
window Ulaz u program
type ?LOZ:KORIME a
type ?LOZ:LOZINKA a
press Ulaz
closed Ulaz u program
window VUZ Solvara
press Akcije
window Pregled datoteke: Akcije
select list ")" +
           number + R"(|"
press Pregled i obrada akcije
window Evidencija davanja
)";
}

class Clerk {
public:
    explicit Clerk(rt::ui::UserDriver& ui) : ui_(ui) {}

    // One donation through the form; false when the clerk was told it was not saved.
    bool save(int donor, StationReport& report) {
        lastMessage_.clear();
        const auto drive = window("Evidencija davanja", report);
        ui_.press(drive, ui_.findPressable(drive, "Unos"));
        const auto form = formOrMessage(report);
        if (!form) {
            return false; // told why no form opened
        }
        ui_.type(*form, ui_.findControl(*form, "?LOC:TRAZILICA"), std::to_string(donor));
        ui_.press(*form, ui_.findPressable(*form, "?Trazi"));
        idle();
        if (const auto message = openMessage()) {
            note(*message, report); // the donor could not be read: the clerk gives it up
            cancelIfOpen(report);
            return false;
        }
        ui_.press(*form, ui_.findPressable(*form, "Potvrda"));
        for (;;) {
            std::optional<rt::ui::RequestInfo> message;
            ui_.waitUntil(
                [&] {
                    message = openMessage();
                    return message.has_value() || !ui_.findWindow("Unos").has_value();
                },
                patience);
            if (!message) {
                if (ui_.findWindow("Unos")) {
                    throw std::runtime_error("the form did not close after Potvrda");
                }
                return true;
            }
            note(*message, report);
            if (const auto still = ui_.findWindow("Unos"); still && still->usable) {
                cancelIfOpen(report);
                return false;
            }
        }
    }

    // The last message read during the latest save, "" when none came.
    const std::string& lastMessage() const { return lastMessage_; }

private:
    // Notes a message and answers it with its default button, as a clerk who reads it.
    void note(const rt::ui::RequestInfo& message, StationReport& report) {
        const std::string& text = std::get<rt::ui::MessageBoxSpec>(message.spec).text;
        ++report.messages;
        lastMessage_ = rt::cp1250ToUtf8(text);
        if (report.firstMessage.empty()) {
            report.firstMessage = lastMessage_;
        }
        ui_.answerMessageDefault(message.id);
        idle();
    }

    void idle() {
        if (!ui_.waitIdle(patience)) {
            throw std::runtime_error("a thread of the program stayed busy");
        }
    }

    // The window once it takes input; a message shown meanwhile is read and answered.
    rt::ui::WindowId window(const std::string& caption, StationReport& report) {
        for (;;) {
            std::optional<rt::ui::WindowInfo> found;
            std::optional<rt::ui::RequestInfo> message;
            ui_.waitUntil(
                [&] {
                    found = ui_.findWindow(caption);
                    message = openMessage();
                    return (found && found->usable) || message.has_value();
                },
                patience);
            if (found && found->usable) {
                return found->id;
            }
            if (!message) {
                throw std::runtime_error("no window \"" + caption + "\"");
            }
            note(*message, report);
        }
    }

    // The donation form after "Unos", or nothing when a message came instead (the server away).
    std::optional<rt::ui::WindowId> formOrMessage(StationReport& report) {
        std::optional<rt::ui::WindowInfo> form;
        std::optional<rt::ui::RequestInfo> message;
        ui_.waitUntil(
            [&] {
                form = ui_.findWindow("Unos");
                message = openMessage();
                return (form && form->usable) || message.has_value();
            },
            patience);
        if (message) {
            note(*message, report);
            cancelIfOpen(report);
            return std::nullopt;
        }
        if (!form || !form->usable) {
            throw std::runtime_error("no donation form after Unos");
        }
        return form->id;
    }

    std::optional<rt::ui::RequestInfo> openMessage() const {
        for (const auto& request : ui_.requests()) {
            if (std::holds_alternative<rt::ui::MessageBoxSpec>(request.spec)) {
                return request;
            }
        }
        return std::nullopt;
    }

    // "Odustani" on a form still open, and yes to its question.
    void cancelIfOpen(StationReport& report) {
        const auto form = ui_.findWindow("Unos");
        if (!form || !form->usable) {
            return;
        }
        ui_.press(form->id, ui_.findPressable(form->id, "Odustani"));
        ui_.waitUntil([&] { return openMessage().has_value() || !ui_.findWindow("Unos"); },
                      patience);
        if (const auto question = openMessage()) {
            const auto& text = std::get<rt::ui::MessageBoxSpec>(question->spec).text;
            if (text.find("odustati") != std::string::npos) {
                ui_.answerMessage("Yes", question->id);
            } else {
                note(*question, report);
            }
        }
        ui_.waitUntil([&] { return !ui_.findWindow("Unos").has_value(); }, patience);
    }

    rt::ui::UserDriver& ui_;
    std::string lastMessage_;
};

std::atomic<bool> askedInTransaction{false};

constexpr char reasonSeparator = '\x1e';

// Text on one line of the report: its separators (new lines, tabs and the reasons' record
// separator) made spaces.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\t' || c == reasonSeparator) {
            c = ' ';
        }
    }
    return text;
}

} // namespace

std::string StationReport::toLine() const {
    std::ostringstream line;
    line << "done " << saved << ' ' << failed << ' ' << messages << '\t' << oneLine(firstMessage)
         << '\t';
    for (const int donor : failedDonors) {
        line << donor << ' ';
    }
    line << '\t';
    for (const auto& [reason, saves] : failureReasons) {
        line << saves << ' ' << oneLine(reason) << reasonSeparator;
    }
    return line.str();
}

StationReport StationReport::fromLine(const std::string& line) {
    StationReport report;
    std::istringstream in(line);
    std::string word;
    in >> word >> report.saved >> report.failed >> report.messages;
    if (word != "done") {
        report = {};
        report.failed = 1;
        report.firstMessage = "the workstation ended without its report";
        return report;
    }
    const auto first = line.find('\t');
    const auto second = line.find('\t', first + 1);
    const auto third = line.find('\t', second + 1);
    if (first != std::string::npos && second != std::string::npos && third != std::string::npos) {
        report.firstMessage = line.substr(first + 1, second - first - 1);
        std::istringstream donors(line.substr(second + 1, third - second - 1));
        for (int donor = 0; donors >> donor;) {
            report.failedDonors.push_back(donor);
        }
        std::istringstream reasons(line.substr(third + 1));
        for (std::string entry; std::getline(reasons, entry, reasonSeparator);) {
            const auto space = entry.find(' ');
            if (space != std::string::npos) {
                report.failureReasons[entry.substr(space + 1)] += std::atoi(entry.c_str());
            }
        }
    }
    return report;
}

void StationReport::add(const StationReport& other) {
    saved += other.saved;
    failed += other.failed;
    messages += other.messages;
    if (firstMessage.empty()) {
        firstMessage = other.firstMessage;
    }
    failedDonors.insert(failedDonors.end(), other.failedDonors.begin(), other.failedDonors.end());
    for (const auto& [reason, saves] : other.failureReasons) {
        failureReasons[reason] += saves;
    }
}

void runStation(const StationOrders& orders, int toParent, int fromParent) {
    rt::onTransactionBreach([](const std::string&) { askedInTransaction = true; });
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "bench_office";
    char* argv[] = {name, nullptr};
    static_cast<void>(new QGuiApplication(argc, argv)); // lives until the process ends
    auto backend = std::make_shared<rt::ui::HeadlessBackend>();
    rt::ui::setBackend(backend);
    rt::ui::HeadlessUserDriver driver(backend);
    scenario::ScenarioRunner runner(driver, {"vomar", patience, nullptr, {}});
    if (!runner.run(scenario::parseScript("the way to the drive", toTheDrive(orders.drive)))) {
        writeLine(toParent, "failed");
        std::_Exit(1);
    }
    writeLine(toParent, "ready");
    readLine(fromParent);
    StationReport report;
    int donor = orders.firstDonor;
    try {
        Clerk clerk(driver);
        for (; donor < orders.firstDonor + orders.donors && !lineIfAny(fromParent); ++donor) {
            if (clerk.save(donor, report)) {
                ++report.saved;
            } else {
                ++report.failed;
                report.failedDonors.push_back(donor);
                ++report.failureReasons[clerk.lastMessage()];
            }
        }
    } catch (const std::exception& error) {
        // The save under way counts as failed; the check of the rows finds out what the server
        // kept of it.
        report.failed += 1;
        report.firstMessage = std::string("the clerk could not go on: ") + error.what();
        ++report.failureReasons[report.firstMessage];
    }
    if (askedInTransaction) {
        report.failed += 1;
        report.firstMessage = "a message box was shown while a transaction was open";
        ++report.failureReasons[report.firstMessage];
    }
    writeLine(toParent, report.toLine());
    std::fflush(nullptr);
    std::_Exit(0); // the program's threads end with the process
}

} // namespace office
