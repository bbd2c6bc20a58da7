// Curves held as plain arrays: drawn as lines with markers laid from one
// picture, on several threads into layers when large, picked by their
// group's name.
#include "testing/RecordingPlatform.h"
#include "graph/Graph2D.h"
#include "graph/GraphPainterQt.h"
#include "graph/LineRaster.h"
#include "graph/SpectrumAxes.h"
#include "support/BothBuilds.h"
#include "support/PictureHold.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

namespace {

struct Curve {
    std::vector<double> x, y;
    Color colour;
    double width = 2;
};

// Smooth spectra and rough ones, some running over the top of the axis or
// below it, one with a gap (NaN) and one sample at infinity.
std::vector<Curve> Fixture(int count)
{
    std::vector<Curve> curves;
    for (int c = 0; c < count; ++c) {
        Curve k;
        k.colour = Color(static_cast<uint8_t>(40 + 53 * c % 200), static_cast<uint8_t>(90 * c % 256),
                         static_cast<uint8_t>(200 - 31 * c % 180));
        k.width = 1 + c % 4;
        for (int nm = 380; nm <= 780; ++nm) {
            k.x.push_back(nm);
            double v = 0.5 + 0.45 * std::sin(nm / (15.0 + c) + c);
            if (c % 5 == 1)
                v += 0.08 * std::sin(nm * 1.7 + c);  // rough
            if (c % 7 == 3)
                v *= 1.4;  // over the top
            if (c % 9 == 4)
                v -= 0.3;  // under the foot
            k.y.push_back(v);
        }
        if (c == 2)
            k.y[200] = std::numeric_limits<double>::quiet_NaN();
        if (c == 6)
            k.y[100] = std::numeric_limits<double>::infinity();
        curves.push_back(std::move(k));
    }
    return curves;
}

// The group the collection window makes of a curve: discs of the line's width.
G2DGroup Attributes(const Curve& k)
{
    G2DGroup g;
    g.LineColor = k.colour;
    g.FillColor = k.colour;
    g.LineWidth = k.width;
    g.Size = k.width;
    g.Connect = true;
    g.DrawWithGroupAttributes = true;
    g.OutlineOpacity = 0;
    g.Name = "curve";
    return g;
}

void AddAsPoints(Graph2DCore& graph, const std::vector<Curve>& curves)
{
    for (const Curve& k : curves) {
        G2DGroup g = Attributes(k);
        G2DPoint p;
        for (std::size_t i = 0; i < k.x.size(); ++i) {
            p.X = k.x[i];
            p.Y = k.y[i];
            g.AddPoint(p);
        }
        graph.AddGroup(g);
    }
}

void AddAsCurves(Graph2DCore& graph, const std::vector<Curve>& curves)
{
    for (const Curve& k : curves) {
        G2DGroup g = Attributes(k);
        g.SetCurve(std::make_shared<const std::vector<double>>(k.x), std::make_shared<const std::vector<double>>(k.y));
        graph.AddGroup(g);
    }
}

// The drawing shape by shape: every line and every marker a call of its own,
// each marker an ellipse Qt fills and strokes.
class OneByOne : public GraphPainterQt {
public:
    OneByOne(QPainter& p, double scale) : GraphPainterQt(p, scale, nullptr), p_(p) {}
    void DrawLines(const std::vector<GraphLine>& lines, Color color, double width, double opacity) override
    {
        GraphPainter::DrawLines(lines, color, width, opacity);
    }
    void DrawOvals(const std::vector<std::pair<double, double>>& centres, double w, double h, Color fill,
                   double fillOpacity, Color border, double borderOpacity, double borderWidth) override
    {
        GraphPainter::DrawOvals(centres, w, h, fill, fillOpacity, border, borderOpacity, borderWidth);
    }
    void DrawOval(double cx, double cy, double w, double h, Color fill, double fillOpacity, Color border,
                  double borderOpacity, double borderWidth) override
    {
        auto colour = [](Color c, double opacity) {
            return QColor(c.r, c.g, c.b, static_cast<int>(std::lround(opacity * 2.55)));
        };
        QPen pen(colour(border, borderOpacity));
        pen.setWidthF(borderWidth);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p_.setPen(borderWidth > 0 && borderOpacity > 0 ? pen : QPen(Qt::NoPen));
        p_.setBrush(fillOpacity > 0 ? QBrush(colour(fill, fillOpacity)) : QBrush(Qt::NoBrush));
        p_.drawEllipse(QPointF(cx, cy), w / 2, h / 2);
    }

private:
    QPainter& p_;
};

QImage Blank(const Graph2D& graph, int width)
{
    const int height = static_cast<int>(width * static_cast<double>(graph.OffscreenPictureHeight) /
                                        static_cast<double>(graph.OffscreenPictureWidth));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage Render(Graph2D& graph, int width)
{
    QImage image = Blank(graph, width);
    graph.NeedsRedrawing = true;
    EXPECT_TRUE(graph.RenderPicture(image));
    return image;
}

QImage RenderOneByOne(Graph2D& graph, int width)
{
    QImage image = Blank(graph, width);
    QPainter p(&image);
    OneByOne painter(p, width / static_cast<double>(graph.OffscreenPictureWidth));
    graph.NeedsRedrawing = true;
    EXPECT_TRUE(graph.ComposeGraph(painter));
    return image;
}

struct Difference {
    int largest = 0;       // levels, any channel
    double over = 0;       // of the pixels that differ by more than `limit`
};

Difference Compare(const QImage& a, const QImage& b, int limit)
{
    Difference d;
    EXPECT_EQ(a.size(), b.size());
    long large = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int m = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            d.largest = std::max(d.largest, m);
            large += m > limit;
        }
    const double n = static_cast<double>(a.width()) * a.height();
    d.over = large / n;
    return d;
}

struct CurvesUi : ::testing::Test {
    RecordingPlatform rec;
    void SetUp() override { setPlatform(&rec); }
    void TearDown() override { setPlatform(nullptr); }

