// What the page pictures show: the pages are drawn into images and their ink is compared
// with the places that the display list gives.

#include "report_test_support.h"
#include "runtime/report/page_renderer.h"
#include "runtime/report/report.h"
#include "tests/support/cp.h"

#include <QBuffer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace report_test;

constexpr int dpi = 200;

// One band with the given controls printed once on an A4 page in thousandths of an inch.
Page printedOnce(std::vector<Control> controls) {
    Layout layout;
    layout.paper = Paper::a4();
    layout.font = Font{"Arial", 12, black, {}};
    layout.bands.push_back(detailBand("band", 0, std::move(controls)));
    Report report(layout, RenderOptions{dpi});
    report.open();
    report.print("band");
    report.close();
    return report.pages().at(0);
}

struct AlignCase {
    Align align;
    int offset; // 1/1000 inch; 500 is 100 dots at 200 dpi
};

void PrintTo(const AlignCase& c, std::ostream* out) {
    *out << (c.align == Align::Left    ? "left"
             : c.align == Align::Right ? "right"
                                       : "centre")
         << " by " << c.offset;
}

class AlignmentTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignmentTest, TextSitsAtItsEdgeOfTheBox) {
    Control text = stringControl("text", {1000, 1000, 5000, 400}, "WWWW");
    text.align = GetParam().align;
    text.alignOffset = GetParam().offset;
    const Page page = printedOnce({text});
    const DrawnItem item = itemsOf(page, "text").at(0);
    const QRect box = qtRect(item.deviceRect);
    EXPECT_EQ(box, QRect(200, 200, 1000, 80));

