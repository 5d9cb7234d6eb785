// The toolkit's own texts as the program shows them: Croatian, with the translation's odd
// texts mended and dates, sizes and kinds of files written the Croatian way.

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(ToolkitTranslations, ThePrintersFileIsALocalFileAndTheDialogsSpeakCroatian) {
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Local file"),
              QString::fromUtf8("Lokalna datoteka"));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QString::fromUtf8("Ispiši"));
}

TEST(ToolkitTranslations, DatesAndSizesInTheDialogsAreWrittenTheCroatianWay) {
    const QDateTime modified(QDate(2026, 12, 14), QTime(22, 5));
    const QString shown = QLocale().toString(modified, QLocale::ShortFormat);
    EXPECT_FALSE(shown.contains(QStringLiteral("Dec"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("14."))) << shown.toStdString();
    EXPECT_EQ(QLocale().language(), QLocale::Croatian);
    EXPECT_FALSE(QLocale().formattedDataSize(12).contains(QStringLiteral("bytes")))
        << QLocale().formattedDataSize(12).toStdString();
}

} // namespace
