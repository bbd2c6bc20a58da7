/*
 * Drives the chart window from opening a chart file to drawing, saving and printing its map. A
 * test writes a chart into a temporary folder, queues its path as the answer to the file dialog
 * and clicks the open button; messages, colour choices and print dialogs go through the same
 * recorder. The patch colours come from the results of the Difference window, so the main test
 * fills that window with pairs before it opens a chart.
 */
#include "collection/WinCollectionFixture.h"

#include "ui/MenuBar1.h"
#include "difference/DiffChartMap.h"
#include "difference/WinDiffGraphChart.h"
#include "difference/WinDifference.h"
#include "graph/ColorSelector.h"
#include "support/TempFolder.h"
#include "support/Files.h"

#include <QFocusEvent>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>

#include <filesystem>
#include <set>
#include <fstream>

namespace {

class DiffChartWindowTest : public CollectionWindowTest {
protected:
    void SetUp() override
    {
        CollectionWindowTest::SetUp();
    }
    void TearDown() override
    {
        // Existing is used because Instance would make a window just to delete it; with none open
        // the delete does nothing. Both windows go before the base fixture is taken down.
        delete WinDiffGraphChart::Existing();
        delete WinDifference::Existing();
        CollectionWindowTest::TearDown();
    }

    // A reflective chart of `columns` x `rows` patches of 2 x 2 units on a
    // grid of 3 units.
    std::string WriteChart(const std::string& name, int columns, int rows)
    {
        // For 6 columns and 4 rows this gives a width of 18, a height of 12 and 24 sets.
        std::string text = "Vantorel 5 Chart\nCHART_TYPE\t\"Reflective\"\nCHART_WIDTH\t" +
                           std::to_string(3 * columns) + "\nCHART_HEIGHT\t" + std::to_string(3 * rows) +
                           "\nNUMBER_OF_SETS\t" + std::to_string(columns * rows) + "\nBEGIN_DATA\n";
        // Patches are numbered row by row from A1. With 6 columns, row 1 and column 2 give A9 at
        // left 6 and top 3. A patch fills 2 of its 3 units, which leaves a gap of 1 to the right
        // and below.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                text += "\"A" + std::to_string(r * columns + c + 1) + "\"\t\"Paper\"\t" + std::to_string(3 * c) +
                        "\t" + std::to_string(3 * r) + "\t2\t2\n";
        text += "END_DATA\n";
        const auto path = dir / name;
        Put(path, text);
        return path.string();
    }

    static void Commit(QLineEdit* field, const QString& text)
    {
        field->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }

    // The map's pixel near the lower right corner of patch i, away from its labels.
    static QColor PatchPixel(const QImage& map, const WinDiffGraphChart& w, std::size_t i)
    {
        const DiffChartMap::Patch& p = w.Patches[i];
        double x = 0, y = 0;
        w.Transforms.TransformCoordinates(0, p.Left + 0.9 * p.Width, p.Top + 0.9 * p.Height, 3600, 3600, x, y);
        // The cast drops the fraction. On the 6 by 4 chart the point lies 0.2 units, about 40
        // pixels, inside the patch edge, so it stays within the patch.
        return map.pixelColor(static_cast<int>(x), static_cast<int>(y));
    }

    // Must be declared before dir, which is initialised from it; members are built in the order of
    // their declaration.
    TempFolder temp{"diffchart"};
    std::filesystem::path dir = temp.Path();
};

// The result is opaque, like the pixels of an RGB32 image, so the two can be compared directly.
QColor Q(Color c) { return QColor(c.r, c.g, c.b); }

} // namespace