    const QRect ink = inkWithin(imageOf(page), box.adjusted(-50, -50, 50, 50));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(box.contains(ink));
    const int offset = GetParam().offset / 5;
    switch (GetParam().align) {
    case Align::Left:
        EXPECT_NEAR(ink.left(), box.left() + offset, 4);
        break;
    case Align::Right:
        EXPECT_NEAR(ink.right(), box.right() - offset, 4);
        break;
    case Align::Center:
        EXPECT_NEAR(ink.center().x(), box.center().x() + offset, 3);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Alignments, AlignmentTest,
                         ::testing::Values(AlignCase{Align::Left, 0}, AlignCase{Align::Left, 500},
                                           AlignCase{Align::Center, 0},
                                           AlignCase{Align::Center, 500},
                                           AlignCase{Align::Right, 0},
                                           AlignCase{Align::Right, 500}));

// Postcards printed upright: a tall narrow box whose text reads upwards from its bottom.
TEST(RenderingTest, TextTurnedByNinetyDegreesReadsUpwardsFromTheBottom) {
    Control turned = stringControl("PrezimeIme", {531, 323, 375, 4188}, cp("Čop Ana Žagar"));
    turned.angle = 900;
    turned.transparent = true;
    turned.font = Font{"Arial CE", 9, black, {}};
    const Page page = printedOnce({turned});

    const DrawnItem item = itemsOf(page, "PrezimeIme").at(0);
    EXPECT_EQ(item.angle, 900);
    EXPECT_TRUE(item.transparent);
    EXPECT_EQ(item.textUtf8, "Čop Ana Žagar");
    EXPECT_EQ(item.rect, (Rect{531, 323, 375, 4188}));

    const QRect box = qtRect(item.deviceRect);
    const QRect ink = inkWithin(imageOf(page), box.adjusted(-50, -50, 50, 50));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(box.contains(ink));
    EXPECT_GT(ink.height(), 3 * ink.width());   // a line standing on end
    EXPECT_LT(box.bottom() - ink.bottom(), 10); // it starts at the bottom edge
    EXPECT_GT(ink.top() - box.top(), box.height() / 2);
    EXPECT_LT(ink.left() - box.left(), 20); // the tops of the letters face left
}

TEST(RenderingTest, TextWithoutSizeTakesItsOwnWidthAndLineHeight) {
    Control narrow = stringControl("narrow", {0, 0, 0, 0}, "iii");
    Control wide = stringControl("wide", {0, 1000, 0, 0}, "WWW");
    Control turned = stringControl("turned", {0, 2000, 0, 0}, "WWW");
    turned.angle = 900;
    const Page page = printedOnce({narrow, wide, turned});
    const DrawnItem i = itemsOf(page, "narrow").at(0);
    const DrawnItem w = itemsOf(page, "wide").at(0);
    const DrawnItem t = itemsOf(page, "turned").at(0);
    EXPECT_LT(i.rect.width, w.rect.width);
    EXPECT_EQ(i.rect.height, w.rect.height);
    EXPECT_NEAR(w.rect.height, 12 * 1000 * 1.15 / 72, 10); // a 12 pt line, in 1/1000 inch
    EXPECT_EQ(t.rect.width, w.rect.height);                // turned: its length runs down
    EXPECT_EQ(t.rect.height, w.rect.width);
}

TEST(RenderingTest, AWrappedTextBreaksIntoLinesWithinItsBox) {
    // 12 pt Arial: "Za broj davanja" is about 1.1 inch wide, a line about 0.19 inch high.
    Control twoLines = stringControl("two", {1000, 1000, 800, 500}, "Za broj davanja");
    twoLines.wrap = true;
    Control oneLine = stringControl("one", {3000, 1000, 800, 250}, "Za broj davanja");
    oneLine.wrap = true;
    Control fits = stringControl("fits", {5000, 1000, 2000, 500}, "Za broj davanja");
    fits.wrap = true;
    const Page page = printedOnce({twoLines, oneLine, fits});
    const QImage image = imageOf(page);

    const auto two = itemsOf(page, "two");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].textUtf8, "Za broj");
    EXPECT_EQ(two[1].textUtf8, "davanja");
    const QRect whole(200, 200, 160, 100); // the control's box in dots
    for (const DrawnItem& line : two) {
        const QRect box = qtRect(line.deviceRect);
        EXPECT_TRUE(whole.contains(box)) << line.textUtf8;
        // Across: the letters of the line, and nothing beside them, lie in its box.
        const QRect ink = inkWithin(image, box.adjusted(-40, 0, 40, 0));
        ASSERT_FALSE(ink.isEmpty()) << line.textUtf8;
        EXPECT_GE(ink.left(), box.left()) << line.textUtf8;
        EXPECT_LE(ink.right(), box.right()) << line.textUtf8;
    }
    EXPECT_LT(two[0].deviceRect.y, two[1].deviceRect.y);

    // No room for a second line: the one shown says that more follows.
    const auto one = itemsOf(page, "one");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0].textUtf8.ends_with("…")) << one[0].textUtf8;

    EXPECT_EQ(itemsOf(page, "fits").size(), 1u);
    EXPECT_EQ(itemsOf(page, "fits").at(0).textUtf8, "Za broj davanja");
}

TEST(RenderingTest, OpaqueTextCoversWhatLiesBelowTransparentTextDoesNot) {
    const Color blue{0, 0, 255};
    const Color yellow{255, 255, 0};
    Control opaque = stringControl("opaque", {1000, 1000, 2000, 300}, ".");
    opaque.background = yellow;
    Control clear = stringControl("clear", {1000, 2000, 2000, 300}, ".");
    clear.transparent = true;
    const Page page =
        printedOnce({boxControl("under1", {500, 500, 3000, 1000}, blue),
                     boxControl("under2", {500, 1500, 3000, 1000}, blue), opaque, clear});
    const QImage image = imageOf(page);
    // The right end of each text box, where the "." leaves no ink.
    EXPECT_EQ(QColor(image.pixel(590, 230)), QColor(255, 255, 0));
    EXPECT_EQ(QColor(image.pixel(590, 430)), QColor(0, 0, 255));
}