    static void SetUpGraph(Graph2D& g)
    {
        g.resize(616, 266);
        g.show();
        QApplication::processEvents();
        SetUpSpectrumAxes(g);
    }
};

// The ink's centre of gravity: how dark each pixel is against white, weighted.
QPointF Ink(const QImage& image)
{
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const double ink = 765 - qRed(p) - qGreen(p) - qBlue(p);
            sum += ink;
            sx += ink * (x + 0.5);
            sy += ink * (y + 0.5);
        }
    return sum > 0 ? QPointF(sx / sum, sy / sum) : QPointF(-1, -1);
}

// Markers laid from one picture per look and quarter-pixel offset sit where
// the shapes sit, whatever the offset, the scale or the border.
TEST(StampedMarkers, SitWhereTheShapesSitWithinAQuarterPixel)
{
    struct Look {
        double size, scale, borderWidth, fillOpacity, borderOpacity;
    };
    const Look looks[] = {{2, 1, 1, 100, 0}, {2, 0.3, 1, 100, 0}, {9, 1, 2, 60, 100}, {5.5, 2.2, 0.5, 0, 80}};
    for (const Look& look : looks) {
        for (int k = 0; k < 7; ++k) {
            SCOPED_TRACE(testing::Message() << look.size << " at scale " << look.scale << ", offset " << k);
            // Off the pixel grid by sevenths, so every quarter is crossed.
            const double cx = (20 + k / 7.0) / look.scale, cy = (30 + (6 - k) / 7.0) / look.scale;
            QImage shapes(60, 60, QImage::Format_RGB32), stamps(60, 60, QImage::Format_RGB32);
            shapes.fill(Qt::white);
            stamps.fill(Qt::white);
            {
                QPainter a(&shapes), b(&stamps);
                OneByOne shape(a, look.scale);
                GraphPainterQt stamp(b, look.scale, nullptr);
                for (GraphPainter* painter : {static_cast<GraphPainter*>(&shape), static_cast<GraphPainter*>(&stamp)})
                    painter->DrawOvals({{cx, cy}}, look.size, look.size, Color(200, 30, 90), look.fillOpacity,
                                       Color(10, 10, 160), look.borderOpacity, look.borderWidth);
            }
            const QPointF d = Ink(stamps) - Ink(shapes);
            EXPECT_LE(std::abs(d.x()), 0.25);
            EXPECT_LE(std::abs(d.y()), 0.25);
            EXPECT_NE(Ink(stamps), QPointF(-1, -1));
        }
    }
}

// Against the drawing shape by shape, the graph with stamped markers puts
// its ink at the same places: drawn alone, each curve's ink in every column
// of the picture lies within a quarter pixel of where it lay (0.18 at most
// here), and on the 40 curves 0.08 % (at 2520 pixels across) and 0.26 % (at
// 756) of the pixels differ by more than 16 levels of 255, on the edges of
// markers an eighth of a pixel off at most.
TEST_F(CurvesUi, StampedMarkersDrawWhereShapesAreDrawn)
{
    const std::vector<Curve> curves = Fixture(40);
    for (int width : {2520, 756}) {
        SCOPED_TRACE(width);
        Graph2D before, after;
        SetUpGraph(before);
        SetUpGraph(after);
        AddAsPoints(before, curves);
        AddAsCurves(after, curves);
        const Difference d = Compare(RenderOneByOne(before, width), Render(after, width), 16);
        EXPECT_LT(d.over, 0.005) << d.largest;
    }

    // Smooth and rough, thin and thick, over the top, under the foot, a gap.
    for (int k : {0, 1, 2, 3, 4, 7}) {
        SCOPED_TRACE(k);
        Graph2D empty, before, after;
        SetUpGraph(empty);
        SetUpGraph(before);
        SetUpGraph(after);
        AddAsPoints(before, {curves[static_cast<std::size_t>(k)]});
        AddAsCurves(after, {curves[static_cast<std::size_t>(k)]});
        const int width = 756;
        const QImage blank = Render(empty, width), shapes = RenderOneByOne(before, width);
        const QImage stamped = Render(after, width);
        // Each column's data ink: how far each pixel is from the empty graph's.
        auto centre = [&blank](const QImage& image, int x, double& weight) {
            double sum = 0, sy = 0;
            for (int y = 0; y < image.height(); ++y) {
                const QRgb p = image.pixel(x, y), q = blank.pixel(x, y);
                const double ink = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                                   std::abs(qBlue(p) - qBlue(q));
                sum += ink;
                sy += ink * y;
            }
            weight = sum;
            return sum > 0 ? sy / sum : 0;
        };
        double worst = 0;
        int columns = 0;
        for (int x = 0; x < width; ++x) {
            double a = 0, b = 0;
            const double ya = centre(shapes, x, a), yb = centre(stamped, x, b);
            // A column with a curve in it, not the last sliver of one.
            if (a > 765 && b > 765) {
                worst = std::max(worst, std::abs(ya - yb));
                ++columns;
            }
        }
        EXPECT_GT(columns, width / 2);
        EXPECT_LE(worst, 0.25);
    }
}

