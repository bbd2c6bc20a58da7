// Foreign files as a collection window imports and exports them: what the
// window keeps after a fault, and which rows the chart and illuminant files take.
#include "collection/SpecimenListModel.h"
#include "formats/ChartFileExports.h"
#include "formats/TextImports.h"
#include "support/Files.h"
#include "ImportWindowFixture.h"

#include <QLabel>
#include <QPointer>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Feeds ColorMunki text to a collection window's import and runs the InCamera and MeasureTool
// exports on chosen rows. The imports check what remains after a fault or an empty file. The
// exports check that both the selection and the specimen's Type decide what is written, in list
// order. Measured sets that type: here 0 counts as a light, 3 as reflective, and 4 is passed over
// by MeasureTool.
class ForeignFilesTest : public ImportWindowTest {
protected:
    QPointer<WinCollection> ImportColorMunki(const std::string& text)
    {
        return ImportInto("munki.csv", text, &WinCollection::ImportColorMunki);
    }
};

const std::string kMunkiHeader = "Name,L*,a*,b*,380 nm,390 nm\n";

} // namespace

TEST_F(ForeignFilesTest, AFaultKeepsTheSpecimensReadWithTheirRowsAndNoFile)
{
    // The second record holds 1e999, which is beyond the range of a double, and has no value for
    // 390 nm. The message must name it, while "one" before it is kept.
    QPointer<WinCollection> w = ImportColorMunki(kMunkiHeader + "one,0,0,0,0.5,0.5\ntwo,0,0,0,1e999\n");
    ASSERT_TRUE(w);
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_NE(rec.Messages[0].Text.find("two"), std::string::npos) << rec.Messages[0].Text;
    EXPECT_EQ(w->RowCount(), 1);
    EXPECT_EQ(w->ListModel()->rowCount(), 1);
    EXPECT_EQ(w->TxtTotalSpecimens->text(), "1 specimen");
    EXPECT_TRUE(w->CollectionFile().isEmpty());
}

TEST_F(ForeignFilesTest, AFileWithNoSpecimenSaysSoAndClosesItsWindow)
{
    // A header without records is not a format fault, but it still leaves nothing to show.
    QPointer<WinCollection> w = ImportColorMunki(kMunkiHeader);
    EXPECT_EQ(rec.MessageTexts(), (std::vector<std::string>{kNoDataInImportFile}));
    EXPECT_TRUE(!w || !w->isVisible());
}

TEST_F(ForeignFilesTest, InCameraWritesTheFirstSelectedLightInListOrder)
{
    WinCollection* w = NewWindow("Lamps");
    w->AddSpecimen(Measured("second light", 0));
    w->AddSpecimen(Measured("tile", 3));
    w->AddSpecimen(Measured("first light", 0));
    w->ListModel()->MoveRows({2}, 0);  // first light, second light, tile
    w->ListModel()->MoveRows({2}, 0);  // tile, first light, second light
    // With all rows selected the tile in row 0 has to be skipped. "second light" was added first,
    // so finding "first light" in the file shows that the list order counts.
    Select(*w, {0, 1, 2});
    const fs::path target = dir / "lamp.txt";
    rec.FileAnswers.push_back(target.string());
    w->ExportInCamera();
    ASSERT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_EQ(rec.FileRequests[0].SuggestedName, "Lamps.txt");
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_NE(Slurp(target).find("SPECIMEN_ID1\t\"first light\""), std::string::npos);
}

TEST_F(ForeignFilesTest, InCameraWithNoSelectedLightSaysWhyAndWritesNothing)
{
    WinCollection* w = NewWindow("Lamps");
    w->AddSpecimen(Measured("light", 0));
    w->AddSpecimen(Measured("tile", 3));
    Select(*w, {1});
    // An answer is queued although no dialog is expected: if one did open, a file would be written
    // and the checks below would fail.
    rec.FileAnswers.push_back((dir / "lamp.txt").string());
    w->ExportInCamera();
    EXPECT_EQ(rec.MessageTexts(), (std::vector<std::string>{kInCameraNoSelectedLight}));
    EXPECT_TRUE(rec.FileRequests.empty());
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(ForeignFilesTest, MeasureToolTakesTheSelectedReflectiveRows)
{
    WinCollection* w = NewWindow("Chart1");
    w->AddSpecimen(Measured("a", 3));
    w->AddSpecimen(Measured("filter", 4));
    w->AddSpecimen(Measured("b", 3));
    // "a" is reflective but not selected, and "filter" is selected but has type 4, which leaves
    // "b". Its record number is 1, counted among the written records and not taken from its list
    // row.
    Select(*w, {1, 2});
    const fs::path target = dir / "chart.txt";
    rec.FileAnswers.push_back(target.string());
    w->ExportMeasureTool(false, false);
    ASSERT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_EQ(rec.FileRequests[0].SuggestedName, "Chart1.txt");
    const std::string text = Slurp(target);
    EXPECT_NE(text.find("NUMBER_OF_SETS\t1\r\nBEGIN_DATA\r\n1\t\"b\"\t"), std::string::npos) << text;

    // No selected reflective row: no dialog, no file, no message.
    Select(*w, {1});
    w->ExportMeasureTool(false, false);
    // Still the one request from the export above.
    EXPECT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_TRUE(rec.Messages.empty());
}
