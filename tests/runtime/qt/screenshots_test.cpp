// Not a test of its own: scripts/screenshots runs it under Xvfb to take the pictures of
// docs/screenshots (the control-kinds window, a list in immediate mode with a page of rows,
// a message box with the program's own button texts, and the demonstration frame holding them:
// mdi-windows.png).

#include "runtime/qt/gui_host.h"
#include "runtime/qt/qt_driver.h"
#include "runtime/qt/request_view.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "test_windows.h"

#include <QDir>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyleOptionTitleBar>
#include <QWidget>
#include <atomic>
#include <gtest/gtest.h>

namespace qttest {
namespace {

using namespace rt::ui;
using rt::qt::GuiHost;

// The folder comes from VOMAR_SCREENSHOTS when it is set and not empty; otherwise it is a path
// relative to the working directory.
QString screenshotFolder() {
    const QByteArray folder = qgetenv("VOMAR_SCREENSHOTS");
    return folder.isEmpty() ? QStringLiteral("docs/screenshots") : QString::fromLocal8Bit(folder);
}

// A picture under a title bar drawn by the style, as a window manager would frame it (the
// X server under which the pictures are taken runs none).
QPixmap withTitleBar(const QPixmap& content, const QString& title, const QWidget& window) {
    // The option is filled from the window, so the style draws with the window's palette, font and
    // icon, in the active state, with the label, close button and system menu.
    QStyleOptionTitleBar option;
    option.initFrom(&window);
    option.text = title;
    option.icon = window.windowIcon();
    option.titleBarFlags =
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    option.subControls =
        QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarCloseButton | QStyle::SC_TitleBarSysMenu;
    option.titleBarState = Qt::WindowActive;
    option.state |= QStyle::State_Active;
    // The bar's height comes from the style for this option, and the picture grows by it: content
    // W × H becomes W × (H + height).
    const int height = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window);
    option.rect = QRect(0, 0, content.width(), height);
    QPixmap framed(content.width(), content.height() + height);
    // The fill comes first, so any part the style leaves unpainted has the window colour.
    framed.fill(window.palette().color(QPalette::Window));
    QPainter painter(&framed);
    window.style()->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, &window);
    painter.drawPixmap(0, height, content);
    return framed;
}

// Saves the picture of the window's top-level widget (an MDI child with its title bar).
void saveWindow(WindowId window, const QString& name) {
    // onGui runs the grab on the GUI thread and returns whether the file was saved.
    const bool saved = qtWidgets().onGui([window, name](GuiHost& host) {
        QWidget* shown = host.window(window)->root();
        return shown->grab().save(QDir(screenshotFolder()).filePath(name));
    });
    EXPECT_TRUE(saved) << name.toStdString();
}

// Saves what the screen shows of a top-level window (with what lies over it), framed.
void saveTopLevel(QWidget* (*find)(GuiHost&), const QString& name) {
    const bool saved = qtWidgets().onGui([find, name](GuiHost& host) {
        QWidget* window = find(host);
        // grabWindow(0) takes the whole screen, and cutting out the frame geometry keeps whatever
        // lies on top of the window, such as the MDI children.
        const QPixmap shown =
            QGuiApplication::primaryScreen()->grabWindow(0).copy(window->frameGeometry());
        return withTitleBar(shown, window->windowTitle(), *window)
            .save(QDir(screenshotFolder()).filePath(name));
    });
    EXPECT_TRUE(saved) << name.toStdString();
}

