// The graph control as a widget: painting, resizing, picking and keys
// through Qt events, saving, printing and the menu items; the colour
// selector and colour patch.
#include "ui/MenuBar1.h"
#include "testing/RecordingPlatform.h"
#include "graph/ColorPatch.h"
#include "graph/ColorSelector.h"
#include "graph/Graph2D.h"
#include "graph/SpectrumAxes.h"
#include "specimen/Specimen.h"
#include "ui/FileTypes.h"
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A spectrum-like graph on a 600 by 250 canvas.
struct GraphUi : ::testing::Test {
    RecordingPlatform rec;
    Graph2D graph;
    // The directory and the files saved in it are removed when the fixture is destroyed after each
    // test.
    QTemporaryDir dir;

    void SetUp() override
    {
        // The recording platform takes the place of real dialogs. It goes in before the graph is
        // used, so that no message or file dialog can stop the run.
        setPlatform(&rec);
        // The scroll bars take 16 pixels at the right and at the bottom, which leaves a canvas of
        // 600 by 250.
        graph.resize(616, 266);
        SetUpSpectrumAxes(graph);
        graph.SetPickTolerance(5, 0.05);
        G2DGroup group;
        group.Name = "Patch 1";
        group.Connect = true;
        group.LineColor = Color(255, 0, 0);
        group.LineWidth = 2;
        G2DPoint p;
        // 41 points, 10 apart, so the point at 580 has index 20; the picking test counts on that.
        for (int nm = 380; nm <= 780; nm += 10) {
            p.X = nm;
            // The curve swings between 0.1 and 0.9.
            p.Y = 0.5 + 0.4 * std::sin(nm / 40.0);
            p.Name = "Patch 1";
            group.AddPoint(p);
        }
        graph.AddGroup(group);
    }
    // The platform pointer is cleared before rec is destroyed, so it never dangles between tests.
    void TearDown() override { setPlatform(nullptr); }