QImage WhitePicture(int width, int height, qreal pixelRatio = 1)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    return image;
}

// The lines drawn on `image` by the painter, or by Qt as the painter hands
// lines to Qt.
QImage DrawnLines(QImage image, bool ours, const std::vector<GraphLine>& lines, Color colour, double width,
                  int opacity, double scale)
{
    QPainter p(&image);
    GraphPainterQt painter(p, scale, nullptr);
    if (ours) {
        painter.DrawLines(lines, colour, width, opacity);
    } else {
        QPen pen(QColor(colour.r, colour.g, colour.b, static_cast<int>(std::lround(opacity * 2.55))));
        pen.setWidthF(width);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        std::vector<QLineF> q;
        for (const GraphLine& l : lines)
            q.emplace_back(l.X1, l.Y1, l.X2, l.Y2);
        p.drawLines(q.data(), static_cast<int>(q.size()));
    }
    p.end();
    return image;
}

// Lines laid pixel by pixel against Qt's drawing of the same lines with the
// same pen: a spectrum-like curve of short steps, a fan of every direction
// (the lines' ends off the pixel grid by odd fractions), a few lines
// leaving the picture on every side and two long ones, at the widths across the spectrum
// graph draws with (2 points at its scales) and beyond, opaque and not.
// Each line's ink lies where Qt puts it, and few pixels differ much.
TEST(LaidLines, LieWhereQtDrawsThemWithFewPixelsApart)
{
    struct Case {
        double across;  // device pixels
        double scale;
        int opacity;
    };
    const Case cases[] = {{1.01, 1, 100}, {1.857, 0.1857, 100}, {1.857, 0.1857, 40}, {2.5, 0.6, 100},
                          {3, 1, 70},     {5.2, 2.2, 100},      {8, 1, 100}};
    const Color colour(200, 30, 90);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.across << " across at scale " << c.scale << ", opacity " << c.opacity);
        const double width = c.across / c.scale;
        auto at = [&c](double device) { return device / c.scale; };

        // The curve: one call, as a group's connecting lines go.
        std::vector<GraphLine> curve;
        double previousY = 60;
        for (int k = 1; k <= 300; ++k) {
            const double x = 10 + k * 0.93;
            const double y = 60 + 35 * std::sin(k / 17.0) + 6 * std::sin(k * 1.7);
            curve.push_back({at(x - 0.93), at(previousY), at(x), at(y)});
            previousY = y;
        }
        // The fan: each line alone, so its ink can be found.
        std::vector<GraphLine> fan;
        for (int k = 0; k < 24; ++k) {
            const double turn = k * M_PI / 12 + 0.05;
            const double x = 60 + 70 * (k % 6) + k / 7.0, y = 150 + 60 * (k / 6) + k / 11.0;
            fan.push_back({at(x), at(y), at(x + 22 * std::cos(turn)), at(y + 22 * std::sin(turn))});
        }
        const std::vector<GraphLine> leaving = {{at(-30.3), at(20.6), at(40.2), at(25.1)},
                                                {at(430.7), at(300.2), at(520.4), at(330.9)},
                                                {at(200.45), at(-40), at(210.2), at(10.5)},
                                                {at(100.3), at(390.4), at(90.2), at(450)},
                                                {at(-1e4), at(-1e4), at(1e4), at(1e4 + 17)},
                                                // long ones inside: a drop, and one across the picture
                                                {at(400.3), at(30.1), at(402.1), at(190.8)},
                                                {at(30.2), at(380.7), at(450.1), at(200.3)}};

        auto draw = [&](bool ours, const std::vector<GraphLine>& lines) {
            return DrawnLines(WhitePicture(480, 400), ours, lines, colour, width, c.opacity, c.scale);
        };

        std::vector<GraphLine> all = curve;
        all.insert(all.end(), fan.begin(), fan.end());
        all.insert(all.end(), leaving.begin(), leaving.end());
        const QImage qt = draw(false, all), laid = draw(true, all);
        // Qt leaves the first part-row of a steep line's end empty where
        // the line covers 0.9 of it: two pixels of the drop at 1.01 across.
        const Difference d = Compare(qt, laid, 16);
        EXPECT_LT(d.over, 1e-4) << d.largest;

        for (std::size_t k = 0; k < fan.size(); ++k) {
            SCOPED_TRACE(k);
            const QPointF a = Ink(draw(false, {fan[k]})), b = Ink(draw(true, {fan[k]}));
            EXPECT_LE(std::abs(a.x() - b.x()), 0.25);
            EXPECT_LE(std::abs(a.y() - b.y()), 0.25);
            EXPECT_NE(b, QPointF(-1, -1));
        }
        // The curve alone: a few levels apart at most, and its ink in every
        // column it crosses where Qt's lies.
        const QImage qtCurve = draw(false, curve), laidCurve = draw(true, curve);
        const Difference dc = Compare(qtCurve, laidCurve, 16);
        EXPECT_EQ(dc.over, 0) << dc.largest;
        EXPECT_LE(dc.largest, 10);
        double worst = 0;
        for (int x = 12; x < 285; ++x) {
            double sa = 0, ya = 0, sb = 0, yb = 0;
            for (int y = 0; y < qtCurve.height(); ++y) {
                const double inkA = 765 - qRed(qtCurve.pixel(x, y)) - qGreen(qtCurve.pixel(x, y)) -
                                    qBlue(qtCurve.pixel(x, y));
                const double inkB = 765 - qRed(laidCurve.pixel(x, y)) - qGreen(laidCurve.pixel(x, y)) -
                                    qBlue(laidCurve.pixel(x, y));
                sa += inkA;
                ya += inkA * y;
                sb += inkB;
                yb += inkB * y;
            }
            ASSERT_GT(sa, 0);
            ASSERT_GT(sb, 0);
            worst = std::max(worst, std::abs(ya / sa - yb / sb));
        }
        EXPECT_LE(worst, 0.25);
    }
}

