/*
 * Plays a parsed scenario's commands one by one against the program through a UserDriver. run()
 * installs the end watch and opens the cuttable server link when the script uses one. For each
 * command it then waits for the program to settle, fills in variables and dispatches by name in
 * execute(). Any failing check or action throws Failure (or the driver throws DriverError), which
 * run() turns into one report and a false result, so a scenario stops at its first failure.
 * window_ and message_ carry the chosen window and message box from command to command, and
 * started_ guards the single start. Scenario texts are UTF-8, turned to Windows-1250 with cp()
 * before they reach the program and back with utf8() for reports.
 */
#include "scenario_runner.h"

#include "child_process.h"
#include "program_end.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/fill_hold.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/program_registry.h"
#include "scenario_keys.h"
#include "scenario_variables.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace scenario {

namespace {

using rt::ui::DriverError;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// A text with "\xNN" standing for the byte NN (hexadecimal), as a request's marker may need
// ("\x03COMMIT": the statement COMMIT as the client sends it, not a word of another one).
std::string withBytes(const std::string& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs two hexadecimal digits after the backslash and x; otherwise the backslash stays as
        // it is. Example: "\x41B" gives the byte 0x41 followed by 'B'.
        if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2])) != 0 &&
            std::isxdigit(static_cast<unsigned char>(text[i + 3])) != 0) {
            bytes += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            // Skips the x and the first digit; the loop's ++i passes the second.
            i += 3;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

std::string utf8(std::string_view cp1250) {
    return rt::cp1250ToUtf8(cp1250);
}

std::string trimmed(std::string_view text) {
    return std::string(rt::trim(text));
}

// Digits only, with no sign or space, and an empty text is no number, so position() and count
// reject "-5" and "".
bool isNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Commands that look at the database or the working folder, not at the program: they work
// after the program has ended as well.
bool worksAfterEnd(const std::string& command) {
    return command == "ended" || command == "sql" || command == "query" || command == "file" ||
           command == "folder" || command == "file-is" || command == "file-has" ||
           command == "pdf-page-has";
}

// The lines of a text, each without its line end (LF or CR LF); a last line end ends the last
// line, it starts no empty one.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Example: "a\r\nb\n" gives "a" and "b"; "a\n\nb" gives "a", "" and "b".
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        // Only one CR right before the LF is dropped, so files with CR LF and with LF line ends
        // compare alike.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Lines of Windows-1250 text for a report: each on a line of its own, indented, in UTF-8.
std::string indentedLines(const std::vector<std::string>& lines) {
    std::string shown;
    for (const auto& line : lines) {
        shown += "\n    " + utf8(line);
    }
    return shown;
}

} // namespace

ScenarioRunner::ScenarioRunner(rt::ui::UserDriver& ui, RunnerOptions options)
    : ui_(ui), options_(std::move(options)) {}

bool ScenarioRunner::run(const Script& script) {
    watchProgramEnd();
    // The link is opened before any command, so a program started later finds the settings it
    // writes; a failure to open it is reported against the first command.
    if (script.uses("server")) {
        try {
            openServerLink();
        } catch (const Failure& failure) {
            report(script, script.commands.front(), failure);
            return false;
        }
    }
    for (const auto& command : script.commands) {
        try {
            // Before each command after the start, the runner waits until the program's threads
            // are idle, so every command meets a settled program; once the program has ended there
            // is nothing left to wait for.
            if (started_ && !programEnded()) {
                ui_.waitIdle(options_.timeout); // an end under way shows itself first
            }
            // After the end, only the commands of worksAfterEnd() run; any other fails with the
            // end's text, which includes the fatal message when one ended the program.
            if (programEnded() && !worksAfterEnd(command.name)) {
                throw Failure{"the program running", programEndText()};
            }
            // Variables are filled in just before the command runs, with the database's name, or
            // an empty text when the run has no database.
            execute(withVariables(command, options_.database ? options_.database->name() : ""));
        } catch (const Failure& failure) {
            report(script, command, failure);
            return false;
        } catch (const DriverError& error) {
            // A DriverError's text is converted with utf8() as Windows-1250 text; other
            // exceptions' texts are reported as they are.
            report(script, command, Failure{"", utf8(error.what())});
            return false;
        } catch (const std::exception& error) {
            report(script, command, Failure{"", error.what()});
            return false;
        }
    }
    return true;
}

