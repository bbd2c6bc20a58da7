// Export of a collection window as a version-3 text exchange file, through
// the window's entry points with scripted file dialogs. (The import into a new
// window is the application's, tested with it.)
#include "TextExchangeFixture.h"

namespace {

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

} // namespace
