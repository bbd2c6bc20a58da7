// Where the QPainter layer puts text for each alignment code.
#include "graph/GraphPainterQt.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

namespace {

// The bounding box of the dark pixels of a text drawn at (200, 200).
QRect InkOf(const GraphText& t)
{
    QImage img(400, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        GraphPainterQt painter(p, 1.0, nullptr);
        painter.DrawText(t);
    }
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

GraphText Label(int h, int v, double rotation = 0)
{
    GraphText t;
    t.X = 200;
    t.Y = 200;
    t.Text = "HHHH";
    t.Size = 30;
    t.HAlign = h;
    t.VAlign = v;
    t.Rotation = rotation;
    return t;
}

} // namespace

TEST(GraphPainterQt, AlignmentCodesPlaceTextAroundTheAnchor)
{
    const QRect start = InkOf(Label(AlignStart, AlignStart));
    ASSERT_FALSE(start.isNull());
    EXPECT_NEAR(start.left(), 200, 5);
    EXPECT_NEAR(start.bottom(), 200, 2); // baseline on the anchor

    const QRect centre = InkOf(Label(AlignCentre, AlignCentre));
    EXPECT_NEAR(centre.center().x(), 200, 3);
    EXPECT_NEAR(centre.center().y(), 200, 4);

    const QRect end = InkOf(Label(AlignEnd, AlignStartTop));
    EXPECT_NEAR(end.right(), 200, 5);
    EXPECT_GE(end.top(), 198); // hangs below the anchor

    const QRect above = InkOf(Label(AlignCentre, AlignBottom));
    EXPECT_LE(above.bottom(), 200); // stands on the anchor
}

TEST(GraphPainterQt, ThreeHalvesPiReadsUpwardsFromTheAnchor)
{
    const QRect box = InkOf(Label(AlignStartTop, AlignCentre, 3 * M_PI / 2));
    ASSERT_FALSE(box.isNull());
    EXPECT_GT(box.height(), box.width());
    EXPECT_NEAR(box.bottom(), 200, 5); // starts at the anchor and rises
    EXPECT_NEAR(box.center().x(), 200, 4);
}

// Markers crowded on a coloured plane and on masses of their own colour, as
// the chromaticity and spectrum graphs of Select All draw them: a marker
// passed over because it would change no pixel leaves the picture as laying
// it does, bit for bit.
TEST(GraphPainterQt, AMarkerPassedOverLeavesThePictureAsLayingIt)
{
    struct Look {
        Color fill, border;
        double size, fillOpacity, borderWidth;
    };
    const Look looks[] = {{Color(0, 0, 0), Color(0, 0, 0), 4, 1, 1},
                          {Color(200, 30, 90), Color(0, 0, 0), 6, 1, 0.5},
                          {Color(40, 160, 220), Color(40, 160, 220), 5, 1, 1},
                          {Color(250, 250, 250), Color(10, 10, 10), 7, 0.5, 1}};
    auto draw = [&](bool passOver, std::size_t& passed) {
        QImage img(300, 200, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, x < 150 ? qRgb(0, 0, 0) : qRgb(x % 256, y % 256, (x * y) % 256));
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing, true);
            GraphPainterQt painter(p, 1.0, nullptr);
            painter.PassOverSettled = passOver;
            std::srand(11);
            for (int round = 0; round < 40; ++round)
                for (const Look& l : looks) {
                    std::vector<std::pair<double, double>> centres;
                    for (int k = 0; k < 60; ++k)
                        centres.emplace_back(std::rand() % 3000 / 10.0, std::rand() % 2000 / 10.0);
                    painter.DrawOvals(centres, l.size, l.size, l.fill, l.fillOpacity, l.border, 1, l.borderWidth);
                }
            passed = painter.PassedOver;
        }
        return img;
    };
    std::size_t laidPassed = 0, passed = 0;
    const QImage laid = draw(false, laidPassed), kept = draw(true, passed);
    EXPECT_EQ(laidPassed, 0u);
    EXPECT_GT(passed, 0u);
    int apart = 0;
    for (int y = 0; y < laid.height(); ++y)
        for (int x = 0; x < laid.width(); ++x)
            apart += laid.pixel(x, y) != kept.pixel(x, y);
    EXPECT_EQ(apart, 0);
}