// The loops built for the processor (the laid lines, the stamped markers)
// draw the plain builds' picture of the spectrum graph, to the pixel.
TEST_F(CurvesUi, TheProcessorsBuildsDrawThePlainBuildsPicture)
{
    if (!Dispatch::Has(Dispatch::Extension::Avx2))
        GTEST_SKIP() << "no AVX2 here: only the plain builds run";
    const std::vector<Curve> curves = Fixture(12);
    for (int width : {2520, 756}) {
        SCOPED_TRACE(width);
        const auto [wide, plain] = WideAndPlain([&] {
            Graph2D graph;
            SetUpGraph(graph);
            AddAsCurves(graph, curves);
            return Render(graph, width);
        });
        EXPECT_TRUE(wide == plain);
        EXPECT_FALSE(wide.isNull());
    }
}

// Lines reaching far beyond the picture, along a row, from inside it and
// across it, draw what Qt draws of them.
TEST(LaidLines, LinesReachingFarOutDrawWhatQtDraws)
{
    const Color colour(200, 30, 90);
    const GraphLine cases[] = {{-1e19, 100.3, 1e19, 100.3}, {100, 100, 1e12, 1e11}, {-1e6, 50, 1e6, 60}};
    for (double width : {1.857, 5.0}) {
        for (const GraphLine& l : cases) {
            SCOPED_TRACE(testing::Message() << l.X1 << ", " << l.Y1 << " to " << l.X2 << ", " << l.Y2 << " at " << width);
            const QImage qt = DrawnLines(WhitePicture(480, 400), false, {l}, colour, width, 100, 1);
            const QImage laid = DrawnLines(WhitePicture(480, 400), true, {l}, colour, width, 100, 1);
            const Difference d = Compare(qt, laid, 16);
            EXPECT_EQ(d.over, 0) << d.largest;
            EXPECT_NE(Ink(laid), QPointF(-1, -1));
        }
    }
}

// On a picture of two device pixels a point, lines are laid on its pixels
// where Qt draws them, as wide as Qt draws them.
TEST(LaidLines, OnAPictureOfTwoPixelsAPointLieWhereQtDrawsThem)
{
    const Color colour(200, 30, 90);
    std::vector<GraphLine> lines;
    for (int k = 0; k < 24; ++k) {
        const double turn = k * M_PI / 12 + 0.05, x = 30 + 35 * (k % 6) + k / 7.0, y = 40 + 40 * (k / 6);
        lines.push_back({x, y, x + 15 * std::cos(turn), y + 15 * std::sin(turn)});
    }
    for (double width : {0.75, 1.5, 3.0}) {
        SCOPED_TRACE(width);
        const QImage qt = DrawnLines(WhitePicture(480, 400, 2), false, lines, colour, width, 100, 1);
        const QImage laid = DrawnLines(WhitePicture(480, 400, 2), true, lines, colour, width, 100, 1);
        const Difference d = Compare(qt, laid, 16);
        EXPECT_LT(d.over, 1e-4) << d.largest;
        EXPECT_NEAR(Ink(laid).x(), Ink(qt).x(), 0.25);
        EXPECT_NEAR(Ink(laid).y(), Ink(qt).y(), 0.25);
    }
}

// The spectrum graph of 40 curves (pens 1 to 4 points, 1.5 to 6 pixels
// across at 756 pixels, 5 to 20 at 2520, where the widest stay with Qt)
// with its lines laid against the same graph with Qt's lines, the markers
// laid alike: no pixel differs by more than 16 levels (6 at most here).
TEST_F(CurvesUi, LaidLinesDrawTheGraphQtDraws)
{
    class QtLines : public GraphPainterQt {
    public:
        QtLines(QPainter& p, double scale) : GraphPainterQt(p, scale, nullptr) {}
        void DrawLines(const std::vector<GraphLine>& lines, Color color, double width, double opacity) override
        {
            GraphPainter::DrawLines(lines, color, width, opacity);
        }
    };
    const std::vector<Curve> curves = Fixture(40);
    for (int width : {2520, 756}) {
        SCOPED_TRACE(width);
        Graph2D graph;
        SetUpGraph(graph);
        AddAsCurves(graph, curves);
        QImage byQt = Blank(graph, width);
        {
            QPainter p(&byQt);
            QtLines painter(p, width / static_cast<double>(graph.OffscreenPictureWidth));
            graph.NeedsRedrawing = true;
            ASSERT_TRUE(graph.ComposeGraph(painter));
        }
        const Difference d = Compare(byQt, Render(graph, width), 16);
        EXPECT_EQ(d.over, 0) << d.largest;
        EXPECT_GT(d.largest, 0);
    }
}

