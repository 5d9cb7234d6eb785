// The tool behind docs/screenshots/postcard-page.png (no test): the address side and the
// second side of one postcard, each on the horizontal card of its coordinate set, drawn as
// the preview draws a page and put side by side (the top of each page, where the card lies).
//
//     postcard_page_picture docs/screenshots/postcard-page.png

#include "correspondence/postcard_report.h"
#include "runtime/core/cp1250.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

using correspondence::PostcardPage;
using correspondence::PostcardSide;

constexpr int dotsPerInch = 110;

KordinatedopisnicaRecord coordinateSet() {
    KordinatedopisnicaRecord set{};
    set.ID = 1;
    set.REPORT = "AT[5,5,200,140] TYPEFACE[Arial] FONTSIZE[10]";
    set.PREZIMEIME = "AT[110,70,90,8] TYPEFACE[Arial] FONTSIZE[12] FONTSTYLE[700]";
    set.ADRESA = "AT[110,80,90,8] TYPEFACE[Arial] FONTSIZE[11]";
    set.MJESTO = "AT[110,90,90,8] TYPEFACE[Arial] FONTSIZE[11]";
    set.MJESTOODRZAVANJA = "AT[10,20,120,8] TYPEFACE[Arial] FONTSIZE[12] FONTSTYLE[700]";
    set.DATUM1 = "AT[10,40,70,6] TYPEFACE[Arial] FONTSIZE[10]";
    set.VRIJEME1 = "AT[85,40,40,6] TYPEFACE[Arial] FONTSIZE[10]";
    set.DATUM2 = "AT[10,48,70,6] TYPEFACE[Arial] FONTSIZE[10]";
    set.VRIJEME2 = "AT[85,48,40,6] TYPEFACE[Arial] FONTSIZE[10]";
    set.NAPOMENA = "AT[10,80,120,6] TYPEFACE[Arial] FONTSIZE[10] FONTCOL[255]";
    return set;
}

DopisniceRecord postcard() {
    DopisniceRecord row{};
    row.IDP = 1;
    row.PREZIMEIME = rt::utf8ToCp1250("Šimić Đurđa");
    row.ADRESA = rt::utf8ToCp1250("Ulica Đure Šporera 12");
    row.MJESTO = "51000 Rijeka";
    row.MJESTOODRZAVANJA = rt::utf8ToCp1250("Dom zdravlja Čakovec");
    row.DATUM1 = "06. srpanj 2026. ponedjeljak";
    row.VRIJEME1 = "08:00 - 12:00";
    row.DATUM2 = "08. srpanj 2026. srijeda";
    row.VRIJEME2 = "08:00 - 12:00";
    row.NAPOMENA = "Ponesite osobnu iskaznicu";
    return row;
}

// The top of the first page of a side: the card of 210 x 149 mm and a margin.
QImage sideImage(PostcardSide side) {
    const auto pages = correspondence::renderPostcards({side, PostcardPage::Horizontal},
                                                       coordinateSet(), {postcard()}, dotsPerInch);
    if (!pages || pages->empty()) {
        return {};
    }
    const QImage page = rt::report::pageImage(pages->front(), dotsPerInch);
    return page.copy(0, 0, page.width(), dotsPerInch * 6200 / 1000);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: postcard_page_picture <file.png>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    const QImage address = sideImage(PostcardSide::Address);
    const QImage second = sideImage(PostcardSide::Second);
    if (address.isNull() || second.isNull()) {
        return 1;
    }
    QImage both(address.width() + second.width() + 12, address.height(), QImage::Format_RGB32);
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawImage(0, 0, address);
    painter.drawImage(address.width() + 12, 0, second);
    painter.end();
    return both.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
