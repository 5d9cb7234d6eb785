// The toolkit's own dialogs get accelerators that no two of their captions share; and the
// contrast by which a text reads on its background.

#include "qt_test_support.h"
#include "runtime/qt/qt_driver.h"
#include "runtime/qt/unique_accelerators.h"
#include "runtime/ui/contrast.h"

#include <QAbstractButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <gtest/gtest.h>
#include <set>

namespace {

TEST(UniqueAccelerators, ASharedLetterMovesToAnotherOfTheLaterCaption) {
    struct Case {
        std::vector<QString> captions;
        std::vector<QString> unique;
    };
    const Case cases[] = {
        // The first holder keeps it; the second takes its next free letter.
        {{"&Ime", "&Ispis u datoteku", "Svo&jstva"}, {"&Ime", "I&spis u datoteku", "Svo&jstva"}},
        // A letter that a later caption holds is not taken from it: none is left here.
        {{"&Ime", "&Is", "&Spis"}, {"&Ime", "Is", "&Spis"}},
        // No letter left: the accelerator goes rather than being shared.
        {{"&Ab", "&A", "&Bb"}, {"&Ab", "A", "&Bb"}},
        // "&&" is a shown "&", no accelerator.
        {{"&Da && ne", "&Dalje"}, {"&Da && ne", "D&alje"}},
        {{"Bez", "&Uredu"}, {"Bez", "&Uredu"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::qt::withUniqueAccelerators(c.captions), c.unique)
            << c.captions[0].toStdString();
    }
}

// The printer set-up as the program shows it: no two of its captions share a letter.
TEST(UniqueAccelerators, ThePrinterSetUpHasNoSharedLetter) {
    const auto captions = qttest::qtWidgets().onGui([](rt::qt::GuiHost&) {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        rt::qt::makeAcceleratorsUnique(dialog);
        std::vector<QString> texts;
        for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            texts.push_back(button->text());
        }
        return texts;
    });
    EXPECT_FALSE(captions.empty());
    std::set<QChar> letters;
    for (const QString& text : captions) {
        const auto at = text.indexOf(u'&');
        if (at >= 0 && at + 1 < text.size() && text[at + 1] != u'&') {
            EXPECT_TRUE(letters.insert(text[at + 1].toLower()).second)
                << text.toStdString() << " shares its letter";
        }
    }
}

TEST(Contrast, LightColoursDoNotReadOnALightFace) {
    using rt::ui::Color;
    EXPECT_NEAR(rt::ui::contrastRatio(rt::ui::colors::black, rt::ui::colors::white), 21.0, 0.01);
    EXPECT_NEAR(rt::ui::contrastRatio(rt::ui::colors::white, rt::ui::colors::white), 1.0, 0.01);
    EXPECT_TRUE(rt::ui::readsBetterAsFace(Color{0x80FFFF}));  // light yellow
    EXPECT_TRUE(rt::ui::readsBetterAsFace(Color{0x80FF80}));  // light green
    EXPECT_FALSE(rt::ui::readsBetterAsFace(Color{0x0000FF})); // red
    EXPECT_FALSE(rt::ui::readsBetterAsFace(Color{0x404080}));
    EXPECT_FALSE(rt::ui::readsBetterAsFace(Color::none()));
}

} // namespace