// Which lines are laid pixel by pixel: thin ones on a 32-bit picture drawn
// at a plain scale. Hairlines, wide pens, a painter that clips or turns, and
// any other device keep Qt's drawing, to the pixel.
TEST(LaidLines, OnlyThinLinesOnAPlainPictureAreLaid)
{
    const Color colour(20, 120, 200);
    const std::vector<GraphLine> lines = {{10.3, 20.6, 60.2, 31.1}, {60.2, 31.1, 64.9, 70.4}, {64.9, 70.4, 12.5, 66.1}};
    auto qt = [&](QPainter& p, double across) {
        QPen pen(QColor(colour.r, colour.g, colour.b));
        pen.setWidthF(across);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        for (const GraphLine& l : lines)
            p.drawLine(QLineF(l.X1, l.Y1, l.X2, l.Y2));
    };
    struct Case {
        double across;
        QImage::Format format;
        int change;  // 0 none, 1 a clip, 2 a turn
        bool laid;
    };
    const Case cases[] = {{1.857, QImage::Format_RGB32, 0, true},
                          {1.857, QImage::Format_ARGB32_Premultiplied, 0, true},
                          {8, QImage::Format_RGB32, 0, true},
                          {0.9, QImage::Format_RGB32, 0, false},
                          {8.5, QImage::Format_RGB32, 0, false},
                          {1.857, QImage::Format_ARGB32, 0, false},
                          {1.857, QImage::Format_RGB32, 1, false},
                          {1.857, QImage::Format_RGB32, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.across << " across, format " << c.format << ", change " << c.change);
        auto blank = [&c] {
            QImage image(80, 80, c.format);
            image.fill(Qt::white);
            return image;
        };
        auto change = [&c](QPainter& p) {
            if (c.change == 1)
                p.setClipRect(QRectF(0, 0, 79, 79));
            else if (c.change == 2)
                p.rotate(1e-9);
        };
        QImage painted = blank(), byQt = blank(), laid = blank();
        {
            QPainter p(&painted);
            GraphPainterQt painter(p, 1, nullptr);
            change(p);
            painter.DrawLines(lines, colour, c.across, 100);
        }
        {
            QPainter p(&byQt);
            p.setRenderHint(QPainter::Antialiasing);
            change(p);
            qt(p, c.across);
        }
        {
            LineRaster raster;
            const LineRaster::Target target{reinterpret_cast<std::uint32_t*>(laid.bits()), laid.bytesPerLine() / 4,
                                            laid.width(), laid.height()};
            for (const GraphLine& l : lines)
                raster.Draw(target, l.X1, l.Y1, l.X2, l.Y2, c.across, qPremultiply(qRgb(colour.r, colour.g, colour.b)));
        }
        ASSERT_NE(byQt, laid);
        EXPECT_EQ(painted, c.laid ? laid : byQt);
    }

    // A device that is not a picture (a recording, as a vector file is
    // written): Qt's lines, as shapes, which replay as Qt draws them.
    auto replay = [](const QPicture& recorded) {
        QImage image(80, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.drawPicture(0, 0, recorded);
        return image;
    };
    QPicture recorded, byQt;
    {
        QPainter p(&recorded);
        GraphPainterQt painter(p, 1, nullptr);
        painter.DrawLines(lines, colour, 1.857, 100);
    }
    {
        QPainter p(&byQt);
        p.setRenderHint(QPainter::Antialiasing);
        qt(p, 1.857);
    }
    EXPECT_EQ(replay(recorded), replay(byQt));
}

// Drawn on threads, contiguous ranges of curves go into layers laid over
// the picture in order. Over is associative, so only the rounding of
// premultiplied 8-bit layers differs, on edge pixels where curves of
// different ranges overlap: a level or so per layer such a pixel lies in
// (3 measured here, on about 5% of the pixels); 4 levels allow for that.
TEST_F(CurvesUi, ALargeGraphIsDrawnOnThreadsIntoThePictureDrawnAtOnce)
{
    const std::vector<Curve> curves = Fixture(300);
    Graph2D atOnce, away;
    SetUpGraph(atOnce);
    SetUpGraph(away);
    AddAsCurves(atOnce, curves);
    AddAsCurves(away, curves);
    atOnce.DrawAwayFromSamples = std::numeric_limits<std::size_t>::max();
    away.DrawAwayFromSamples = 0;
    QSignalSpy ready(&away, &Graph2D::PictureReady);

    QImage canvas(600, 250, QImage::Format_RGB32);
    QPainter p(&canvas);
    atOnce.NeedsRedrawing = true;
    atOnce.CanGraph_Paint(p);
    EXPECT_FALSE(atOnce.PictureInProgress());
    away.NeedsRedrawing = true;
    away.CanGraph_Paint(p);
    EXPECT_TRUE(away.PictureInProgress());
    EXPECT_FALSE(away.NeedsRedrawing);
    EXPECT_FALSE(away.GraphNotEmpty);
    away.WaitForPicture();
    EXPECT_FALSE(away.PictureInProgress());
    EXPECT_TRUE(away.GraphNotEmpty);
    EXPECT_EQ(ready.count(), 1);

    const Difference d = Compare(atOnce.OffscreenPicture(), away.OffscreenPicture(), 4);
    EXPECT_EQ(d.over, 0) << d.largest;
    // The queued notice of the finished picture finds nothing more to do.
    QApplication::processEvents();
    EXPECT_EQ(ready.count(), 1);
}

TEST_F(CurvesUi, ANewRequestAbandonsThePictureBeingDrawn)
{
    Graph2D g;
    SetUpGraph(g);
    g.DrawAwayFromSamples = 0;
    std::vector<Curve> curves = Fixture(400);
    for (Curve& k : curves)
        k.colour = Color(255, 0, 0);
    AddAsCurves(g, curves);
    QSignalSpy ready(&g, &Graph2D::PictureReady);
    QImage canvas(600, 250, QImage::Format_RGB32);
    QPainter p(&canvas);
    g.NeedsRedrawing = true;
    g.CanGraph_Paint(p);
    ASSERT_TRUE(g.PictureInProgress());

    // Another selection: one green curve, drawn at once.
    g.DeleteAllGroups();
    g.DrawAwayFromSamples = 100000;
    std::vector<Curve> one = Fixture(1);
    one[0].colour = Color(0, 200, 0);
    AddAsCurves(g, one);
    g.NeedsRedrawing = true;
    g.Refresh();
    g.CanGraph_Paint(p);
    EXPECT_FALSE(g.PictureInProgress());
    QApplication::processEvents();
    EXPECT_EQ(ready.count(), 0);

    const QImage& picture = g.OffscreenPicture();
    int red = 0, green = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            red += qRed(c) > 200 && qGreen(c) < 60;
            green += qGreen(c) > 150 && qRed(c) < 60;
        }
    EXPECT_EQ(red, 0);
    EXPECT_GT(green, 100);
}

