// The layout editor ("Podesi prikaz podataka") on the headless backend, opened from the data
// view over a local layout file in a folder of its own: a layout whose write fails, and a
// printer that cannot be stored, say what failed and say nothing of success; the editor stays
// open with its edits.

#include "reports/view/data_view.h"
#include "reports/view/report_rows.h"
#include "runtime/core/text.h"
#include "services/datamodel/datamodel_files.h"
#include "tests/runtime/ui/ui_test_support.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <variant>

namespace {

class LayoutEditorTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path().toStdString());
        const char* config = std::getenv("XDG_CONFIG_HOME");
        previousConfig = config != nullptr ? std::optional<std::string>(config) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (folder.path().toStdString() + "/config").c_str(), 1);
        reports::fillReportRows({{"  Zagreb", "  1"}, {"  Split", "  7"}});
    }
    void TearDown() override {
        UiTest::TearDown();
        rt::data::TableBase::closeAllOnThisThread();
        if (previousConfig) {
            ::setenv("XDG_CONFIG_HOME", previousConfig->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        std::filesystem::current_path(previous);
    }

    // The data view with its layout editor open, a column title typed into it.
    rt::ui::WindowId openEditor() {
        start([] { PRIKAZPODATAKA("Solvara_UREDJIVAC", 0); });
        answer("Pogreška kod podešavanje ispisa"); // the master is made
        view = window("Naziv Raporta:");
        ui->press(view, control(view, "?BUTTON1:3"));
        answer("Pogreška kod podešavanje ispisa"); // the working copy is made
        const auto editor = window("Podesi prikaz podataka");
        ui->type(editor, control(editor, "?QXI:COLNAZIV_1"), "Mjesto");
        idle();
        return editor;
    }

    void answer(std::string_view text) {
        idle();
        ASSERT_TRUE(ui->findMessage(cp(text)).has_value()) << text << "\n" << ui->describe();
        ui->answerMessage("OK");
    }

    // Every saved layout changed by another station behind the editor's back.
    static void changeEveryLayoutElsewhere() {
        ASSERT_TRUE(QXISPIS.open()) << rt::errorText();
        ASSERT_TRUE(QXISPIS.set());
        int changed = 0;
        while (QXISPIS.next()) {
            QXISPIS->HORPOMAK = QXISPIS->HORPOMAK + 1;
            ASSERT_TRUE(QXISPIS.put()) << rt::errorText();
            ++changed;
        }
        EXPECT_GT(changed, 0);
        QXISPIS.close();
    }

    void closeAll(rt::ui::WindowId editor) {
        ui->close(editor);
        idle();
        ui->press(view, control(view, "?BUTTON1:7"));
        idle();
        EXPECT_FALSE(isOpen("Naziv Raporta:"));
    }

    QTemporaryDir folder;
    std::filesystem::path previous;
    std::optional<std::string> previousConfig;
    rt::ui::WindowId view{};
};

TEST_F(LayoutEditorTest, ALayoutThatCannotBeWrittenSaysWhyAndKeepsTheEditorOpenWithItsEdits) {
    const auto editor = openEditor();
    changeEveryLayoutElsewhere();
    ui->press(editor, control(editor, "?BUTTON1:3"));
    idle();
    const auto failed = ui->findMessage(cp("Podaci nisu upisani: "));
    ASSERT_TRUE(failed.has_value()) << ui->describe();
    const std::string text = std::get<rt::ui::MessageBoxSpec>(failed->spec).text;
    EXPECT_NE(text.find("Another Station"), std::string::npos) << text;
    EXPECT_FALSE(ui->findMessage("Upisani podaci").has_value());
    ui->answerMessage("OK");
    idle();
    EXPECT_FALSE(ui->findMessage("Upisani podaci").has_value()) << ui->describe();
    ASSERT_TRUE(isOpen("Podesi prikaz podataka"));
    EXPECT_EQ(rt::trim(shown(editor, "?QXI:COLNAZIV_1")), "Mjesto");
    closeAll(editor);
}

TEST_F(LayoutEditorTest, APrinterThatCannotBeStoredSaysWhichFileAndWhy) {
    // Where the settings file should be stands a folder.
    std::filesystem::create_directories(reports::qx6IniPath());
    const auto editor = openEditor();
    ui->type(editor, control(editor, "?R:PDFPRINTER"), "PDF");
    idle();
    ui->press(editor, control(editor, "?BUTTON4:2"));
    idle();
    const auto failed = ui->findMessage("Printer nije spremljen.");
    ASSERT_TRUE(failed.has_value()) << ui->describe();
    const std::string text = std::get<rt::ui::MessageBoxSpec>(failed->spec).text;
    EXPECT_NE(text.find(reports::qx6IniPath()), std::string::npos) << text;
    EXPECT_FALSE(ui->findMessage("Spremljeno").has_value());
    ui->answerMessage("OK");
    idle();
    EXPECT_TRUE(isOpen("Podesi prikaz podataka"));
    closeAll(editor);
}

} // namespace
