// The preview on the Qt widgets: the pages show as pictures, thumbnails and zoomed. The
// disabled test takes docs/screenshots/preview.png on a virtual X display, run from the
// project's root with QT_QPA_PLATFORM=xcb under `xvfb-run -a -s "-screen 0 1280x900x24"` as
//     build/tests/services/preview/test_services_preview_qt --gtest_also_run_disabled_tests
//         --gtest_filter='PreviewScreenshot.*'

#include "preview_fixture.h"
#include "runtime/qt/control_view.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/qt_driver.h"
#include "runtime/qt/window_view.h"
#include "tests/support/patience.h"
#include "tests/support/qt_test_driver.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace preview_qt {

using testsupport::driver;
using testsupport::widgets;

namespace {

using namespace std::chrono_literals;
using rt::ui::WindowId;

// Unlike PreviewTest, this fixture installs no backend of its own. It drives the real Qt widgets
// through testsupport's driver(). Control ids and button labels are the same as in the headless
// tests.
class PreviewOnQt : public ::testing::Test {
protected:
    void TearDown() override {
        // A preview still open here, because a test never pressed a closing button, fails the test
        // with the driver's description of its windows.
        ASSERT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui.describe();
    }

    void start(int count) {
        pages_ = preview_test::reportPages(count);
        // The thread reads the member pages_, so the vector must outlive it. TearDown waits for
        // every procedure thread before the fixture is destroyed.
        rt::startThread([this] { REPORTPREVIEW(pages_); }, 0);
        rt::ui::WindowId found = 0;
        // The window appears asynchronously. found stays 0 until a window with that caption exists
        // or the 20 seconds run out, and the ASSERT below stops the test in that case.
        ui.waitUntil(
            [&] {
                const auto window = ui.findWindow("Pregled ispisa");
                found = window ? window->id : 0;
                return found != 0;
            },
            20s);
        ASSERT_NE(found, 0u) << ui.describe();
        preview_ = found;
        // Waits until the first layout and pictures are done, so the checks that follow see a
        // settled window.
        idle();
    }

    void idle() { ASSERT_TRUE(ui.waitIdle(testsupport::patience)) << ui.describe(); }

    void press(std::string_view text) {
        // Idling before the press ensures the button exists. Idling after it lets the preview
        // finish its reaction before the next check reads the widgets.
        idle();
        ui.press(preview_, ui.findPressable(preview_, cp(text)));
        idle();
    }

    // The size of the picture that an image control of the preview shows (empty: none).
    QSize pictureSize(int control) {
        // onGui runs the lambda on the GUI thread and hands back its result, because Qt widgets
        // may only be touched there.
        return widgets().onGui([this, control](rt::qt::GuiHost& host) {
            auto* view = host.window(preview_)->control(control);
            // The picture label may sit inside the control's widget, for example in a scroll area,
            // or be the widget itself. A child is looked for first, then the widget is cast.
            const auto* label = view == nullptr ? nullptr : view->widget()->findChild<QLabel*>();
            if (label == nullptr) {
                label = view == nullptr ? nullptr : qobject_cast<QLabel*>(view->widget());
            }
            // A label without a picture has a null pixmap, whose size is empty. So isEmpty()
            // covers both "no label" and "no picture".
            return label == nullptr ? QSize{} : label->pixmap().size();
        });
    }