// A large graph drawn away from the window's thread, each drawing held in
// progress until the test lets it finish.
struct AwayUi : CurvesUi {
    PictureHold hold;  // before the graph, which goes first
    Graph2D g;
    QImage canvas{600, 250, QImage::Format_RGB32};

    void SetUp() override
    {
        CurvesUi::SetUp();
        SetUpGraph(g);
        g.DrawAwayFromSamples = 0;
        AddAsCurves(g, Fixture(300));
        hold.Attach(g);
    }

    // The picture asked for, as a repaint of the window asks for it.
    void Request()
    {
        QPainter p(&canvas);
        g.NeedsRedrawing = true;
        g.CanGraph_Paint(p);
    }

    // The picture being drawn let finish, and what the graph then shows.
    QImage Finished()
    {
        hold.Released = true;
        g.WaitForPicture();
        hold.Released = false;
        return g.OffscreenPicture();
    }

    QImage FromScratch()
    {
        g.ForgetPictures();
        Request();
        return Finished();
    }
};

// Asked again by a repaint's mark, or with the same curves plotted anew in
// arrays of their own, while the picture is drawn or after.
TEST_F(AwayUi, ThePictureAskedForAgainUnchangedIsNotDrawnAgain)
{
    for (bool plotted : {false, true})
        for (bool done : {false, true}) {
            SCOPED_TRACE(std::string(plotted ? "plotted again " : "marked again ") +
                         (done ? "after it was drawn" : "while it is drawn"));
            g.ForgetPictures();
            hold.Started = 0;
            Request();
            ASSERT_TRUE(g.PictureInProgress());
            if (done)
                Finished();
            if (plotted) {
                g.DeleteAllGroups();
                AddAsCurves(g, Fixture(300));
            }
            Request();
            EXPECT_FALSE(g.NeedsRedrawing);
            EXPECT_EQ(g.PictureInProgress(), !done);
            EXPECT_EQ(g.GraphNotEmpty, done);
            const QImage shown = Finished();
            EXPECT_EQ(hold.Started, 1);
            EXPECT_TRUE(g.GraphNotEmpty);
            EXPECT_TRUE(shown == FromScratch());
        }
}

// A set of markers joined by lines, after the curves: what Graph 2D plots.
double SetPointY(int i) { return 0.2 + 0.07 * i; }

void AddMarkerSet(Graph2D& g)
{
    G2DGroup set;
    set.Name = "set";
    set.Connect = true;
    G2DPoint p;
    p.Size = 4;
    p.FillColor = Color(0, 120, 0);
    for (int i = 0; i < 8; ++i) {
        p.X = 400 + 45 * i;
        p.Y = SetPointY(i);
        set.AddPoint(p);
    }
    g.AddGroup(set);
}