TEST(RenderingTest, LinesBoxesAndFontColoursAreDrawnAndListed) {
    Control red = stringControl("red", {1000, 3000, 3000, 400}, "MMMM");
    red.font = Font{"Times New Roman", 20, Color::fromColorNumber(0x0000FF),
                    FontStyle::fromNumber(700 | FontStyle::italicFlag)};
    Control heavy = lineControl("heavy", {1000, 1000, 3000, 0});
    heavy.lineWidth = 50;
    const Page page = printedOnce({heavy, lineControl("upright", {500, 500, 0, 2000}),
                                   boxControl("frame", {2000, 2000, 1000, 500}), red});
    const QImage image = imageOf(page);

    EXPECT_EQ(qGray(image.pixel(500, 200)), 0); // middle of the heavy line, 10 dots thick
    EXPECT_EQ(qGray(image.pixel(500, 196)), 0);
    EXPECT_LT(qGray(image.pixel(100, 300)), 128); // the thin upright line at x 100
    EXPECT_LT(qGray(image.pixel(500, 400)), 128); // the frame's top edge
    EXPECT_EQ(qGray(image.pixel(500, 450)), 255); // its inside stays white

    const DrawnItem text = itemsOf(page, "red").at(0);
    EXPECT_EQ(text.fontFamily, "Liberation Serif");
    EXPECT_TRUE(text.fontStyle.italic);
    EXPECT_EQ(text.fontStyle.weight, 700);
    const QRect ink = inkWithin(image, qtRect(text.deviceRect));
    ASSERT_FALSE(ink.isEmpty());
    bool redInk = false;
    for (int x = ink.left(); x <= ink.right() && !redInk; ++x) {
        const QColor c(image.pixel(x, ink.center().y()));
        redInk = c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }
    EXPECT_TRUE(redInk);

    const DrawnItem frame = itemsOf(page, "frame").at(0);
    EXPECT_EQ(frame.kind, ItemKind::Box);
    EXPECT_TRUE(frame.transparent);
    EXPECT_EQ(frame.deviceRect, (DeviceRect{400, 400, 200, 100}));
}

TEST(RenderingTest, ImagesFillTheirBoxOrTakeTheirOwnSize) {
    QImage square(96, 48, QImage::Format_RGB32); // one inch by half an inch at 96 dpi
    square.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    square.save(&buffer, "PNG");

    Control natural;
    natural.name = "natural";
    natural.kind = ControlKind::Image;
    natural.rect = {1000, 1000, 0, 0};
    natural.imageData = png.toStdString();
    Control stretched = natural;
    stretched.name = "stretched";
    stretched.rect = {3000, 1000, 500, 2000};
    const Page page = printedOnce({natural, stretched});

    EXPECT_EQ(itemsOf(page, "natural").at(0).rect, (Rect{1000, 1000, 1000, 500}));
    const QImage image = imageOf(page);
    EXPECT_EQ(inkWithin(image, QRect(200, 200, 200, 100)), QRect(200, 200, 200, 100));
    EXPECT_EQ(inkWithin(image, QRect(0, 0, 2000, 2000)), QRect(200, 200, 500, 400));
}

// The page picture (for screens) and painting the page again (for printers) agree, also
// at another scale.
TEST(RenderingTest, PictureAndRepaintedPageLookAlike) {
    Control turned = stringControl("turned", {531, 323, 375, 4188}, cp("Čop Ana Žagar"));
    turned.angle = 900;
    Control right = stringControl("right", {1000, 1000, 5000, 400}, cp("Đakovo 12.50"));
    right.align = Align::Right;
    const Page page = printedOnce({turned, right, lineControl("line", {1000, 1500, 5000, 0}),
                                   boxControl("box", {1000, 2000, 3000, 800}, Color{0, 200, 0})});
    const QImage painted = pageImage(page, dpi / 2);
    const QSize half = painted.size();
    EXPECT_EQ(half, QSize(827, 1170)); // A4 at 100 dpi
    QImage played(half, QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        QPainter painter(&played);
        painter.scale(0.5, 0.5);
        painter.drawPicture(0, 0, page.picture);
    }
    int differing = 0;
    int inked = 0;
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width(); ++x) {
            differing += std::abs(qGray(played.pixel(x, y)) - qGray(painted.pixel(x, y))) > 64;
            inked += painted.pixel(x, y) != qRgb(255, 255, 255);
        }
    }
    EXPECT_GT(inked, 2000);
    EXPECT_LT(differing, inked / 50);
}

} // namespace