// The application frame that holds the windows of the pictures.
void frameProcedure(std::atomic<bool>& done) {
    Window frame(cp("VUZ Solvara ver. d_23.06.22 v_15:52"), {}, WindowKind::Frame);
    frame.setFont({"Verdana", 0, {}, 0});
    auto& view = frame.menu("&Pregled i obrada podataka");
    frame.item("Export Import podataka", view.id());
    frame.item(cp("Sređivanje podataka"), view.id());
    auto& settings = frame.menu("Dodatne postavke");
    frame.item(cp("Učenje povezivanja spola"), settings.id());
    auto& codes = frame.menu(cp("Šifrarnici"));
    frame.item("Praznici i blagdani", codes.id());
    frame.item("&Odabir printer").setStatusText("Odabir printera");
    frame.item("Arhiviranje");
    frame.toolButton("").setIcon("setup.ico").setTip("Parametri");
    frame.add(ControlKind::Line, {}, toolBarParent);
    frame.toolString(cp("Društvo Crvenog križa | Ulica 1 | Đakovo"));
    frame.toolString(cp("Šime Ćurić"));
    for (const char* text : {"Davališta", "Mjesta", "Uvoz", "Ispis", "Kateg.", "Kartice", "Evid.",
                             "Org.", "Priz.", "Akcije", "Davatelji"}) {
        frame.toolButton(cp(text));
    }
    auto& setup = frame.toolButton("", "?SETUP").setIcon("meni.ico").setTip("Podesavanja rada");
    frame.setStatusZones({160, -1});
    frame.setStatus(1, cp("Korisnik: Šime Ćurić"));
    frame.setStatus(2, "Spreman");
    frame.open();
    // Events other than the ?SETUP press are read and passed over.
    while (auto event = frame.nextEvent()) {
        if (event->kind == EventKind::Accepted && event->control == setup.id()) {
            break;
        }
    }
    done = true;
}

// The DISABLED_ prefix keeps gtest from running this test unless disabled tests are asked for.
TEST(Screenshots, DISABLED_Take) {
    ASSERT_TRUE(QDir().mkpath(screenshotFolder()));
    rt::ui::setBackend(qtBackend());
    Player p(qtDriver());
    std::atomic<bool> frameDone{false};
    // The frame opens first, so the MDI-child windows opened after it have it to sit in.
    p.start([&] { frameProcedure(frameDone); });
    const auto frame = p.window("VUZ Solvara");

    FormData form;
    EventLog formLog;
    p.start([&] { formProcedure(form, formLog, WindowKind::MdiChild); });
    const auto w = p.window("Obrazac sa svim");
    p.ui.type(w, p.control(w, "Ime"), cp("Čedomir Ćosić"));
    p.ui.type(w, p.control(w, "Iznos"), "1234");
    p.ui.press(w, p.ui.findPressable(w, "Aktivan"));
    p.ui.press(w, p.ui.findPressable(w, cp("Žensko")));
    p.ui.selectRow(w, p.control(w, "list"), 3);
    p.ui.focus(w, p.control(w, "Iznos"));
    p.idle();
    saveWindow(w, QStringLiteral("control-kinds.png"));

    ListData list;
    EventLog listLog;
    p.start([&] { numberListProcedure(list, listLog, WindowKind::MdiChild); });
    const auto l = p.window("Popis brojeva");
    p.ui.resize(l, {0, 0, 230, 150});
    p.ui.key(l, p.control(l, "list"), key::pgDn);
    p.ui.key(l, p.control(l, "list"), key::down);
    p.ui.key(l, p.control(l, "list"), key::down);
    p.idle();
    saveWindow(l, QStringLiteral("list-immediate.png"));
    // This is taken after both children are open, so the frame picture shows them inside it.
    saveTopLevel([](GuiHost& host) { return host.frame()->root(); },
                 QStringLiteral("mdi-windows.png"));

    std::atomic<int> answer{0};
    p.start([&] {
        // The buttons are given as bar-separated texts, and the answer read back is the chosen
        // button's position.
        answer = message(cp("Brisanje davatelja Đurđa Šimić (OIB 12345678903)?|Čćžšđ ČĆŽŠĐ: "
                            "obrisat će se i sva njegova davanja."),
                         cp("Brisanje"), Icon::Question, "---DA---|---NE---", 2);
    });
    // idle lets the box appear before requestsInOrder().at(0) looks for it; at() throws if there
    // is none.
    p.idle();
    saveTopLevel([](GuiHost& host) { return host.requestsInOrder().at(0)->widget(); },
                 QStringLiteral("message-box.png"));
    p.answer("Brisanje davatelja", "---NE---");
    // ---NE--- is the second button, so the message returns 2.
    EXPECT_EQ(answer, 2);

    // Each procedure is ended by its own closing button, the frame last, before waiting for all
    // threads to end.
    p.ui.press(l, p.ui.findPressable(l, "Zatvori"));
    p.ui.press(w, p.ui.findPressable(w, "U redu"));
    p.ui.press(frame, p.control(frame, "?SETUP"));
    p.endAll();
}

} // namespace
} // namespace qttest
