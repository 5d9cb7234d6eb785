// What the X display ($DISPLAY) shows, for the desktop smoke test:
//
//   screen_probe grab FILE.png
//       saves the screen as a PNG file;
//   screen_probe wait X Y WIDTH HEIGHT has|lacks RRGGBB SECONDS
//       waits until the rectangle has (or no longer has) a pixel of the colour (each channel
//       within 48), looking again and again, for at most SECONDS; exit code 0 when it came,
//       1 when the time ran out.
//
// A person sees a window that is no window of the X server (a window inside the frame) by
// what the screen shows; so does the test.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QImage screenImage() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->grabWindow(0).toImage() : QImage();
}

bool near(QRgb pixel, QRgb wanted) {
    return std::abs(qRed(pixel) - qRed(wanted)) <= 48 &&
           std::abs(qGreen(pixel) - qGreen(wanted)) <= 48 &&
           std::abs(qBlue(pixel) - qBlue(wanted)) <= 48;
}

bool regionHas(const QImage& image, const QRect& region, QRgb colour) {
    const QRect inside = region.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (near(image.pixel(x, y), colour)) {
                return true;
            }
        }
    }
    return false;
}

int usage() {
    std::fprintf(stderr, "usage: screen_probe grab FILE.png\n"
                         "       screen_probe wait X Y WIDTH HEIGHT has|lacks RRGGBB SECONDS\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "grab" && argc == 3) {
        if (!screenImage().save(QString::fromLocal8Bit(argv[2]), "PNG")) {
            std::fprintf(stderr, "screen_probe: cannot save %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (command != "wait" || argc != 9) {
        return usage();
    }
    const QRect region(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                       std::atoi(argv[5]));
    const std::string mode = argv[6];
    const QRgb colour = static_cast<QRgb>(std::strtoul(argv[7], nullptr, 16)) | 0xFF000000U;
    const qint64 limit = std::atoll(argv[8]) * 1000;
    if (mode != "has" && mode != "lacks") {
        return usage();
    }
    QElapsedTimer clock;
    clock.start();
    while (true) {
        if (regionHas(screenImage(), region, colour) == (mode == "has")) {
            return 0;
        }
        if (clock.elapsed() > limit) {
            return 1;
        }
        QThread::msleep(50); // looks again; the condition is what counts, not the time
    }
}