void ScenarioRunner::idle() {
    // waitIdle answers false when the timeout passed with a thread still busy, and that fails the
    // command instead of letting it act on a moving program.
    if (!ui_.waitIdle(options_.timeout)) {
        throw Failure{"every thread waiting for its user", "a thread still busy after the timeout"};
    }
}

void ScenarioRunner::waitFor(const std::string& what, const std::function<bool()>& done) {
    bool found = false;
    // The wait also stops when the program ends, so it never outlasts a program that is gone;
    // found keeps the last answer of done(), and the end's text is reported when done() never
    // held.
    ui_.waitUntil([&] { return (found = done()) || programEnded(); }, options_.timeout);
    if (!found) {
        throw Failure{what, programEnded() ? programEndText() : "nothing such within the timeout"};
    }
}

rt::ui::WindowId ScenarioRunner::currentWindow() const {
    // 0 means no window was chosen; only the "window" command sets window_.
    if (window_ == 0) {
        throw Failure{"a \"window\" command before this one", "no window chosen"};
    }
    return window_;
}

// Each key in turn, where the focus is when it comes: no control is given the focus; a
// message box open over the window takes them.
void ScenarioRunner::pressKeys(const std::string& names) {
    // Key names are split at whitespace, so one name cannot hold a space. Each key waits for
    // idleness first, because the key before may have opened a box or moved the focus.
    std::istringstream keys(names);
    for (std::string one; keys >> one;) {
        idle();
        const auto [code, character] = keyOf(one);
        // Looked up anew for every key, since a key may open or close a box.
        if (const rt::ui::RequestId box = messageTakingKeys()) {
            ui_.keyToMessage(code, character, box);
        } else {
            ui_.keyToFocus(currentWindow(), code, character);
        }
    }
}

// The message box that is the active window, which a person's keys reach: the one of the
// last "message" while it is open, else the newest one over the current window (of its
// thread); 0 when none is open there.
rt::ui::RequestId ScenarioRunner::messageTakingKeys() const {
    const auto open = ui_.requests();
    const auto isBox = [](const rt::ui::RequestInfo& request) {
        return std::holds_alternative<rt::ui::MessageBoxSpec>(request.spec);
    };
    // A box the scenario chose with "message" takes the keys while it is still open, whatever
    // thread asked for it.
    if (std::any_of(open.begin(), open.end(), [&](const auto& request) {
            return request.id == message_ && isBox(request);
        })) {
        return message_;
    }
    const auto windows = ui_.windows();
    const auto current = std::find_if(windows.begin(), windows.end(),
                                      [&](const auto& window) { return window.id == window_; });
    // With no current window found, no box is looked for; pressKeys then sends the key to the
    // focus, where currentWindow() fails if no window was chosen.
    if (current == windows.end()) {
        return 0;
    }
    // Searches from the back of the request list, matching the current window's thread rather than
    // the window itself.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (isBox(*it) && it->thread == current->thread) {
            return it->id;
        }
    }
    return 0;
}

int ScenarioRunner::controlOf(const std::string& reference) {
    return ui_.findControl(currentWindow(), cp(reference));
}

int ScenarioRunner::position(const std::string& text) {
    if (!isNumber(text)) {
        throw Failure{"a position in window units", text};
    }
    return std::stoi(text);
}

int ScenarioRunner::rowOf(int list, const std::string& row) {
    // A number is taken as the 1-based row as written, unchecked here; any other text is looked up
    // with findRow, where 0 means that no row matched.
    if (isNumber(row)) {
        return std::stoi(row);
    }
    const int found = ui_.findRow(currentWindow(), list, cp(row));
    if (found == 0) {
        throw Failure{"a row containing \"" + row + "\"", "no such row"};
    }
    return found;
}