// A change of what lies under the data, of the data and of what lies over
// them: each is another picture, and going back to the picture shown while
// the other is drawn abandons that one and draws nothing. The data change in
// every way the windows write their groups; the picture shown shares them,
// so each must leave that picture's groups as they were.
TEST_F(AwayUi, AnyChangeIsDrawnAndGoingBackShowsThePictureDrawnBefore)
{
    AddMarkerSet(g);
    const std::size_t set = g.DataGroups.size() - 1;
    const G2DGroup setAsAdded = g.DataGroups[set];
    struct Case {
        const char* name;
        std::function<void(Graph2D&)> change, back;
        bool pixels = true;  // the change shows
    };
    const Color first = Fixture(1)[0].colour;
    const double firstWidth = Fixture(1)[0].width;
    const Case cases[] = {
        {"frame colour", [](Graph2D& g) { g.ScaleLineRectColor = Color(255, 0, 0); },
         [](Graph2D& g) { g.ScaleLineRectColor = Color(0, 0, 0); }},
        {"curve colour", [](Graph2D& g) { g.DataGroups[7].LineColor = Color(255, 0, 0); },
         [](Graph2D& g) { g.DataGroups[7].LineColor = Fixture(8)[7].colour; }},
        {"note",
         [](Graph2D& g) {
             G2DGroup note;
             G2DPoint label;
             label.X = 500;
             label.Y = 0.5;
             label.TextString = "note";
             label.Size = 14;
             note.AddPoint(label);
             g.AddNote(note);
         },
         [](Graph2D& g) { g.DeleteAllNotes(); }},
        // Graph 2D's set list, Search's and Difference's line settings.
        {"set hidden", [](Graph2D& g) { g.DataGroups[5].Visible = false; },
         [](Graph2D& g) { g.DataGroups[5].Visible = true; }},
        {"set renamed", [](Graph2D& g) { g.DataGroups[5].Name = "renamed"; },
         [](Graph2D& g) { g.DataGroups[5].Name = "curve"; }, false},
        // (The first curve lies under the others.)
        {"first curve's colour", [](Graph2D& g) { g.DataGroups.front().LineColor = Color(255, 0, 0); },
         [first](Graph2D& g) { g.DataGroups.front().LineColor = first; }, false},
        {"first curve's width", [](Graph2D& g) { g.DataGroups[0].LineWidth = 7; },
         [firstWidth](Graph2D& g) { g.DataGroups[0].LineWidth = firstWidth; }},
        // A deletion in Graph 2D renumbers every set's partner in one loop.
        {"every group in a loop",
         [](Graph2D& g) {
             for (G2DGroup& group : g.DataGroups)
                 group.LineOpacity = 40;
         },
         [](Graph2D& g) {
             for (G2DGroup& group : g.DataGroups)
                 group.LineOpacity = 100;
         }},
        // Graph 2D's options write the selected set through a pointer, its
        // axes the points through a reference to them, its specimen list
        // one point.
        {"set through a pointer",
         [set](Graph2D& g) {
             G2DGroup* s = &g.DataGroups[set];
             s->Size = 9;
             for (G2DPoint& p : s->Group)
                 p.Size = 9;
         },
         [set](Graph2D& g) {
             G2DGroup* s = &g.DataGroups[set];
             s->Size = 1;
             for (G2DPoint& p : s->Group)
                 p.Size = 4;
         }},
        {"points through a reference",
         [set](Graph2D& g) {
             std::vector<G2DPoint>& points = g.DataGroups[set].Group;
             for (std::size_t i = 0; i < points.size(); ++i)
                 points[i].Y = 0.9 - SetPointY(static_cast<int>(i));
         },
         [set](Graph2D& g) {
             std::vector<G2DPoint>& points = g.DataGroups[set].Group;
             for (std::size_t i = 0; i < points.size(); ++i)
                 points[i].Y = SetPointY(static_cast<int>(i));
         }},
        {"one point hidden", [set](Graph2D& g) { g.DataGroups[set].Group[2].Visible = false; },
         [set](Graph2D& g) { g.DataGroups[set].Group[2].Visible = true; }},
        {"set added", [](Graph2D& g) { AddMarkerSet(g); g.DataGroups.back().Group[0].Y = 0.95; },
         [](Graph2D& g) { g.DeleteGroup(static_cast<int64_t>(g.DataGroups.size()) - 1); }},
        {"set deleted", [set](Graph2D& g) { g.DeleteGroup(static_cast<int64_t>(set)); },
         [setAsAdded](Graph2D& g) { g.AddGroup(setAsAdded); }},
        {"groups emptied", [](Graph2D& g) { g.DeleteAllGroups(); },
         [setAsAdded](Graph2D& g) {
             AddAsCurves(g, Fixture(300));
             g.AddGroup(setAsAdded);
         }},
    };
    Request();
    const QImage before = Finished();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hold.Started = 0;
        c.change(g);
        Request();
        ASSERT_TRUE(g.PictureInProgress());
        // Under way on a drawing thread, not only waiting for one to be free.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!hold.Held && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
        ASSERT_TRUE(hold.Held);
        c.back(g);
        Request();
        EXPECT_FALSE(g.PictureInProgress());
        EXPECT_FALSE(g.NeedsRedrawing);
        EXPECT_TRUE(g.GraphNotEmpty);
        EXPECT_TRUE(g.OffscreenPicture() == before);
        EXPECT_EQ(hold.Started, 1);

        c.change(g);
        Request();
        const QImage changed = Finished();
        EXPECT_EQ(hold.Started, 2);
        EXPECT_NE(changed == before, c.pixels);
        EXPECT_TRUE(changed == FromScratch());
        c.back(g);
        Request();
        EXPECT_TRUE(Finished() == before);
    }
}

