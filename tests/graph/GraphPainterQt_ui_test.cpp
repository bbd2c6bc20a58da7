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