const ScenarioDatabase& ScenarioRunner::database() const {
    // Every command that needs the database fails here, with a hint of how to start one, when the
    // environment names no server.
    if (options_.database == nullptr) {
        throw Failure{"a database (scripts/db start, then source .local/db/env.sh)",
                      "no database server in the environment"};
    }
    return *options_.database;
}

void ScenarioRunner::startProgram() {
    if (started_) {
        throw Failure{"one start per scenario", "the program runs already"};
    }
    // An unknown name fails with every registered program name listed, each after a space.
    auto entry = rt::ui::findProgram(options_.program);
    if (!entry) {
        std::string known;
        for (const auto& name : rt::ui::programNames()) {
            known += " " + name;
        }
        throw Failure{"a program named \"" + options_.program + "\"", "known:" + known};
    }
    // Set before the main procedure starts, so from here on run() waits for idleness before each
    // command.
    started_ = true;
    rt::runMainProcedure(std::move(entry)); // its end is the program's end, as outside
}

void ScenarioRunner::execute(const Command& command) {
    const auto& name = command.name;
    // at() throws std::out_of_range for a missing argument, which run() reports as a failure of
    // this command.
    const auto argument = [&](std::size_t index) { return command.arguments.at(index); };
    if (name == "start") {
        startProgram();
    } else if (name == "ended") {
        if (!started_) {
            throw Failure{"the program's end", "the program was not started"};
        }
        waitFor("the program's end", [] { return programEnded(); });
    } else if (name == "window") {
        const std::string caption = cp(argument(0));
        // Waits until some window's caption contains the text, then looks the window up again to
        // take its id; it becomes the target of every later window command.
        waitFor("a window whose caption contains \"" + argument(0) + "\"",
                [&] { return ui_.findWindow(caption).has_value(); });
        window_ = ui_.findWindow(caption)->id;
    } else if (name == "closed") {
        const std::string caption = cp(argument(0));
        waitFor("no window whose caption contains \"" + argument(0) + "\"",
                [&] { return !ui_.findWindow(caption).has_value(); });
    } else if (name == "message") {
        const std::string text = cp(argument(0));
        waitFor("a message box with the text \"" + argument(0) + "\"",
                [&] { return ui_.findMessage(text).has_value(); });
        // The id is kept so that "answer" and keys reach this box rather than whichever box is
        // newest.
        message_ = ui_.findMessage(text)->id;
    } else if (name == "answer") {
        idle();
        const auto open = ui_.requests();
        // Passes message_ only while a request with that id is still open, 0 otherwise; message_
        // is cleared either way, so later keys go by messageTakingKeys()'s own search.
        const bool known = message_ != 0 &&
                           std::any_of(open.begin(), open.end(),
                                       [&](const auto& request) { return request.id == message_; });
        ui_.answerMessage(cp(argument(0)), known ? message_ : 0);
        message_ = 0;
    } else if (name == "type") {
        idle();
        ui_.type(currentWindow(), controlOf(argument(0)), cp(argument(1)));
    } else if (name == "press") {
        idle();
        ui_.press(currentWindow(), ui_.findPressable(currentWindow(), cp(argument(0))));
    } else if (name == "key") {
        idle();
        // The key goes to the named control, unlike "keys", which sends to the focus or to an open
        // box.
        const auto [code, character] = keyOf(argument(1));
        ui_.key(currentWindow(), controlOf(argument(0)), code, character);
    } else if (name == "keys") {
        pressKeys(argument(0));
    } else if (name == "select" || name == "dblclick" || name == "rightclick" ||
               name == "expander") {
        idle();
        const int list = controlOf(argument(0));
        const int row = rowOf(list, argument(1));
        if (name == "select") {
            ui_.selectRow(currentWindow(), list, row);
        } else if (name == "dblclick") {
            ui_.doubleClickRow(currentWindow(), list, row);
        } else if (name == "expander") {
            ui_.clickExpander(currentWindow(), list, row);
        } else {
            ui_.rightClickRow(currentWindow(), list, row);
        }
    } else if (name == "colour") {
        idle();
        const int list = controlOf(argument(0));
        const int row = rowOf(list, argument(1));
        const auto state = ui_.control(currentWindow(), list);
        // row is 1-based, so row 1 is rows[0], and at() throws for a row past the list; only the
        // first cell's foreground counts, and a missing one reads as 0.
        const auto& cells = state.list.rows.at(static_cast<std::size_t>(row - 1)).cells;
        const int shown =
            cells.empty() || cells.front().foreground.isNone() ? 0 : cells.front().foreground.value;
        // The wanted colour is hexadecimal with an optional h: "FFh" and "ff" both read as 255. A
        // text that is not hexadecimal makes stoi throw, which run() reports, and the found value
        // is shown in upper case with an h, so 0 shows as "0h".
        std::string wanted = argument(2);
        if (!wanted.empty() && (wanted.back() == 'h' || wanted.back() == 'H')) {
            wanted.pop_back();
        }
        if (wanted.empty() || std::stoi(wanted, nullptr, 16) != shown) {
            std::ostringstream found;
            found << std::uppercase << std::hex << shown << "h";
            throw Failure{"the text colour " + argument(2) + " in row " + std::to_string(row),
                          found.str()};
        }
    } else if (name == "tab") {
        idle();
        ui_.chooseTab(currentWindow(), cp(argument(0)));
    } else if (name == "popup") {
        // Waits for any open pop-up request, not one tied to the current window, and then chooses
        // the item by its text.
        waitFor("a pop-up menu", [&] {
            const auto open = ui_.requests();
            return std::any_of(open.begin(), open.end(), [](const rt::ui::RequestInfo& request) {
                return std::holds_alternative<rt::ui::PopupSpec>(request.spec);
            });
        });
        ui_.choosePopup(cp(argument(0)));
    } else if (name == "close") {
        idle();
        ui_.close(currentWindow());
    } else if (name == "header") {
        idle();
        const int list = controlOf(argument(0));
        const int column = ui_.findColumn(currentWindow(), list, cp(argument(1)));
        // findColumn answers 0 when no header matches.
        if (column == 0) {
            throw Failure{"a column header beginning with \"" + argument(1) + "\"",
                          "no such column"};
        }
        ui_.headerDoubleClick(currentWindow(), list, column);
    } else if (name == "expect") {
        idle();
        const int control = controlOf(argument(0));
        const auto readings = ui_.readings(currentWindow(), control);
        // Both sides are trimmed, and the check passes when any of the control's readings matches;
        // a failure shows only the first reading.
        const std::string wanted = trimmed(cp(argument(1)));
        if (std::none_of(readings.begin(), readings.end(),
                         [&](const std::string& reading) { return trimmed(reading) == wanted; })) {
            std::string shown = trimmed(readings.front());
            // A password control's reading is reported as asterisks of the same length, so the
            // report does not repeat what was typed.
            if (ui_.control(currentWindow(), control).password) {
                shown.assign(shown.size(), '*');
            }
            throw Failure{"\"" + argument(1) + "\"", "\"" + utf8(shown) + "\""};
        }
    } else if (name == "enabled" || name == "disabled") {
        idle();
        const bool enabled = ui_.isEnabled(currentWindow(), controlOf(argument(0)));
        if (enabled != (name == "enabled")) {
            throw Failure{name, enabled ? "enabled" : "disabled"};
        }
    } else if (name == "printer-offered") {
        idle();
        const auto open = ui_.requests();
        const auto* dialog =
            open.empty() ? nullptr : std::get_if<rt::ui::PrinterDialogSpec>(&open.back().spec);
        if (dialog == nullptr) {
            throw Failure{"an open printer dialog", "none"};
        }
        if (dialog->printer != cp(argument(0))) {
            throw Failure{"\"" + argument(0) + "\" offered", "\"" + utf8(dialog->printer) + "\""};
        }
    } else if (name == "focused") {
        idle();
        const int control = controlOf(argument(0));
        // A focus of 0 means that no control has it; a wrong focus is reported by its number with
        // its equate, or with its text when it has none.
        const int focus = ui_.windowProps(currentWindow()).focus;
        if (focus == 0) {
            throw Failure{"the focus on " + argument(0), "no control"};
        }
        if (focus != control) {
            const auto state = ui_.control(currentWindow(), focus);
            throw Failure{"the focus on " + argument(0),
                          "control " + std::to_string(focus) + " \"" +
                              utf8(state.equate.empty() ? state.text : state.equate) + "\""};
        }
    } else if (name == "hidden" || name == "visible") {
        idle();
        const bool visible = ui_.isVisible(currentWindow(), controlOf(argument(0)));
        if (visible != (name == "visible")) {
            throw Failure{name, visible ? "visible" : "hidden"};
        }
    } else if (name == "rows") {
        checkRows(command);
    } else if (name == "count") {
        idle();
        const auto rows = ui_.rowTexts(currentWindow(), controlOf(argument(0)));
        // The wanted count must be plain digits: "3" passes against a list of three rows.
        if (!isNumber(argument(1)) ||
            static_cast<std::size_t>(std::stoul(argument(1))) != rows.size()) {
            throw Failure{argument(1) + " rows", std::to_string(rows.size()) + " rows"};
        }
    } else if (name == "selected") {
        idle();
        const int list = controlOf(argument(0));
        const auto state = ui_.control(currentWindow(), list);
        const auto rows = ui_.rowTexts(currentWindow(), list);
        // selected is 1-based, and any value below 1 or past the rows counts as none; the selected
        // row need only contain the text, not equal it.
        const int selected = state.list.selected;
        const std::string row = selected >= 1 && selected <= static_cast<int>(rows.size())
                                    ? rows[static_cast<std::size_t>(selected - 1)]
                                    : std::string{};
        if (selected < 1 || row.find(cp(argument(1))) == std::string::npos) {
            throw Failure{"the selected row containing \"" + argument(1) + "\"",
                          selected < 1 ? "no row selected"
                                       : "row " + std::to_string(selected) + ": " + utf8(row)};
        }
    } else if (name == "file") {
        writeFile(command);
    } else if (name == "folder") {
        std::error_code error;
        // create_directories makes every missing parent and also succeeds when the folder is there
        // already.
        std::filesystem::create_directories(cp(argument(0)), error);
        if (error) {
            throw Failure{"the folder \"" + argument(0) + "\" made", error.message()};
        }
    } else if (name == "sample") {
        copySample(argument(0));
    } else if (name == "headers") {
        idle();
        const auto state = ui_.control(currentWindow(), controlOf(argument(0)));
        std::string shown;
        for (const auto& column : state.list.columns) {
            // Columns of width 0 are left out, and the other titles are clipped and joined with
            // "|": titles "Name", a hidden one and "City" compare with "Name|City".
            if (column.width != 0) {
                shown += (shown.empty() ? "" : "|") + std::string(rt::clip(column.header));
            }
        }
        if (shown != cp(argument(1))) {
            throw Failure{"the column titles " + argument(1), utf8(shown)};
        }
    } else if (name == "file-is") {
        checkFileLines(command);
    } else if (name == "file-has") {
        const std::string contents = readFile(argument(0));
        // A substring check on the file's raw bytes, with the wanted text converted to
        // Windows-1250 first.
        if (contents.find(cp(argument(1))) == std::string::npos) {
            throw Failure{"the file \"" + argument(0) + "\" containing \"" + argument(1) + "\"",
                          "it holds:" + indentedLines(splitLines(contents))};
        }
    } else if (name == "pdf-page-has") {
        checkPdfPage(command);
    } else if (name == "sql") {
        if (const auto failed = database().execute(cp(argument(0))); !failed.empty()) {
            throw Failure{"the statement to run", utf8(failed)};
        }
    } else if (name == "query") {
        checkQuery(command);
    } else if (name == "choose" || name == "cancel") {
        idle();
        // Acts on the newest open request only; "choose" answers with its text, "cancel" with no
        // value.
        const auto open = ui_.requests();
        if (open.empty()) {
            throw Failure{"an open dialog or pop-up menu", "none"};
        }
        const auto& spec = open.back().spec;
        const bool cancel = name == "cancel";
        std::optional<std::string> text;
        if (!cancel) {
            text = cp(argument(0));
        }
        if (std::holds_alternative<rt::ui::FileDialogSpec>(spec)) {
            // A relative name is made absolute against the working folder before it is answered.
            if (text && !text->empty() && text->front() != '/') {
                text = std::filesystem::absolute(*text).string();
            }
            ui_.answerFile(text);
        } else if (std::holds_alternative<rt::ui::PrinterDialogSpec>(spec)) {
            ui_.answerPrinter(text);
        } else if (std::holds_alternative<rt::ui::PopupSpec>(spec) && cancel) {
            ui_.dismissPopup();
        } else if (std::holds_alternative<rt::ui::FontDialogSpec>(spec) && cancel) {
            ui_.answerFont(std::nullopt);
        } else if (std::holds_alternative<rt::ui::ColorDialogSpec>(spec) && cancel) {
            ui_.answerColor(std::nullopt);
        } else {
            throw Failure{"a file or printer dialog", "another request"};
        }
    } else if (name == "timer") {
        idle();
        ui_.fireTimer(currentWindow());
    } else if (name == "move") {
        idle();
        // Only x and y change, so the window keeps its size.
        rt::ui::Rect rect = ui_.windowProps(currentWindow()).rect;
        rect.x = position(argument(0));
        rect.y = position(argument(1));
        ui_.resize(currentWindow(), rect);
    } else if (name == "snapshot") {
        // A picture for a person to look at, never a check: the screen as the virtual X
        // display keeps it in its frame-buffer file (Xvfb -fbdir), once the program is idle.
        const char* screen = std::getenv("VOMAR_SCREEN_DUMP");
        if (screen == nullptr || *screen == '\0') {
            throw Failure{"VOMAR_SCREEN_DUMP naming the X screen's frame-buffer file", "none"};
        }
        idle();
        std::error_code failed;
        std::filesystem::copy_file(screen, argument(0),
                                   std::filesystem::copy_options::overwrite_existing, failed);
        if (failed) {
            throw Failure{"a copy of " + std::string(screen), failed.message()};
        }
    } else if (name == "placed") {
        idle();
        const rt::ui::Rect rect = ui_.windowProps(currentWindow()).rect;
        // Compared as texts, so "010 20" does not match a window at 10 20.
        const std::string wanted = argument(0) + " " + argument(1);
        const std::string shown = std::to_string(rect.x) + " " + std::to_string(rect.y);
        if (shown != wanted) {
            throw Failure{"the window at " + wanted, shown};
        }
    } else if (name == "server") {
        static constexpr std::string_view losesReplyTo = "loses reply to ";
        static constexpr std::string_view losesReplyAfter = "loses reply after ";
        const std::string& what = argument(0);
        // Gives the text after one of the two phrases, converted to Windows-1250 with its \xNN
        // bytes resolved; a bare phrase with nothing after it gives no marker, and the command
        // fails.
        const auto markerAfter = [&](std::string_view words) -> std::optional<std::string> {
            if (!what.starts_with(words) || what.size() == words.size()) {
                return std::nullopt;
            }
            return withBytes(cp(what.substr(words.size())));
        };
        const auto to = markerAfter(losesReplyTo);
        const auto after = markerAfter(losesReplyAfter);
        if (what != "down" && what != "up" && what != "stop" && !to && !after) {
            throw Failure{"server down, server stop, server up, server loses reply to TEXT or "
                          "server loses reply after TEXT",
                          "server " + what};
        }
        idle(); // the program's statements under way end first
        if (what == "down") {
            serverLink_->down();
        } else if (what == "stop") {
            serverLink_->stop();
        } else if (what == "up") {
            serverLink_->up();
        } else if (to) {
            serverLink_->losesReplyTo(*to);
        } else {
            serverLink_->losesReplyAfter(*after);
        }
    } else if (name == "hold-fills" || name == "release-fills") {
        holdFills(command);
    } else if (name == "today") {
        // A text that does not parse, or that reads as NoDate, fails; otherwise the runtime's
        // today answers with this day from now on.
        const auto day = rt::deformatDate(argument(0), "@d06.");
        if (!day || *day == rt::NoDate) {
            throw Failure{"a date written dd.mm.yyyy", argument(0)};
        }
        rt::setTodayForTests(*day);
    }
}

