// Where the QPainter layer puts text for each alignment code.
#include "graph/GraphDataDrawing.h"
#include "graph/GraphPainterQt.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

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

// How many pixels of two pictures of one size differ.
int PixelsApart(const QImage& a, const QImage& b)
{
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            apart += a.pixel(x, y) != b.pixel(x, y);
    return apart;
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
    EXPECT_EQ(PixelsApart(laid, kept), 0);
}

// Crowded black curves with their markers, and markers alone, over a mass
// of black with holes in it, beside a white part: whether their lines and
// markers are passed over one by one or in runs, the picture is the one
// laying each of them gives, to the bit. The curves leave the window and
// their markers reach past the picture's edges.
TEST(GraphPainterQt, CurvesOverAMassWithHolesDrawAsLayingEachLineAndMarker)
{
    constexpr int W = 320, H = 240;
    GraphDataFrame f;
    f.WindowMinH = 0;
    f.WindowMaxH = 100;
    f.WindowMinV = 0;
    f.WindowMaxV = 100;
    f.ViewportMaxH = W - 1;
    f.ViewportMaxV = H - 1;
    f.PictureHeight = H;
    std::srand(5);
    const auto xs = std::make_shared<std::vector<double>>();
    for (int k = 0; k <= 110; ++k)
        xs->push_back(k - 5.0);
    const auto curves = [&](std::size_t n) {
        std::vector<G2DGroup> list(n);
        for (std::size_t i = 0; i < n; ++i) {
            G2DGroup& g = list[i];
            std::vector<double> ys;
            double y = std::rand() % 110 - 5;
            for (std::size_t k = 0; k < xs->size(); ++k) {
                ys.push_back(y);
                y += (std::rand() % 200 - 100) / 40.0;
            }
            g.SetCurve(xs, CurveArray(std::make_shared<const std::vector<double>>(std::move(ys))));
            // Every third curve its markers alone.
            g.Connect = i % 3 != 0;
            g.LineWidth = 1.5;
            g.Size = 3;
        }
        return list;
    };
    // The mass: the left two thirds black, one pixel in `holes` left grey
    // or white.
    QImage blank(W, H, QImage::Format_ARGB32_Premultiplied);
    const auto drawn = [&](const std::vector<G2DGroup>& list, bool passOver, double scale, std::size_t& passed) {
        QImage img(static_cast<int>(W * scale), static_cast<int>(H * scale), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&img);
            p.drawImage(QRectF(0, 0, img.width(), img.height()), blank);
        }
        QPainter p(&img);
        GraphPainterQt::SetPassingOver(passOver);
        {
            GraphPainterQt painter(p, scale, nullptr);
            GraphPainterQt::SetPassingOver(true);
            DrawDataGroups(painter, f, list, 0, list.size(), false);
            passed = painter.PassedOver;
        }
        p.end();
        return img;
    };
    for (const int holes : {30, 400})
        for (const std::size_t n : {40, 150})
            for (const double scale : {1.0, 0.75}) {
                SCOPED_TRACE(testing::Message() << n << " curves at " << scale << ", holes 1 in " << holes);
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        const int r = std::rand() % holes;
                        const bool mass = x < 2 * W / 3 && r > 1;
                        blank.setPixel(x, y, mass ? qRgb(0, 0, 0) : r == 1 ? qRgb(90, 90, 90) : qRgb(255, 255, 255));
                    }
                const std::vector<G2DGroup> list = curves(n);
                std::size_t laidPassed = 0, passed = 0;
                const QImage laid = drawn(list, false, scale, laidPassed), kept = drawn(list, true, scale, passed);
                EXPECT_EQ(laidPassed, 0u);
                EXPECT_GT(passed, 0u);
                EXPECT_EQ(PixelsApart(laid, kept), 0);
            }
}
