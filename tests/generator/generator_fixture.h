/*
 * Gives each generator test an empty folder of its own under the temporary directory and makes it
 * the current directory, so that files named relatively, such as setup_app.inc or
 * radnidir/proba.sql, are read and written there. The setup queue and the connection and project
 * globals are emptied before and after each test. parameters fills the queue, write and read move
 * files byte for byte, and rows reads a catalogue back as text lines. runner runs the code under
 * test on a procedure thread and returns the message boxes it showed.
 */
#pragma once

// A temporary current folder for the schema tool, a procedure thread whose message boxes are
// recorded and answered, and helpers to read the catalogues and the files the tool writes.

#include "generator/catalog_files.h"
#include "generator/settings.h"
#include "procedure_runner.h"
#include "runtime/data/field_access.h"
#include "services/layouts/layout_upgrade.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace generator_test {

using services_test::always;
using services_test::cp;
using services_test::ProcedureRunner;
using services_test::ShownBox;

class GeneratorFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep the folders of parallel runs and of different
        // tests apart; remove_all clears what an earlier run with the same name left.
        folder_ = std::filesystem::temp_directory_path() /
                  ("tabgrif-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        previous_ = std::filesystem::current_path();
        // The previous folder is saved before the change, because TearDown has to return to it.
        std::filesystem::current_path(folder_);
        LOCUS_DOUPGRADEFILE = 0;
        resetSettings();
    }
    void TearDown() override {
        // Going back before removing the folder keeps the process from being left inside a folder
        // that no longer exists.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
        resetSettings();
    }

    static void resetSettings() {
        generator::SetupQueue.free();
        generator::GLO_HOST = "";
        generator::GLO_PORT = 0;
        generator::GLO_USER = "";
        generator::GLO_PASSWORD = "";
        generator::GLO_DATEBASE = "";
        generator::ProjectName = "";
        generator::ProjectPath = "";
    }

    // Puts parameters into the queue as the start-up does.
    static void parameters(const std::vector<std::pair<std::string, std::string>>& entries) {
        for (const auto& [name, value] : entries) {
            // Both fields go into the queue's buffer before add appends it, so each entry becomes
            // one queued row.
            generator::SetupQueue.buffer().NAREDBA = name;
            generator::SetupQueue.buffer().OPISNAREDBE = value;
            generator::SetupQueue.add();
        }
    }

    void write(const std::string& name, const std::string& text) {
        // Binary mode keeps "\r\n" as written. The stream is a temporary, so the file is closed
        // and complete before the statement ends.
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        // A file that cannot be opened yields an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The rows of a catalogue in record order, each the listed fields' texts joined by "|".
    static std::vector<std::string> rows(rt::data::TableBase& file,
                                         const std::vector<std::string>& fields) {
        std::vector<std::string> result;
        // A table that was closed is opened here and closed again afterwards, leaving it as it was
        // found; if it cannot be opened, the result is empty, just as for an empty catalogue.
        const bool wasOpen = file.isOpen();
        if (!wasOpen && !file.open()) {
            return result;
        }
        file.set();
        while (file.next()) {
            std::string row;
            for (const auto& name : fields) {
                // For the fields {"TB:NAZIV", "TB:OPIS"} of the donor table this gives
                // "donor|Donor".
                row += (row.empty() ? "" : "|") +
                       rt::data::fieldText(file.declaration().field(name), file.recordBytes());
            }
            result.push_back(row);
        }
        if (!wasOpen) {
            file.close();
        }
        return result;
    }

    const std::filesystem::path& folder() const { return folder_; }

    ProcedureRunner runner;

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

} // namespace generator_test