// hold-fills N: the lists read while shown stop after N rows; release-fills lets them go on.
void ScenarioRunner::holdFills(const Command& command) {
    if (command.name == "release-fills") {
        idle(); // what the program does with the rows held ends first
        rt::releaseFillsForTests();
        return;
    }
    const std::string& rows = command.arguments.at(0);
    // Only plain digits are taken, and "0" passes this check.
    if (rows.empty() || rows.find_first_not_of("0123456789") != std::string::npos) {
        throw Failure{"a number of rows", rows};
    }
    rt::holdFillsForTests(static_cast<std::size_t>(std::stoull(rows)));
}

void ScenarioRunner::openServerLink() {
    const std::string folder = std::filesystem::current_path().string();
    serverLink_.emplace();
    // An empty answer from open() means success, as with the database client; any other text fails
    // before the settings are written.
    if (const auto failed = serverLink_->open(folder); !failed.empty()) {
        throw Failure{"a link to the server that the scenario can cut", failed};
    }
    database().writeServerSettings(folder); // now naming the link's data source
}

void ScenarioRunner::checkRows(const Command& command) {
    idle();
    const auto rows = ui_.rowTexts(currentWindow(), controlOf(command.arguments.at(0)));
    // Each block line is compared, once both are clipped, with the row at its position; rows past
    // the end of the block are not checked, so the block need only be the start of the list.
    for (std::size_t i = 0; i < command.block.size(); ++i) {
        const std::string wanted(rt::clip(cp(command.block[i])));
        if (i >= rows.size()) {
            throw Failure{"row " + std::to_string(i + 1) + " \"" + command.block[i] + "\"",
                          "the list shows only " + std::to_string(rows.size()) + " rows"};
        }
        if (std::string(rt::clip(rows[i])) != wanted) {
            throw Failure{"row " + std::to_string(i + 1) + " \"" + utf8(wanted) + "\"",
                          "\"" + utf8(rows[i]) + "\""};
        }
    }
}