TEST_F(DiffChartWindowTest, OpensEmptyWithItsZonesAndResizesFreelyBeforeAChart)
{
    WinDiffGraphChart* w = WinDiffGraphChart::Instance();
    EXPECT_EQ(w->windowTitle(), "Chart Differences");
    EXPECT_EQ(w->ContentWidth(), 750);
    EXPECT_EQ(w->ContentHeight(), 500);
    EXPECT_DOUBLE_EQ(w->OnePoint, 7.2);
    EXPECT_EQ(w->DiffZoneValues, (std::array<double, 4>{1, 2, 3, 4}));
    EXPECT_TRUE(w->LblChartFileName->text().isEmpty());
    EXPECT_EQ(w->RctSurround->FillColor, Color(0, 0, 0));
    // With no chart there are no proportions to keep, so the requested size comes back unchanged.
    EXPECT_EQ(w->Event_Resizing(640, 410), QSize(640, 410));
    EXPECT_EQ(WinDiffGraphChart::Instance(), w);

    // Painting before a chart leaves the canvas untouched.
    QImage canvas(100, 100, QImage::Format_RGB32);
    // Blue is neither the black of the surround nor the white of an unpaired patch, so painting
    // either at the tested pixel would show.
    canvas.fill(Qt::blue);
    QPainter g(&canvas);
    w->DrawGraph(g, 100, 100);
    g.end();
    EXPECT_EQ(canvas.pixelColor(50, 50), QColor(Qt::blue));

    // The Difference window's button shows the same window.
    WinDifference::Instance()->BtnShowChart->click();
    EXPECT_EQ(WinDiffGraphChart::Existing(), w);

    // Its menus print the graph; closing it gives the item back its usual caption.
    MenuModel& menus = MenuBar1::Instance().Model();
    // The menu bar is one shared object. A caption not put back on closing would stay for the
    // windows that use the menu afterwards.
    w->Event_EnableMenuItems();
    EXPECT_EQ(menus.FindItem("FilePrint")->Text, "Print Graph...");
    w->close();
    EXPECT_EQ(menus.FindItem("FilePrint")->Text, "Print...");
}

TEST_F(DiffChartWindowTest, ZoneFieldsCheckAndPushTheirLimits)
{
    WinDiffGraphChart* w = WinDiffGraphChart::Instance();
    Commit(w->FldZone[0], "2.5");
    // The new first limit of 2.5 overtakes the old second limit of 2, so the later ones move up
    // and each ends 1 above the one before it: 3.5, 4.5 and 5.5.
    EXPECT_EQ(w->DiffZoneValues, (std::array<double, 4>{2.5, 3.5, 4.5, 5.5}));
    EXPECT_EQ(w->FldZone[0]->text(), "2.50");
    EXPECT_EQ(w->FldZone[3]->text(), "5.50");
    Commit(w->FldZone[2], "abc");
    ASSERT_FALSE(rec.Messages.empty());
    // The bound in the message is the limit just below, here the second one at 3.5. The refused
    // field then shows its old limit again.
    EXPECT_EQ(rec.Messages.back().Text, "The difference zone value must be greater than 3.50");
    EXPECT_EQ(w->FldZone[2]->text(), "4.50");
    EXPECT_EQ(w->DiffZoneValues[2], 4.5);
    // "#0.00" would put back a limit of 0.001 as "0.00", which is refused in turn.
    Commit(w->FldZone[0], "0.001");
    Commit(w->FldZone[0], "0");
    EXPECT_EQ(w->FldZone[0]->text(), "0.001");
    EXPECT_EQ(w->DiffZoneValues[0], 0.001);

    // A cancelled picker keeps the surround; a chosen colour fills it.
    w->RctSurround_MouseDown(0, 0);
    // No colour answer was queued for that click, which the recorder treats as a cancelled picker.
    EXPECT_EQ(w->BackGndColor, Color(0, 0, 0));
    rec.ColorAnswers.push_back(Color(10, 20, 30));
    w->RctSurround_MouseDown(0, 0);
    EXPECT_EQ(w->BackGndColor, Color(10, 20, 30));
    EXPECT_EQ(w->RctSurround->FillColor, Color(10, 20, 30));
    EXPECT_EQ(rec.ColorPrompts.back(), "Select the surround color");
}

