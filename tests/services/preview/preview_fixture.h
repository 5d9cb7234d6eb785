#pragma once

// A report of a given number of pages ("Stranica 3 od 12" and a name on page 3), the preview
// started on a procedure thread of its own, and what it left: its answer, the pages in its
// queue and its archive file.

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/report/report.h"
#include "runtime/ui/backend.h"
#include "runtime/ui/headless/backend.h"
#include "services/datamodel/datamodel_files.h"
#include "services/preview/report_preview.h"
#include "tests/services/temporary_folder.h"
#include "tests/support/cp.h"
#include "tests/support/patience.h"
#include "tests/support/report_pages.h"

#include <QProcess>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace preview_test {

using testsupport::pageName;
using testsupport::reportPages;

using namespace std::chrono_literals;
using rt::ui::WindowId;

// What the preview's thread saw when REPORTPREVIEW returned.
struct Outcome {
    int response = 0;
    std::vector<int> pagesLeft; // the numbers of the pages in the queue
    std::string archiveName;
    long long archivedRecords = -1;
    std::string firstArchivedPicture;
    bool printed = false; // previewAndPrint only
};

inline std::string pdfText(const std::string& pdf) {
    QProcess process;
    process.start("pdftotext", {QString::fromStdString(pdf), "-"});
    process.waitForFinished(30000);
    return process.readAllStandardOutput().toStdString();
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override { rt::ui::setBackend(ui); }

    void TearDown() override {
        if (!rt::waitUntilAllEnded(testsupport::patience)) {
            ADD_FAILURE() << "procedure threads still run:\n" << ui->describe();
        }
    }

    // Starts the preview (or, with `print`, the preview and the printing) of `count` pages.
    void start(int count, bool print = false) {
        pages_ = reportPages(count);
        rt::startThread(
            [this, print] {
                Outcome seen;
                if (print) {
                    seen.printed = services::previewAndPrint(pages_, "Preview test");
                } else {
                    REPORTPREVIEW(pages_);
                }
                seen.response = rt::GLOBALRESPONSE;
                for (const auto& page : pages_) {
                    seen.pagesLeft.push_back(page.number);
                }
                seen.archiveName = services::previewArchiveName();
                if (SOMEFILE.isOpen()) {
                    seen.archivedRecords = SOMEFILE.records();
                    if (seen.archivedRecords > 0 && SOMEFILE.set() && SOMEFILE.next()) {
                        seen.firstArchivedPicture = SOMEFILE.blob(0);
                    }
                }
                const std::lock_guard lock(mutex_);
                outcome_ = seen;
                ended_ = true;
            },
            0);
        preview_ = window("Pregled ispisa");
    }

    // Waits until the preview has returned and answers what it left.
    Outcome outcome() {
        EXPECT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui->describe();
        const std::lock_guard lock(mutex_);
        EXPECT_TRUE(ended_);
        return outcome_;
    }

    void idle() { ASSERT_TRUE(ui->waitIdle(testsupport::patience)) << ui->describe(); }

    WindowId window(std::string_view caption) {
        EXPECT_TRUE(ui->waitIdle(testsupport::patience)) << ui->describe();
        const auto found = ui->findWindow(cp(caption));
        if (!found) {
            ADD_FAILURE() << "no window \"" << caption << "\":\n" << ui->describe();
            return 0;
        }
        return found->id;
    }

    int control(WindowId window, std::string_view reference) {
        return ui->findControl(window, cp(reference));
    }

    void press(std::string_view text, WindowId in = 0) {
        idle();
        const WindowId target = in != 0 ? in : preview_;
        ui->press(target, ui->findPressable(target, cp(text)));
    }

    void type(std::string_view reference, std::string_view text, WindowId in = 0) {
        idle();
        const WindowId target = in != 0 ? in : preview_;
        ui->type(target, control(target, reference), cp(text));
    }

    // What a control shows, blanks around it cut, once every thread is idle.
    std::string shownIn(WindowId window, std::string_view reference) {
        idle();
        return rt::cp1250ToUtf8(
            std::string(rt::trim(ui->shownText(window, control(window, reference)))));
    }

    std::string status(int zone) {
        idle();
        const auto props = ui->windowProps(preview_);
        const auto index = static_cast<std::size_t>(zone - 1);
        return index < props.status.size() ? rt::cp1250ToUtf8(props.status[index].text) : "";
    }

    bool exists(int id) {
        idle();
        for (const auto& state : ui->controls(preview_)) {
            if (state.id == id) {
                return true;
            }
        }
        return false;
    }

    rt::ui::ControlState state(int id) {
        idle();
        return ui->control(preview_, id);
    }

    // The page that an image control shows (0 when hidden or none).
    int pageShownBy(int id) {
        if (!exists(id) || !ui->isVisible(preview_, id)) {
            return 0;
        }
        const auto s = state(id);
        const auto found = s.properties.find("PageNumber");
        return found == s.properties.end() ? 0 : std::stoi(found->second);
    }

    // The pages that the thumbnails show, in reading order (hidden ones left out).
    std::vector<int> thumbnails() {
        std::vector<int> shown;
        for (int k = 1; k <= 100; ++k) {
            if (const int page = pageShownBy(203 + k)) {
                shown.push_back(page);
            }
        }
        return shown;
    }

    std::shared_ptr<rt::ui::HeadlessBackend> ui = std::make_shared<rt::ui::HeadlessBackend>();
    services_test::TemporaryCurrentFolder folder;
    WindowId preview_ = 0;

private:
    std::vector<rt::report::Page> pages_;
    std::mutex mutex_;
    Outcome outcome_;
    bool ended_ = false;
};

} // namespace preview_test
