// The tool behind docs/screenshots/label-page.png (no test): the first page of a label report
// on a new sheet of 3 x 8 labels, from row 2 column 1, drawn as the preview draws a page.
//
//     label_page_picture docs/screenshots/label-page.png

#include "correspondence/label_report.h"
#include "correspondence/label_sheet.h"
#include "runtime/core/cp1250.h"

#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: label_page_picture <file.png>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    EtikoorRecord sheet{};
    correspondence::setNewSheetValues(sheet);
    sheet.SIFRA = rt::Decimal(1);
    const char* names[][3] = {{"Čavlović Ćiril", "Žitna 5", "10000, Zagreb"},
                              {"Šimić Đurđa", "Šporerova 12", "51000, Rijeka"},
                              {"Kovač Ana", "Ilica 1", "10000, Zagreb"},
                              {"Žužić Šime", "Čakovečka 3", "40000, Čakovec"}};
    std::vector<EtiketeRecord> labels;
    for (int i = 0; i < 12; ++i) {
        EtiketeRecord label{};
        label.S1 = rt::utf8ToCp1250(names[i % 4][0]);
        label.S2 = rt::utf8ToCp1250(names[i % 4][1]);
        label.S3 = rt::utf8ToCp1250(names[i % 4][2]);
        labels.push_back(label);
    }
    const auto pages = correspondence::renderLabels(sheet, labels, 2, 1, 96);
    if (!pages || pages->empty()) {
        return 1;
    }
    QImage image = rt::report::pageImage(pages->front(), 96);
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
