// Export of a collection window as a version-3 text exchange file and its
// import into a new window, through the window's entry points with scripted
// file dialogs.
#include "app/App.h"
#include "collection/CollectionLabels.h"
#include "collection/WinCollectionFixture.h"
#include "formats/Vantorel3Text.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class TextExchangeTest : public CollectionWindowTest {
protected:
    void SetUp() override
    {
        CollectionWindowTest::SetUp();
    }

    void TearDown() override
    {
        for (QWidget* w : App::AllWindows())
            if (auto* c = qobject_cast<WinCollection*>(w)) {
                c->Session().SetModified(false);
                if (std::none_of(windows.begin(), windows.end(), [c](const auto& p) { return p == c; }))
                    windows.emplace_back(c);
            }
        CollectionWindowTest::TearDown();
    }

    WinCollection* Filled()
    {
        WinCollection* w = NewWindow("Chart");
        for (const char* id : {"a", "b", "c"})
            w->AddSpecimen(Measured(id));
        w->FldDescription->setPlainText("Press \"proof\"");
        return w;
    }

    static Vantorel3::ExportOptions SpectrumOnly(bool all)
    {
        Vantorel3::ExportOptions o;
        o.RdoAll = all;
        o.ChkSpectrum = true;
        return o;
    }

    TempFolder temp{"v3"};
    fs::path dir = temp.Path();
};

TEST_F(TextExchangeTest, ExportsTheSelectedRowsAfterAskingForTheFile)
{
    WinCollection* w = Filled();
    Select(*w, {0, 2});
    w->Session().SetModified(false);
    const fs::path file = dir / "out.txt";
    rec.FileAnswers.push_back(file.string());
    w->ExportVantorel3(SpectrumOnly(false));

    ASSERT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_EQ(rec.FileRequests[0].Kind, "Save");
    EXPECT_EQ(rec.FileRequests[0].SuggestedName, "Chart.txt");
    EXPECT_EQ(w->wexportfile.toStdString(), file.string());
    EXPECT_TRUE(rec.Messages.empty());
    const std::string text = Slurp(file);
    EXPECT_EQ(text.rfind("Vantorel\t3.0\r\nFILE_DESCRIPTOR\t\"Press 'proof'\"\r\nNUMBER_OF_SETS\t2\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\n\"a\"\t"), std::string::npos);
    EXPECT_EQ(text.find("\r\n\"b\"\t"), std::string::npos);
    EXPECT_NE(text.find("\r\n\"c\"\t"), std::string::npos);
    EXPECT_FALSE(w->ListModified());
}

TEST_F(TextExchangeTest, NothingToExportAsksForNoFile)
{
    WinCollection* empty = NewWindow("Empty");
    empty->ExportVantorel3(SpectrumOnly(true));
    EXPECT_TRUE(rec.FileRequests.empty());
    EXPECT_TRUE(rec.Messages.empty());

    WinCollection* w = Filled();
    w->DeselectAll();
    w->ExportVantorel3(SpectrumOnly(false));
    EXPECT_TRUE(rec.FileRequests.empty());
    ASSERT_EQ(rec.MessageTexts().size(), 1u);
    EXPECT_EQ(rec.MessageTexts()[0], "There is nothing to export: no specimen is selected.");

    // Rows of a type the file cannot hold are not exported.
    for (auto& s : w->Collection().spec)
        s->Type = -1;
    w->ExportVantorel3(SpectrumOnly(true));
    EXPECT_TRUE(rec.FileRequests.empty());
    EXPECT_EQ(rec.MessageTexts().back(),
              "There is nothing to export: none of the chosen specimens is of a spectrum type the file can hold.");
}