    QImage PaintCanvas()
    {
        QImage canvas(600, 250, QImage::Format_RGB32);
        // Grey marks what hasn't been painted: a pixel that is still grey afterwards wasn't
        // touched.
        canvas.fill(Qt::gray);
        QPainter p(&canvas);
        // DrawGraph paints nothing without a request, and it clears the request when it is done,
        // so it is raised for each painting.
        graph.NeedsRedrawing = true;
        graph.DrawGraph(p, 600, 250);
        return canvas;
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// Limits and not an exact colour, so that blended edges and the losses of JPEG still count as red.
bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

} // namespace

TEST_F(GraphUi, PaintsThePictureIntoTheCanvasLessTheBarStrips)
{
    const QImage canvas = PaintCanvas();
    EXPECT_FALSE(graph.NeedsRedrawing);
    EXPECT_TRUE(graph.GraphNotEmpty);
    // The 16-pixel strips right and below keep what was there.
    EXPECT_EQ(canvas.pixel(595, 100), QColor(Qt::gray).rgb());
    EXPECT_EQ(canvas.pixel(300, 245), QColor(Qt::gray).rgb());
    int red = 0;
    // Only the part the picture covers is searched: 600 - 16 = 584 by 250 - 16 = 234.
    for (int y = 0; y < 234; ++y)
        for (int x = 0; x < 584; ++x)
            red += IsRed(canvas.pixel(x, y));
    EXPECT_GT(red, 100);
    // The picture is kept at screen resolution, not at 360 pixels per inch.
    EXPECT_LE(graph.OffscreenPicture().width(), 600);
    // OffscreenPictureWidth is the size the mapping works in, 7 inches at 360 pixels each, and not
    // the width of the image that is kept.
    EXPECT_EQ(graph.OffscreenPictureWidth, 2520);

    // Without a request a repaint draws nothing.
    QImage again(600, 250, QImage::Format_RGB32);
    again.fill(Qt::gray);
    QPainter p(&again);
    graph.DrawGraph(p, 600, 250);
    EXPECT_EQ(again.pixel(300, 100), QColor(Qt::gray).rgb());
}

TEST_F(GraphUi, AResizeRebuildsThePictureWithTheNewProportions)
{
    PaintCanvas();
    // Hidden, the control gets no resize event: the next draw follows the canvas.
    graph.resize(416, 416);
    QImage canvas(400, 400, QImage::Format_RGB32);
    canvas.fill(Qt::gray);
    QPainter p(&canvas);
    // NeedsRedrawing isn't raised here: the last painting cleared it, so it must be the changed
    // canvas size that makes this call draw.
    graph.DrawGraph(p, 400, 400);
    EXPECT_EQ(graph.OffscreenPictureWidth, 2520);
    EXPECT_EQ(graph.OffscreenPictureHeight, 2520);
    EXPECT_EQ(graph.OffscreenPicture().width(), graph.OffscreenPicture().height());
    EXPECT_NE(canvas.pixel(200, 200), QColor(Qt::gray).rgb());

    // Shown, a resize rebinds at once and the repaint draws the new picture.
    graph.show();
    // Less the bars this is a canvas of 500 by 300, so the picture is 2520 * 300 / 500 = 1512
    // high.
    graph.resize(516, 316);
    QApplication::processEvents();
    EXPECT_EQ(graph.OffscreenPictureHeight, 1512);
    // The kept image has whole pixels, so its proportions can only come near 5 to 3.
    EXPECT_NEAR(double(graph.OffscreenPicture().width()) / graph.OffscreenPicture().height(), 500.0 / 300, 0.01);
}

TEST_F(GraphUi, PressOnAPointShowsItsLabelUntilRelease)
{
    graph.show();
    PaintCanvas();
    double px = 0, py = 0;
    graph.TransformCoordinates(1, 580, graph.DataGroups[0].Group[20].Y, px, py);
    // Turns a picture position back into a canvas position. The picture covers 584 by 234 pixels,
    // and the row is measured from the last covered one, 233.
    const QPointF at(px * 584 / graph.ViewportMaxH[0], 234 - 1 - (graph.ViewportMaxV[0] - py) * 234 / graph.ViewportMaxV[0]);
    QMouseEvent press(QEvent::MouseButtonPress, at, graph.CanGraph()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers the event before it returns and doesn't take ownership, so an event on
    // the stack is enough and the result can be checked at once.
    QApplication::sendEvent(graph.CanGraph(), &press);
    EXPECT_TRUE(graph.DisplayLabel);
    // Fifteen characters reach up to the semicolon; the Y value after it depends on the sine and
    // isn't compared.
    EXPECT_EQ(graph.LabelText.substr(0, 15), "Patch 1: 580.0;");
    // Painting also clears NeedsRedrawing, so the request found at the end comes from the release.
    const QImage labelled = PaintCanvas();
    EXPECT_EQ(labelled.pixel(static_cast<int>(at.x()), static_cast<int>(at.y()) - 15), QColor(Qt::white).rgb());
    QMouseEvent release(QEvent::MouseButtonRelease, at, graph.CanGraph()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(graph.CanGraph(), &release);
    EXPECT_FALSE(graph.DisplayLabel);
    EXPECT_TRUE(graph.NeedsRedrawing);
}

TEST_F(GraphUi, ControlEqualsZoomsWhileTheCanvasHasTheFocus)
{
    std::vector<double> steps{0.25, 0.3333, 0.5, 0.6667, 1, 1.25, 1.5, 2, 2.5, 3, 4, 5, 7.5, 10};
    graph.SetMagnifications(steps, 4);
    graph.MagEnabledH = true;
    graph.MagEnabLEDV = true;
    PaintCanvas();
    // Called directly because a window that isn't shown gets no focus event. Without focus the key
    // would be refused.
    graph.CanGraph_GotFocus();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Equal, Qt::ControlModifier, QStringLiteral("="));
    QApplication::sendEvent(graph.CanGraph(), &key);
    EXPECT_EQ(graph.MagnificationIndex, 5);
    EXPECT_EQ(graph.MagH, 1.25);
    EXPECT_TRUE(graph.NeedsRedrawing);
    // isHidden tells whether the bar itself has been hidden. isVisible would be false here in any
    // case, since the graph is never shown.
    EXPECT_FALSE(graph.ScrH()->isHidden());
    EXPECT_FALSE(graph.ScrV()->isHidden());
    PaintCanvas();
    // The range still lies in the middle of the axis, so the bar stands halfway between 0 and
    // 10000.
    EXPECT_EQ(graph.ScrH()->value(), 5000);

    // Moving the bar scrolls the range and asks for a repaint.
    graph.ScrH()->setValue(0);
    EXPECT_DOUBLE_EQ(graph.ScaleMinH, 380);
    EXPECT_TRUE(graph.NeedsRedrawing);
}

TEST_F(GraphUi, FocusedGraphRenamesTheFileMenuItems)
{
    // The menu bar is one instance shared by the whole program. The text is therefore set at the
    // start, not assumed, and put back at the end for the tests that follow.
    MenuModel& menus = MenuBar1::Instance().Model();
    menus.SetText("FilePrint", "Print...");
    // Without the focus the graph must leave the item alone, as other windows use the same menu.
    graph.CanGraph_LostFocus();
    graph.Event_EnableMenuItems();
    EXPECT_EQ(menus.FindItem("FilePrint")->Text, "Print...");
    graph.CanGraph_GotFocus();
    graph.Event_EnableMenuItems();
    EXPECT_EQ(menus.FindItem("FilePrint")->Text, "Print Graph...");
    EXPECT_EQ(menus.FindItem("FileSaveGraph")->Text, "Save Graph...");
    EXPECT_TRUE(menus.FindItem("FilePageSetup")->Enabled);
    menus.SetText("FilePrint", "Print...");
}

TEST_F(GraphUi, SavesPngAndJpegAtThePicturesSize)
{
    // The second name has a dot in its stem and an extension in capitals: only the part after the
    // last dot counts, in either case.
    for (const char* name : {"graph.png", "my.graph.JPEG"}) {
        rec.FileAnswers.push_back(Path(name).toStdString());
        graph.SaveGraph();
        // A lone group lends its name to the file; with a second group, as further down, the
        // suggestion is Untitled Graph.
        EXPECT_EQ(rec.FileRequests.back().SuggestedName, "Patch 1");
        QImage back(Path(name));
        ASSERT_FALSE(back.isNull()) << name;
        // The file has the full picture size and not that of the smaller image kept for the
        // screen.
        EXPECT_EQ(back.width(), 2520) << name;
        EXPECT_EQ(back.height(), 1050) << name;
        int red = 0;
        // Every fourth row and column is enough to find the curve and keeps the loop short.
        for (int y = 0; y < back.height(); y += 4)
            for (int x = 0; x < back.width(); x += 4)
                red += IsRed(back.pixel(x, y));
        EXPECT_GT(red, 50) << name;
    }
    EXPECT_TRUE(rec.Messages.empty());

    G2DGroup second;
    graph.AddGroup(second);
    rec.FileAnswers.push_back(Path("two.png").toStdString());
    graph.SaveGraph();
    EXPECT_EQ(rec.FileRequests.back().SuggestedName, "Untitled Graph");
}

TEST_F(GraphUi, APngIsCompressedAndHoldsThePicturesPixelsExactly)
{
    rec.FileAnswers.push_back(Path("graph.png").toStdString());
    graph.SaveGraph();
    ASSERT_TRUE(rec.Messages.empty());
    // The picture the save draws: a screen surface of the offscreen picture's size.
    const int w = static_cast<int>(graph.OffscreenPictureWidth), h = static_cast<int>(graph.OffscreenPictureHeight);
    // The background is white, as in the saved picture, because DrawGraph leaves the bar strips as
    // it finds them.
    QImage drawn(w, h, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        graph.NeedsRedrawing = true;
        graph.DrawGraph(p, w, h);
    }
    // QImage also compares formats, so the image read back is first brought to that of the drawn
    // one.
    const QImage back = QImage(Path("graph.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), drawn.size());
    // PNG loses nothing, so the pixels can be compared exactly; a JPEG would fail this.
    EXPECT_TRUE(back == drawn);
    // A few per cent of the pixels' three bytes: mostly white, a curve and text.
    const qint64 bytes = QFileInfo(Path("graph.png")).size();
    // The bound is a fiftieth of the plain size: 2520 * 1050 * 3 = 7,938,000 bytes, so the file
    // must stay under 158,760.
    EXPECT_LT(bytes, qint64{w} * h * 3 / 50) << bytes;
}

TEST_F(GraphUi, ATypedPictureExtensionIsKeptAndANameWithoutOneTakesTheFiltersType)
{
    // The file types have to be registered before a save can offer them in its dialog.
    InitializeFileTypes();
    graph.SaveGraph();  // cancelled: only the dialog's types are wanted
    ASSERT_FALSE(rec.FileRequests.empty());
    // A copy, because the saves in the loop below add further requests to the list.
    const std::vector<FileType> types = rec.FileRequests.back().Types;
    ASSERT_EQ(types.size(), 2u);  // the filter offers JPEG and PNG
    EXPECT_EQ(types[0].Extensions.front(), ".jpg");
    EXPECT_EQ(types[1].Extensions.front(), ".png");

    // What the dialog makes of a typed name, with JPEG (0) or PNG (1) chosen.
    struct Case {
        const char* typed;
        int filter;
        const char* saved;
        const char* format;  // as the picture reader names it
    } cases[] = {
        {"x.tif", 0, "x.tif", "tiff"}, {"x.TIFF", 1, "x.TIFF", "tiff"}, {"x.gif", 0, "x.gif", "gif"},
        {"x", 1, "x.png", "png"},      {"y", 0, "y.jpg", "jpeg"},       {"x.png", 0, "x.png", "png"},
    };
    for (const Case& c : cases) {
        // A typed extension wins over the filter: x.tif stays x.tif with JPEG chosen. A bare x
        // with filter 1 gets the first PNG extension and becomes x.png.
        const QString saved = QtPlatform::pathWithExtension(Path(c.typed), types, c.filter);
        EXPECT_EQ(saved, Path(c.saved)) << c.typed;
        rec.Messages.clear();
        rec.FileAnswers.push_back(saved.toStdString());
        graph.SaveGraph();
        EXPECT_TRUE(rec.Messages.empty()) << c.typed;
        QImageReader back(saved);
        // The name alone doesn't prove the encoding, so the reader is asked which format it finds
        // in the file.
        EXPECT_EQ(back.format(), QByteArray(c.format)) << c.typed;
        EXPECT_EQ(back.size(), QSize(2520, 1050)) << c.typed;
    }
}

TEST_F(GraphUi, AnUnknownOrMissingExtensionWritesNothingAndSaysWhatWorks)
{
    for (const char* name : {"graph.bmp", "graph"}) {
        rec.Messages.clear();
        // The name goes straight to SaveGraph, without the dialog's step that adds an extension,
        // so SaveGraph has to cope with a bare name itself.
        rec.FileAnswers.push_back(Path(name).toStdString());
        graph.SaveGraph();
        EXPECT_FALSE(QFile::exists(Path(name))) << name;
        // Stops the test when there is no message, since the next lines read the first one.
        ASSERT_EQ(rec.Messages.size(), 1u) << name;
        EXPECT_NE(rec.Messages[0].Text.find(".png"), std::string::npos);
        EXPECT_NE(rec.Messages[0].Text.find(".jpg"), std::string::npos);
    }
    // Cancelling the dialog ends quietly.
    rec.Messages.clear();
    // No answer is queued, which the recording platform treats as a cancelled dialog.
    graph.SaveGraph();
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(GraphUi, PrintsWithDefaultSettingsWhenNoCollectionIsOpen)
{
    QImage page(540, 700, QImage::Format_RGB32);
    page.fill(Qt::gray);
    // PrintTarget puts an image in the printer's place. The lambda holds a reference, so page must
    // live as long as the graph may print.
    graph.PrintTarget = [&page]() -> QPaintDevice* { return &page; };

    // Cancelling the print dialog prints nothing.
    graph.PrintGraph();
    // The dialog was shown and is counted, although no answer was queued and it ended as
    // cancelled.
    EXPECT_EQ(rec.Prints, 1);
    EXPECT_EQ(page.pixel(270, 100), QColor(Qt::gray).rgb());

    rec.PrintAnswers.push_back(true);
    graph.PrintGraph();
    // With no collection open there is nowhere to keep a page setup, so none is asked for.
    EXPECT_EQ(rec.PageSetups, 0);
    EXPECT_EQ(rec.Prints, 2);
    // Both flags have to be back down after printing, or the next drawing on the screen would
    // start in the wrong state.
    EXPECT_FALSE(graph.printing);
    EXPECT_FALSE(graph.NeedsRedrawing);
    // The picture spans the page width at its own proportions: 540 by 225.
    EXPECT_NE(page.pixel(270, 100), QColor(Qt::gray).rgb());
    EXPECT_EQ(page.pixel(270, 240), QColor(Qt::gray).rgb());
}

namespace {

// A graph whose front collection window is a string of the test's.
struct KeptSetupGraph : Graph2D {
    // Not owned: the string must outlive the graph. Null stands for no window in front.
    std::string* kept = nullptr;
    std::string* FrontPrintSettings() override { return kept; }
};

} // namespace

TEST(GraphPrinting, TheFirstPrintAsksForAPageSetupAndKeepsIt)
{
    RecordingPlatform rec;
    setPlatform(&rec);
    KeptSetupGraph graph;
    std::string settings;
    graph.kept = &settings;
    graph.resize(216, 216);
    // Called here because this test sets up no axes. The canvas is 216 - 16 = 200 pixels each way,
    // so there is a picture to print.
    graph.Initialize();
    QImage page(300, 300, QImage::Format_RGB32);
    graph.PrintTarget = [&page]() -> QPaintDevice* { return &page; };

    // A cancelled page setup prints nothing and keeps nothing.
    graph.PrintGraph();
    EXPECT_EQ(rec.PageSetups, 1);
    EXPECT_EQ(rec.Prints, 0);
    EXPECT_TRUE(settings.empty());

    // Two answers, used in order: the first accepts the page setup, the second the print dialog.
    rec.PrintAnswers = {true, true};
    graph.PrintGraph();
    EXPECT_EQ(rec.PageSetups, 2);
    EXPECT_EQ(rec.Prints, 1);

    // A window that keeps a page setup goes straight to the print dialog.
    settings = "kept";
    rec.PrintAnswers = {true};
    graph.PrintGraph();
    EXPECT_EQ(rec.PageSetups, 2);
    EXPECT_EQ(rec.Prints, 2);
    EXPECT_EQ(settings, "kept");
    // There is no fixture to do this here, and rec is about to go out of scope.
    setPlatform(nullptr);
}

// ------------------------------------------------------ colour controls

TEST(ColorSelectorUi, WhiteSwatchInAGreyFrameAndPressesReported)
{
    ColorSelector sel;
    EXPECT_EQ(sel.size(), QSize(40, 20));
    EXPECT_EQ(sel.Rectangle1()->FillColor, Color(204, 204, 204));
    EXPECT_EQ(sel.RctColor()->FillColor, Color(255, 255, 255));
    // A frame of 3 pixels on each side leaves 40 - 6 = 34 by 20 - 6 = 14 for the swatch.
    EXPECT_EQ(sel.RctColor()->geometry(), QRect(3, 3, 34, 14));
    // Counted because the checks inside the lambda would pass unnoticed if the signal never came.
    int presses = 0;
    QObject::connect(&sel, &ColorSelector::MouseDown, [&](int x, int y) {
        ++presses;
        EXPECT_EQ(x, 10);
        EXPECT_EQ(y, 5);
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 5), QPointF(10, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&sel, &press);
    EXPECT_EQ(presses, 1);
    sel.RctColor()->SetFillColor(Color(1, 2, 3));
    const QImage shot = sel.grab().toImage();
    // (20, 10) lies inside the swatch and (1, 1) in the frame, which must keep its grey when the
    // swatch changes.
    EXPECT_EQ(QColor(shot.pixel(20, 10)), QColor(1, 2, 3));
    EXPECT_EQ(QColor(shot.pixel(1, 1)), QColor(204, 204, 204));
}

namespace {

// The sample is the white point scaled by y / 100, which makes it neutral at any lightness: y = 2
// gives 1.90094, 2 and 2.17766.
std::shared_ptr<Specimen> Grey(double y, const char* name)
{
    auto s = std::make_shared<Specimen>();
    s->Xn = 95.047;
    s->Yn = 100;
    s->Zn = 108.883;
    s->Xt = 0.95047 * y;
    s->Yt = y;
    s->Zt = 1.08883 * y;
    s->Id1 = name;
    return s;
}

QImage Paint(ColorPatch& patch)
{
    QImage img(patch.size(), QImage::Format_RGB32);
    // Magenta is no colour of the patches, so wherever it is left nothing has been painted.
    img.fill(Qt::magenta);
    QPainter p(&img);
    patch.DrawPatches(p);
    return img;
}

} // namespace

TEST(ColorPatchUi, PaintsOneOrTwoPatches)
{
    ColorPatch patch;
    patch.resize(200, 120);
    EXPECT_EQ(Paint(patch).pixel(100, 60), QColor(Qt::magenta).rgb()); // count 0: nothing

    patch.RefSpecimen = Grey(100, "Light");
    patch.NumColorsToShow = 1;
    QImage one = Paint(patch);
    EXPECT_EQ(QColor(one.pixel(100, 60)), QColor(255, 255, 255));
    EXPECT_EQ(one.pixel(0, 0), QColor(Qt::magenta).rgb()); // a rounded corner

    patch.TestSpecimen = Grey(2, "Dark");
    patch.NumColorsToShow = 2;
    QImage two = Paint(patch);
    // Both places lie in the inner square, so they must be equally dark.
    EXPECT_EQ(QColor(two.pixel(100, 60)).lightness(), QColor(two.pixel(60, 40)).lightness());
    EXPECT_LT(QColor(two.pixel(100, 60)).lightness(), 100);      // inner square: the test
    EXPECT_EQ(QColor(two.pixel(30, 15)), QColor(255, 255, 255)); // outside it: the reference
    EXPECT_EQ(QColor(two.pixel(165, 15)), QColor(255, 255, 255));

    // Identifiers are written in dark grey on the light patch.
    bool darkText = false;
    for (int y = 100; y < 116; ++y)
        for (int x = 5; x < 40; ++x)
            darkText |= QColor(two.pixel(x, y)).lightness() < 150;
    EXPECT_TRUE(darkText);
    patch.ShowIdentifiers = false;
    QImage plain = Paint(patch);
    // The same area as above must now be pure white, which ties the dark pixels found there to the
    // identifiers.
    for (int y = 100; y < 116; ++y)
        for (int x = 5; x < 40; ++x)
            ASSERT_EQ(QColor(plain.pixel(x, y)), QColor(255, 255, 255));

    // A missing test specimen leaves the inner square unpainted.
    patch.TestSpecimen.reset();
    EXPECT_EQ(QColor(Paint(patch).pixel(100, 60)), QColor(255, 255, 255));
}