TEST_F(DiffChartWindowTest, ChartPatchesTakeTheZoneColoursOfTheirPairsAndSaveAndPrint)
{
    NewWindow("Measured");
    WinDifference* diff = WinDifference::Instance();
    diff->AddReference(*Measured("ref", 3, 0.5));
    // t0 equals the reference and so has no difference; the step of 0.005 takes t23 to 0.615. This
    // spread is what puts pairs in all the zones checked below.
    for (int i = 0; i < 24; ++i)
        diff->AddTest(*Measured("t" + std::to_string(i), 3, 0.5 + 0.005 * i));
    // One reference serves every test, but pairing needs a reference per patch.
    for (int i = 0; i < 23; ++i)
        diff->AddReference(*Measured("ref" + std::to_string(i), 3, 0.5));
    // There are now 24 references for 24 tests. The references are all measured alike, so which
    // one a test is paired with does not change its difference.
    ASSERT_TRUE(diff->EnableDiffExport);

    WinDiffGraphChart* w = WinDiffGraphChart::Instance();
    // The answer has to be queued before the click, because the click itself asks for the file.
    rec.FileAnswers.push_back(WriteChart("TwentyFour.TXT", 6, 4));
    w->BtnOpenChart->click();
    EXPECT_EQ(w->LblChartFileName->text(), "TwentyFour");
    ASSERT_TRUE(w->GraphInitialized);
    ASSERT_EQ(w->NPatches, 24);
    // These are the last pixel indexes, not sizes. The longer side gets 3600 pixels and the other
    // follows the chart: 3600 * 12 / 18 = 2400.
    EXPECT_EQ(w->Pic_Viewport_Xmax, 3599);
    EXPECT_EQ(w->Pic_Viewport_Ymax, 2399);
    EXPECT_EQ(w->ContentWidth(), 750);
    // The height falls from 500 to 333, the same two thirds that the chart's height is of its
    // width.
    EXPECT_EQ(w->ContentHeight(), 333);

    QImage map(static_cast<int>(w->Pic_Viewport_Xmax + 1), static_cast<int>(w->Pic_Viewport_Ymax + 1),
               QImage::Format_RGB32);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter g(&map);
        w->DrawGraph(g, map.width(), map.height());
    }
    std::set<QRgb> zones;
    for (std::size_t i = 0; i < 24; ++i) {
        // Patch i takes the result of test i, in the order of the chart file; the patch names play
        // no part in it here.
        EXPECT_DOUBLE_EQ(w->Delta[i], diff->dEab[i]) << i;
        const QColor pixel = PatchPixel(map, *w, i);
        EXPECT_EQ(pixel, Q(DiffChartMap::ZoneColor(diff->dEab[i], w->DiffZoneValues))) << i;
        // Four limits bound five zones, and a difference of 0 adds white, so the set can reach six
        // colours.
        zones.insert(pixel.rgb());
    }
    // The pairs span white (no difference) and all five zones.
    EXPECT_EQ(zones.size(), 6u);
    // The surround fills the gaps between the patches.
    EXPECT_EQ(map.pixelColor(static_cast<int>(2.5 / 18 * 3599), 10), QColor(0, 0, 0));

    // Saved images are the map's own size, in the format the name asks for.
    for (const auto& [name, format] : {std::pair{"map.PNG", "png"}, {"map.v2.jpeg", "jpeg"}, {"map.tif", "tiff"},
                                        {"map.gif", "gif"}}) {
        const std::string path = (dir / name).string();
        rec.FileAnswers.push_back(path);
        // Cleared on each pass, so that an empty list speaks for this save alone.
        rec.Messages.clear();
        EXPECT_TRUE(w->_FileSaveGraph_Action());
        EXPECT_TRUE(rec.Messages.empty()) << name;
        QImageReader reader(QString::fromStdString(path));
        // The ending is matched without regard to case and only the last one counts: map.PNG gives
        // png and map.v2.jpeg gives jpeg.
        EXPECT_EQ(reader.format(), QByteArray(format)) << name;
        EXPECT_EQ(reader.size(), QSize(3600, 2400)) << name;
    }
    const std::string bmp = (dir / "map.bmp").string();
    rec.FileAnswers.push_back(bmp);
    EXPECT_FALSE(w->_FileSaveGraph_Action());
    EXPECT_EQ(rec.Messages.back().Text, "Unsupported format on this platform. Choose a different format.");
    // The refusal comes without leaving an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(bmp));

    // Printed, the map fills the page's width and keeps its proportions.
    QImage page(2880, 3000, QImage::Format_RGB32);
    page.fill(Qt::white);
    // The window asks this function for the device to paint on, so a test can print to an image.
    // The image is captured by reference and must live until the printing is done.
    w->PrintTarget = [&page] { return &page; };
    rec.PrintAnswers = {true, true};
    EXPECT_TRUE(w->_FilePrint_Action());
    EXPECT_EQ(rec.PageSetups, 1);
    // The last column is black, so the map's surround reaches the right edge of the page.
    EXPECT_EQ(page.pixelColor(2879, 10), QColor(0, 0, 0));
    // At a width of 2880 the map is 2880 * 2399 / 3599 = 1919 pixels high, so row 1924 lies just
    // below it and keeps the page's white.
    EXPECT_EQ(page.pixelColor(100, 2880 * 2399 / 3599 + 5), QColor(Qt::white));
    QPdfWriter pdf((dir / "map.pdf").string().c_str());
    w->PrintTarget = [&pdf] { return &pdf; };
    rec.PrintAnswers = {true, true};
    EXPECT_TRUE(w->_FilePrint_Action());
    EXPECT_GT(std::filesystem::file_size(dir / "map.pdf"), 0u);
    // The flag must be down again after printing, or later drawing would still be taken for a
    // print.
    EXPECT_FALSE(w->Printing);

    // A second, smaller chart replaces the first; the window keeps its proportions.
    rec.FileAnswers.push_back(WriteChart("Two.txt", 2, 1));
    w->BtnOpenChart->click();
    EXPECT_EQ(w->NPatches, 2);
    // Both lists shrink from 24 entries to 2, so nothing of the first chart is left to draw.
    EXPECT_EQ(w->Patches.size(), 2u);
    EXPECT_EQ(w->Delta.size(), 2u);
    rec.FileAnswers.push_back(WriteChart("Two.txt", 2, 1));
    w->BtnOpenChart->click();
    const int height = w->ContentHeight();
    rec.FileAnswers.push_back(WriteChart("Two.txt", 2, 1));
    w->BtnOpenChart->click();
    // Opening the same chart again must not change the height; rounding errors would otherwise add
    // up with each opening.
    EXPECT_EQ(w->ContentHeight(), height);
}

