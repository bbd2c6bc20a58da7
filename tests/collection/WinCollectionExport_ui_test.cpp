// The version-5 text export as a collection window runs it: the rows it
// takes, the file dialog and what is left on disk.
#include "collection/SpecimenListModel.h"
#include "formats/TextExchangeExport.h"
#include "support/Files.h"
#include "WinCollectionFixture.h"
#include "support/TempFolder.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Checks which rows the version-5 text export takes, when it asks for a file and what it leaves on
// disk. Filled supplies three specimens, the options choose between all rows and the selection,
// and the written file is read back and reduced to its identifiers by RecordIds. A path goes into
// rec.FileAnswers before the export; without one the dialog is cancelled.
class ExportTest : public CollectionWindowTest {
protected:
    // A window with specimens "a", "b", "c" (list rows in that order).
    WinCollection* Filled()
    {
        WinCollection* w = NewWindow("Chart");
        for (const char* id : {"a", "b", "c"})
            w->AddSpecimen(Measured(id));
        return w;
    }

    // A record is recognised by a line that starts with a quote. The match covers three
    // characters, so the identifier begins at + 3: for \r\n"ab" at 0 the closing quote is at 5,
    // and 5 - 0 - 3 gives its length, 2.
    static std::vector<std::string> RecordIds(const std::string& text)
    {
        std::vector<std::string> ids;
        for (std::size_t at = text.find("\r\n\""); at != std::string::npos; at = text.find("\r\n\"", at + 1))
            ids.push_back(text.substr(at + 3, text.find('"', at + 3) - at - 3));
        return ids;
    }

    // Members are initialised in the order they are declared, so temp must stay above dir, which
    // reads its path.
    TempFolder temp{"export"};
    fs::path dir = temp.Path();
};

} // namespace

TEST_F(ExportTest, WritesTheSelectedRowsInListOrder)
{
    WinCollection* w = Filled();
    w->ListModel()->MoveRows({2}, 0);  // c, a, b
    // Rows 0 and 2 are now "c" and "b". In order of adding they would come out as "b", "c", so the
    // result tells the two orders apart.
    Select(*w, {0, 2});
    const fs::path target = dir / "out.txt";
    rec.FileAnswers.push_back(target.string());
    TextExportOptions o;
    o.RdoAll = false;
    o.ChkXYZ = true;
    w->ExportVantorel5(o);

    ASSERT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_EQ(rec.FileRequests[0].Kind, "Save");
    EXPECT_EQ(rec.FileRequests[0].SuggestedName, "Chart.txt");
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(w->wexportfile.toStdString(), target.string());
    const std::string text = Slurp(target);
    // The two header lines are 14 and 18 characters long with their line ends, 32 together.
    EXPECT_EQ(text.substr(0, 32), "Vantorel\t5.0\r\nNUMBER_OF_SETS\t2\r\n");
    EXPECT_EQ(RecordIds(text), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(fs::directory_iterator(dir)->path(), target) << "no temporary file is left";
}

TEST_F(ExportTest, NothingSelectedSaysSoAndAsksForNoFile)
{
    WinCollection* w = Filled();
    Select(*w, {});
    TextExportOptions o;
    o.RdoAll = false;
    w->ExportVantorel5(o);
    EXPECT_EQ(rec.MessageTexts(), (std::vector<std::string>{"There is nothing to export: no specimen is selected."}));
    EXPECT_TRUE(rec.FileRequests.empty());
}

TEST_F(ExportTest, EmptyCollectionOrCancelledDialogWritesNothing)
{
    WinCollection* empty = NewWindow("Empty");
    empty->ExportVantorel5(TextExportOptions{});
    EXPECT_TRUE(rec.FileRequests.empty());

    WinCollection* w = Filled();
    // A name from an earlier export must not survive a cancelled one.
    w->wexportfile = "earlier.txt";
    w->ExportVantorel5(TextExportOptions{});  // no answer queued: the dialog is cancelled
    // One request in total: the empty window above did not open a dialog.
    EXPECT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_TRUE(w->wexportfile.isEmpty());
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(ExportTest, AFailedWriteSaysWhatFailedAndLeavesNoFile)
{
    WinCollection* w = Filled();
    const fs::path target = dir / "missing folder" / "out.txt";
    rec.FileAnswers.push_back(target.string());
    w->ExportVantorel5(TextExportOptions{});
    ASSERT_EQ(rec.Messages.size(), 1u);
    // rfind from position 0 can match only at the start, so this tests the prefix; the rest of the
    // message is left open.
    EXPECT_EQ(rec.Messages[0].Text.rfind("** Error ** Unable to open export file.\n", 0), 0u) << rec.Messages[0].Text;
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::is_empty(dir));
}