    rt::ui::UserDriver& ui = driver();
    WindowId preview_ = 0;

private:
    std::vector<rt::report::Page> pages_;
    // Any files the preview writes, such as its archive, land in a folder of the test's own.
    services_test::TemporaryCurrentFolder folder_;
};

TEST_F(PreviewOnQt, ThumbnailsAndTheZoomedPageShowThePages) {
    start(2);
    // These tests check real pixmaps, which the headless tests cannot. Control 204 is the first
    // thumbnail and 102 the zoomed page. "Odustajanje" closes the preview so that TearDown finds
    // no thread.
    EXPECT_FALSE(pictureSize(204).isEmpty()) << "the first thumbnail shows no picture";
    press("&100 Posto");
    EXPECT_FALSE(pictureSize(102).isEmpty()) << "the zoomed page shows no picture";
    press("Odustajanje");
}

TEST_F(PreviewOnQt, AMouseClickOnAThumbnailZoomsItsPage) {
    start(2);
    // Builds a left-button press at the centre of the thumbnail's viewport. sendEvent delivers it
    // synchronously on the GUI thread. The lambda returns false when control 204 is not a scroll
    // area.
    const bool clicked = widgets().onGui([this](rt::qt::GuiHost& host) {
        auto* view = host.window(preview_)->control(204);
        auto* area = view == nullptr ? nullptr : qobject_cast<QAbstractScrollArea*>(view->widget());
        if (area == nullptr) {
            return false;
        }
        const QPointF centre = QRectF(area->viewport()->rect()).center();
        // QMouseEvent needs the global position as well as the local one, so the centre is mapped
        // through the viewport.
        QMouseEvent press(QEvent::MouseButtonPress, centre, area->viewport()->mapToGlobal(centre),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area->viewport(), &press);
        return true;
    });
    ASSERT_TRUE(clicked) << "the thumbnail is no picture view";
    idle();
    // Index 1 is the page zone and index 2 the zoom zone. The fixture's status() counts these
    // zones from 1, not 0.
    const auto status = ui.windowProps(preview_).status;
    // Asserted first so that the indexing below cannot run past the end of the zones.
    ASSERT_GE(status.size(), 3u);
    EXPECT_EQ(status[2].text, cp("Zum (širina stranice)"));
    EXPECT_EQ(status[1].text, "Page 1 of 2");
    press("Odustajanje");
}

QString screenshotFolder() {
    const QByteArray folder = qgetenv("VOMAR_SCREENSHOTS");
    // The environment variable, when set and not empty, overrides the folder. Otherwise the
    // relative path only reaches docs/screenshots when the test runs from the project's root.
    return folder.isEmpty() ? QStringLiteral("docs/screenshots") : QString::fromLocal8Bit(folder);
}

// A suite of its own lets the filter in the file's opening comment select just this test.
class PreviewScreenshot : public PreviewOnQt {};

// The window's picture under a title bar drawn by the style, as a window manager would
// frame it (the X server under which the pictures are taken runs none).
bool saveFramed(QWidget& window, const QString& name) {
    // grab() renders only the widget's contents, with no frame, so the title bar is drawn
    // separately above it.
    const QPixmap content = window.grab();
    QStyleOptionTitleBar option;
    option.initFrom(&window);
    option.text = window.windowTitle();
    option.titleBarFlags =
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    option.subControls =
        QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarCloseButton | QStyle::SC_TitleBarSysMenu;
    option.titleBarState = Qt::WindowActive;
    option.state |= QStyle::State_Active;
    // The style decides the title bar's height. The final picture is taller than the grab by
    // exactly that much.
    const int height = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window);
    option.rect = QRect(0, 0, content.width(), height);
    QPixmap framed(content.width(), content.height() + height);
    // A new QPixmap's contents are undefined, so it is filled before the title bar is drawn over
    // its top strip.
    framed.fill(window.palette().color(QPalette::Window));
    QPainter painter(&framed);
    window.style()->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, &window);
    // The grabbed contents go below the title bar, starting at y equal to its height.
    painter.drawPixmap(0, height, content);
    // The painter must end before the pixmap is saved.
    painter.end();
    // Returns false when the file cannot be written, which is why the test creates the folder with
    // mkpath first.
    return framed.save(QDir(screenshotFolder()).filePath(name));
}

// The DISABLED_ prefix keeps the test out of ordinary runs. It only runs with
// --gtest_also_run_disabled_tests.
TEST_F(PreviewScreenshot, DISABLED_TwoPagesSideBySideAndOneZoomed) {
    start(2);
    // A fixed 480 by 340 window keeps the pictures the same size on every run.
    ui.resize(preview_, {0, 0, 480, 340});
    idle();
    // Typing 2 into the pages-across spin box puts the two pages side by side.
    ui.type(preview_, ui.findControl(preview_, "?PAGESACROSS"), "2");
    idle();
    ASSERT_TRUE(QDir().mkpath(screenshotFolder()));
    // Each save renders the preview's root widget on the GUI thread.
    const auto save = [this](const QString& name) {
        return widgets().onGui([this, name](rt::qt::GuiHost& host) {
            return saveFramed(*host.window(preview_)->root(), name);
        });
    };
    EXPECT_TRUE(save(QStringLiteral("preview.png")));
    press("&100 Posto");
    EXPECT_TRUE(save(QStringLiteral("preview-zoom.png")));
    press("Odustajanje");
}

} // namespace
} // namespace preview_qt