TEST_F(TextExchangeTest, CancelAndFailedWritesLeaveNoFile)
{
    WinCollection* w = Filled();
    w->ExportVantorel3(SpectrumOnly(true));  // cancelled
    EXPECT_TRUE(w->wexportfile.isEmpty());
    EXPECT_TRUE(fs::is_empty(dir));

    const fs::path missing = dir / "no such folder" / "out.txt";
    rec.FileAnswers.push_back(missing.string());
    w->ExportVantorel3(SpectrumOnly(true));
    ASSERT_EQ(rec.MessageTexts().size(), 1u);
    EXPECT_EQ(rec.MessageTexts()[0].rfind("** Error ** Unable to open export file.\n", 0), 0u);
    EXPECT_NE(rec.MessageTexts()[0].find("no such folder"), std::string::npos);

    // A file that cannot be replaced stays as it was, and nothing is left beside it.
    const fs::path taken = dir / "taken.txt";
    fs::create_directories(taken);
    rec.FileAnswers.push_back(taken.string());
    w->ExportVantorel3(SpectrumOnly(true));
    EXPECT_EQ(rec.MessageTexts().back().rfind("** Error ** Unable to write export file.\n", 0), 0u);
    EXPECT_TRUE(fs::is_directory(taken));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(TextExchangeTest, ImportOpensAnUnsavedWindowWithOneRowPerSpecimen)
{
    WinCollection* w = Filled();
    const fs::path file = dir / "chart.txt";
    rec.FileAnswers.push_back(file.string());
    w->ExportVantorel3(SpectrumOnly(true));

    WinCollection* in = application->ImportVantorel3InNewWindow(QString::fromStdString(file.string()));
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(RowIds(*in), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(RowIndices(*in), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(in->RowCount(), 3);
    EXPECT_EQ(in->TxtTotalSpecimens->text().toStdString(), "3 specimens");
    EXPECT_EQ(in->Description(), "Press 'proof'");
    EXPECT_TRUE(in->CollectionFile().isEmpty());
    EXPECT_TRUE(in->ListModified());
    EXPECT_TRUE(in->EnableSaveAs);
    EXPECT_EQ(in->SelectedRows(), (std::vector<int>{0}));
    EXPECT_EQ(in->Collection().spec[1]->Type, 3);
    EXPECT_NEAR(in->Collection().spec[1]->Lstar, w->Collection().spec[1]->Lstar, 1e-4);
}

TEST_F(TextExchangeTest, AFailedImportKeepsWhatWasReadAndAnEmptyOneClosesItsWindow)
{
    const fs::path cut = dir / "cut.txt";
    Put(cut, "Vantorel\t3.0\r\nNUMBER_OF_SETS\t3\r\nSPECTRUM_TYPE\t\"Reflective\"\r\nNUMBER_OF_FIELDS\t7\r\n"
             "BEGIN_DATA_FORMAT\r\nSAMPLE_ID1\tSAMPLE_ID2\tSAMPLE_ID3\tSPECTRAL_START\tSPECTRAL_END\tSPECTRAL_INC\t"
             "SPECTRAL_VAL\r\nEND_DATA_FORMAT\r\nBEGIN_DATA\r\n\"x\"\t\"\"\t\"\"\t500\t500\t1\t0.5\r\n"
             "\"y\"\t\"\"\t\"\"\t500\t500\t1\t0.5\r\n");
    WinCollection* in = application->ImportVantorel3InNewWindow(QString::fromStdString(cut.string()));
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(rec.MessageTexts().size(), 1u);
    EXPECT_EQ(rec.MessageTexts()[0],
              "** Error ** The file ends inside the data block that begins on line 8.\nSpecimens imported: 2.");
    EXPECT_EQ(RowIds(*in), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(in->RowCount(), 2);
    EXPECT_EQ(in->TxtTotalSpecimens->text().toStdString(), "2 specimens");
    EXPECT_TRUE(in->CollectionFile().isEmpty());

    const fs::path none = dir / "none.txt";
    Put(none, "Vantorel\t3.0\r\nNOTE\t\"no data\"\r\n");
    const std::size_t before = App::AllWindows().size();
    EXPECT_EQ(application->ImportVantorel3InNewWindow(QString::fromStdString(none.string())), nullptr);
    EXPECT_EQ(rec.MessageTexts().back(), std::string(Vantorel3::kNoSpectralData) + "\nSpecimens imported: 0.");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(App::AllWindows().size(), before);
}

} // namespace