TEST_F(DiffChartWindowTest, UnpairedChartsAreWhiteAndBadFilesChangeNothing)
{
    WinDiffGraphChart* w = WinDiffGraphChart::Instance();
    rec.FileAnswers.push_back(WriteChart("Four.txt", 2, 2));
    w->BtnOpenChart->click();
    ASSERT_EQ(w->NPatches, 4);
    // -1 stands for a patch without a pair. It has to differ from 0, which is the true result of a
    // test equal to its reference.
    EXPECT_EQ(w->Delta, std::vector<double>(4, -1));

    const auto wrong = dir / "trans.txt";
    // The type is refused before a size is needed, which is why this file has none. The chart
    // loaded earlier stays in place.
    Put(wrong, "Vantorel 5 Chart\nCHART_TYPE\t\"transmissive\"\n");
    rec.FileAnswers.push_back(wrong.string());
    w->BtnOpenChart->click();
    EXPECT_EQ(rec.Messages.back().Text, "Error, not a reflective chart file");
    EXPECT_EQ(w->NPatches, 4);

    const auto flat = dir / "flat.txt";
    // The type is accepted here, so the reading gets as far as the width, and 0 makes the
    // rectangle invalid.
    Put(flat, "Vantorel 5 Chart\nCHART_TYPE\t\"Reflective\"\nCHART_WIDTH\t0\nCHART_HEIGHT\t5\n");
    rec.FileAnswers.push_back(flat.string());
    // Taken before the click, since the size has to survive the failed opening.
    const QSize before(w->ContentWidth(), w->ContentHeight());
    w->BtnOpenChart->click();
    EXPECT_EQ(rec.Messages.back().Text, "Invalid rectangle definition");
    EXPECT_EQ(QSize(w->ContentWidth(), w->ContentHeight()), before);
}