// The picture drawn away from the window's thread keeps the graph's own
// array of groups, which the graph's reads (drawing, legend, item labels,
// picking, printing, saving) never copy; the first write copies it. A list
// that draws as the shown picture's takes its place there.
TEST_F(AwayUi, ThePictureSharesTheGraphsGroupsAndReadsCopyNothing)
{
    g.ShowLegend = true;
    Request();
    Finished();
    const std::vector<G2DGroup>* shared = &g.DataGroups.Groups();
    QImage small(300, 125, QImage::Format_RGB32);
    ASSERT_TRUE(g.RenderPicture(small));
    g.PickAt(300, 100, 600, 250);
    g.ReleasePick();
    QImage page(540, 700, QImage::Format_RGB32);
    g.PrintTarget = [&page]() -> QPaintDevice* { return &page; };
    rec.PrintAnswers.push_back(true);
    g.PrintGraph();
    EXPECT_EQ(&g.DataGroups.Groups(), shared);

    hold.Started = 0;
    g.DataGroups[3].Visible = true;
    const std::vector<G2DGroup>* own = &g.DataGroups.Groups();
    EXPECT_NE(own, shared);
    Request();
    EXPECT_EQ(hold.Started, 0);
    EXPECT_FALSE(g.NeedsRedrawing);
    // Shared again: the next write copies once more.
    g.DataGroups[3].Visible = true;
    EXPECT_NE(&g.DataGroups.Groups(), own);
    own = &g.DataGroups.Groups();

    QTemporaryDir dir;
    rec.FileAnswers.push_back(dir.filePath("graph.png").toStdString());
    g.SaveGraph();
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(&g.DataGroups.Groups(), own);
}

// A picture of some thousands of samples drawn on the window's thread, asked
// for again by a repaint's mark: kept as it is, and any change drawn anew.
TEST_F(CurvesUi, APictureDrawnAtOnceAndAskedForAgainUnchangedIsKept)
{
    Graph2D g;
    SetUpGraph(g);
    g.DrawAwayFromSamples = std::numeric_limits<std::size_t>::max();
    AddAsCurves(g, Fixture(20));
    QImage canvas(600, 250, QImage::Format_RGB32);
    const auto request = [&] {
        QPainter p(&canvas);
        g.NeedsRedrawing = true;
        g.CanGraph_Paint(p);
        EXPECT_FALSE(g.NeedsRedrawing);
        EXPECT_TRUE(g.GraphNotEmpty);
        return g.OffscreenPicture();
    };
    const QImage first = request();
    const qint64 drawn = first.cacheKey();
    EXPECT_EQ(request().cacheKey(), drawn);

    g.DataGroups[7].LineColor = Color(255, 0, 0);
    const QImage changed = request();
    EXPECT_NE(changed.cacheKey(), drawn);
    EXPECT_FALSE(changed == first);
    g.ForgetPictures();
    EXPECT_TRUE(request() == changed);

    g.DataGroups[7].LineColor = Fixture(8)[7].colour;
    EXPECT_TRUE(request() == first);
}

TEST_F(CurvesUi, AGraphDestroyedInTheMiddleOfADrawingStopsIt)
{
    for (bool released : {false, true}) {
        SCOPED_TRACE(released ? "drawing its curves" : "held");
        PictureHold hold;
        QObject watcher;
        int finished = 0;
        QPointer<Graph2D> g = new Graph2D;
        SetUpGraph(*g);
        g->DrawAwayFromSamples = 0;
        AddAsCurves(*g, Fixture(600));
        hold.Attach(*g);
        QObject::connect(g, &Graph2D::PictureReady, &watcher, [&] { ++finished; });
        QImage canvas(600, 250, QImage::Format_RGB32);
        {
            QPainter p(&canvas);
            g->NeedsRedrawing = true;
            g->CanGraph_Paint(p);
        }
        ASSERT_TRUE(g->PictureInProgress());
        while (!hold.Held)
            std::this_thread::yield();
        hold.Released = released;
        delete g;
        // The notice of a picture finished just before finds no graph.
        QApplication::processEvents();
        EXPECT_EQ(finished, 0);
    }
}

TEST_F(CurvesUi, ACurveSampleIsPickedUnderItsGroupsName)
{
    Graph2D g;
    SetUpGraph(g);
    AddAsCurves(g, Fixture(3));
    g.SetPickTolerance(5, 0.05);
    QImage canvas(600, 250, QImage::Format_RGB32);
    QPainter p(&canvas);
    g.NeedsRedrawing = true;
    g.CanGraph_Paint(p);
    const double y = g.DataGroups[0].CurveY.at(200);
    double px = 0, py = 0;
    g.TransformCoordinates(1, 580, y, px, py);
    const double x = px * 584 / g.ViewportMaxH[0];
    const double up = 234 - 1 - (g.ViewportMaxV[0] - py) * 234 / g.ViewportMaxV[0];
    EXPECT_TRUE(g.PickAt(x, up, 600, 250));
    EXPECT_TRUE(g.DisplayLabel);
    EXPECT_EQ(g.LabelText.substr(0, 7), "curve: ");
}

} // namespace