void ScenarioRunner::checkQuery(const Command& command) {
    std::string error;
    const auto rows = database().query(cp(command.arguments.at(0)), error);
    if (!rows) {
        throw Failure{"the query to run", utf8(error)};
    }
    std::vector<std::string> found;
    for (const auto& row : *rows) {
        std::string joined;
        std::size_t start = 0;
        // A row "a\tb" becomes clip("a"), then "|", then clip("b"); a row with no tab is one
        // clipped cell.
        while (true) {
            const auto tab = row.find('\t', start);
            joined += rt::clip(
                row.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) {
                break;
            }
            joined += '|';
            start = tab + 1;
        }
        found.push_back(joined);
    }
    std::vector<std::string> wanted;
    for (const auto& line : command.block) {
        wanted.emplace_back(rt::clip(cp(line)));
    }
    // Rows must match in number and in order, so the query itself has to fix the order of its
    // rows.
    if (found != wanted) {
        throw Failure{std::to_string(wanted.size()) + " rows:" + indentedLines(wanted),
                      std::to_string(found.size()) + " rows:" + indentedLines(found)};
    }
}

std::string ScenarioRunner::readFile(const std::string& name) const {
    // The name is converted to Windows-1250 before it is opened, like the other paths the runner
    // uses.
    std::ifstream in(cp(name), std::ios::binary);
    if (!in) {
        throw Failure{"the file \"" + name + "\"", "it cannot be read (or is not there)"};
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void ScenarioRunner::checkPdfPage(const Command& command) {
    const std::string& file = command.arguments.at(0);
    const std::string& page = command.arguments.at(1);
    const std::string& wanted = command.arguments.at(2);
    // Pages count from 1; "0" and any text that is not digits fail before pdftotext runs.
    if (!isNumber(page) || std::stoul(page) == 0) {
        throw Failure{"a page number from 1", "\"" + page + "\""};
    }
    if (!std::filesystem::exists(cp(file))) {
        throw Failure{"the file \"" + file + "\"", "it is not there"};
    }
    // pdftotext writes the text in UTF-8 to standard output ("-"), ending each page with a form
    // feed.
    const ProcessResult read = runProcess({"pdftotext", "-enc", "UTF-8", cp(file), "-"});
    if (read.exitCode != 0) {
        throw Failure{"the text of the PDF \"" + file + "\"", "pdftotext: " + read.errors};
    }
    std::vector<std::string> pages;
    std::size_t start = 0;
    // Text after the last form feed makes no page, so output for two pages that ends in a form
    // feed gives exactly two.
    for (std::size_t end; (end = read.output.find('\f', start)) != std::string::npos;
         start = end + 1) {
        pages.push_back(read.output.substr(start, end - start));
    }
    const std::size_t index = std::stoul(page) - 1;
    if (index >= pages.size()) {
        throw Failure{"page " + page + " of \"" + file + "\"",
                      std::to_string(pages.size()) + " pages"};
    }
    // The PDF's text is UTF-8 already, as the scenario's own text is.
    if (pages[index].find(wanted) == std::string::npos) {
        // The page is converted to Windows-1250 for the report only because indentedLines turns
        // its lines back to UTF-8.
        throw Failure{"page " + page + " of \"" + file + "\" containing \"" + wanted + "\"",
                      "it holds:" + indentedLines(splitLines(rt::utf8ToCp1250(pages[index])))};
    }
}

void ScenarioRunner::checkFileLines(const Command& command) {
    const std::string& name = command.arguments.at(0);
    // Whole lines are compared exactly, in Windows-1250 and without line ends, so a file made with
    // "file" in CR LF matches its own block; nothing is trimmed or clipped here.
    const auto found = splitLines(readFile(name));
    std::vector<std::string> wanted;
    for (const auto& line : command.block) {
        wanted.push_back(cp(line));
    }
    if (found != wanted) {
        throw Failure{"the file \"" + name + "\" with " + std::to_string(wanted.size()) +
                          " lines:" + indentedLines(wanted),
                      std::to_string(found.size()) + " lines:" + indentedLines(found)};
    }
}

void ScenarioRunner::copySample(const std::string& name) {
    // The sample comes from the sample folder and lands in the working folder under the last part
    // of its name: "sub/a.ini" is copied to "a.ini".
    const std::filesystem::path from = std::filesystem::path(options_.sampleFolder) / name;
    std::error_code error;
    std::filesystem::copy_file(from, std::filesystem::path(name).filename(),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        throw Failure{"the sample file \"" + from.string() + "\" copied", error.message()};
    }
}

void ScenarioRunner::writeFile(const Command& command) {
    const std::string path = cp(command.arguments.at(0));
    // Each line is converted and ended with CR LF; the stream is checked once, after all lines, so
    // a file that could not be opened or written fails there.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& line : command.block) {
        out << cp(line) << "\r\n";
    }
    if (!out) {
        throw Failure{"the file \"" + command.arguments.at(0) + "\" written", "it could not be"};
    }
}

void ScenarioRunner::report(const Script& script, const Command& command,
                            const Failure& failure) const {
    std::ostringstream out;
    // Gives the script's file, the command's line and its text as written; expected is left out
    // when empty, as for driver errors, and the driver's description of the program's state
    // follows.
    out << "FAILED " << script.file << ":" << command.line << ": " << command.source << '\n';
    if (!failure.expected.empty()) {
        out << "  expected: " << failure.expected << '\n';
    }
    out << "  found:    " << failure.found << '\n';
    out << "State of the program:\n" << utf8(ui_.describe());
    // Written to standard output in one piece and flushed, since the process may end with _Exit
    // right after.
    std::cout << out.str() << std::flush;
}

} // namespace scenario
