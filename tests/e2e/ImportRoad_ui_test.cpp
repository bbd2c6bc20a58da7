// File > Import > File... as a user meets it: each hand-written file opens a
// window titled after it with its rows; what cannot be imported says so and
// leaves no window behind.
#include "Road.h"

#include "app/WinTools.h"
#include "specimen/Specimen.h"
#include "support/Files.h"

#include <QApplication>

#include <QComboBox>
#include <QLabel>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

fs::path Fixture(const std::string& name)
{
    return TestDataDir() / "imports" / name;
}

class ImportRoadTest : public RoadTest {
protected:
    // Chooses File > Import > File... in the Tools palette and answers the
    // dialog with `path`; the front collection window afterwards, if a new one came.
    WinCollection* ImportThroughMenu(const std::string& path)
    {
        const std::size_t before = CollectionWindows().size();
        rec.FileAnswers.push_back(path);
        EXPECT_TRUE(Choose(WinTools::Existing(), "File", "Import", "File..."));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::vector<WinCollection*> now = CollectionWindows();
        return now.size() > before ? now.front() : nullptr;
    }

    std::string LastMessage() const { return rec.Messages.empty() ? std::string() : rec.Messages.back().Text; }

    // A copy of `text` as a file of that name in the test's folder.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = TestFile(name);
        Put(path, text);
        return path;
    }
};

TEST_F(ImportRoadTest, EachFixtureOpensAWindowWithItsRows)
{
    struct Case {
        const char* file;
        std::vector<std::string> rows;
    } cases[] = {
        {"vantorel5_two_runs.txt", {"A1", "A2", "B1"}},
        {"xrite_two_blocks.txt", {"A1", "\"B 1\"", "C1"}},
        {"colorburst.txt", {"P1", "P2"}},
        {"socs_two_records.txt", {"forehead", "cheek"}},
        {"measuretool_rgb.txt", {"\"Red\"", "Green"}},
    };
    for (const Case& c : cases) {
        // Through a copy whose name is the fixture's own: the window is titled after it.
        const std::string path = Write(c.file, Slurp(Fixture(c.file)));
        WinCollection* w = ImportThroughMenu(path);
        ASSERT_NE(w, nullptr) << c.file << " " << LastMessage();
        EXPECT_EQ(WindowName(w).toStdString(), c.file);
        EXPECT_EQ(RowIds(*w), c.rows) << c.file;
        EXPECT_EQ(w->RowCount(), static_cast<int64_t>(c.rows.size()));
        EXPECT_EQ(w->TxtTotalSpecimens->text().toStdString(), std::to_string(c.rows.size()) + " specimens");
        EXPECT_EQ(w->SelectedRows(), std::vector<int>{0});
        EXPECT_GT(w->Collection().spec[0]->Yt, 1.0) << c.file;  // computed from a spectrum on the grid
        EXPECT_TRUE(w->ListModified());
        EXPECT_TRUE(w->EnableSaveAs);
        // An imported collection has no file: Save asks for a name.
        EXPECT_TRUE(w->CollectionFile().isEmpty()) << c.file;
    }
    EXPECT_TRUE(rec.Messages.empty()) << LastMessage();
}

TEST_F(ImportRoadTest, AVersion5FileSetsTheWindowsIlluminant)
{
    WinCollection* w = ImportThroughMenu(Write("runs.txt", Slurp(Fixture("vantorel5_two_runs.txt"))));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Conditions().illuminantindex, 2);
    EXPECT_EQ(w->PopIlluminant->currentText(), "D50");
    EXPECT_EQ(w->LblViewCon->text(), "2\u00B0/D50 Abs.");
    EXPECT_EQ(w->Description(), "Two runs");
    // Computed under what the window shows: the D50 white (CIE 15:2004: 96.42, 100, 82.51).
    EXPECT_NEAR(w->Collection().spec[0]->Xn, 96.42, 0.05);
}

TEST_F(ImportRoadTest, AFailedImportKeepsTheRowsReadAndSaysHowMany)
{
    const std::string xrite = Slurp(Fixture("xrite_two_blocks.txt"));
    // The file is cut after the second NUMBER_OF_SETS: its rows are gone.
    const std::string cut = xrite.substr(0, xrite.find("3\tC1"));
    WinCollection* w = ImportThroughMenu(Write("cut.txt", cut));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"A1", "\"B 1\""}));
    EXPECT_EQ(w->RowCount(), 2);
    EXPECT_EQ(w->TxtTotalSpecimens->text(), "2 specimens");
    EXPECT_EQ(LastMessage(), "** Error ** The NUMBER_OF_SETS 2 announces more rows than the file can hold. "
                             "2 specimens were read and are kept.");
    EXPECT_TRUE(w->CollectionFile().isEmpty());
}

TEST_F(ImportRoadTest, WhatCannotBeImportedSaysSoAndLeavesNoWindow)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"numbers.txt", "380 0.1 390 0.2\n", "Unknown import file format"},
        {"empty.txt", "", "Unknown import file format"},
        {"old.txt", "Vantorel\t2.0\nx\n", "Version 1.0 and 2.0 text files cannot be imported."},
        {"nodata.txt", "SPECTRUM\nDESCRIPTOR\t\"none\"\n", "Unable to process the SOCS file because it does not contain spectral data."},
        {"nosets.txt", "CGATS.17\nNUMBER_OF_FIELDS\t3\nBEGIN_DATA_FORMAT\nSAMPLE_NAME SPECTRAL_NM380 SPECTRAL_NM390\n"
                       "END_DATA_FORMAT\nBEGIN_DATA\na 1 2\nEND_DATA\n",
         "The file holds no specimen to import."},
    };
    const int64_t counter = application->mWinID;
    for (const Case& c : cases) {
        rec.Messages.clear();
        EXPECT_EQ(ImportThroughMenu(Write(c.name, c.text)), nullptr) << c.name;
        EXPECT_TRUE(CollectionWindows().empty()) << c.name;
        EXPECT_EQ(LastMessage(), c.message) << c.name;
    }
    // Only the files that reached an importer had a window made for them.
    EXPECT_EQ(application->mWinID, counter + 2);
}

TEST_F(ImportRoadTest, AFileNamedLikeAnOpenCollectionIsRefused)
{
    const std::string path = Write("Chart.TXT", Slurp(Fixture("colorburst.txt")));
    ASSERT_NE(ImportThroughMenu(path), nullptr);
    rec.Messages.clear();
    EXPECT_EQ(ImportThroughMenu(Write("chart.txt", Slurp(Fixture("colorburst.txt")))), nullptr);
    EXPECT_EQ(LastMessage(), "This spectral file is already open.");
    EXPECT_EQ(CollectionWindows().size(), 1u);
    // The Tools palette's title is no collection's: a file named "Tools" imports.
    rec.Messages.clear();
    EXPECT_NE(ImportThroughMenu(Write("Tools", Slurp(Fixture("colorburst.txt")))), nullptr);
    EXPECT_TRUE(rec.Messages.empty()) << LastMessage();
}

TEST_F(ImportRoadTest, CancellingTheDialogImportsNothing)
{
    const int64_t counter = application->mWinID;
    EXPECT_TRUE(Choose(WinTools::Existing(), "File", "Import", "File..."));
    EXPECT_TRUE(CollectionWindows().empty());
    EXPECT_EQ(application->mWinID, counter);
    ASSERT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_EQ(rec.FileRequests[0].Kind, "Open");
}

} // namespace

TEST_F(ImportRoadTest, InstrumentSoftwareFilesReachTheirImporters)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> ids;
    } cases[] = {
        {"munki.csv", Slurp(Fixture("colormunki_two.csv")), {"Tile A", "Tile, red"}},
        {"spectro.csv", Slurp(Fixture("spectro1_two.csv")), {"Untitled-0", "Paint, blue"}},
        {"murakami.txt", Slurp(Fixture("murakami_one.txt")), {"Sample 1"}},
        {"sheet.csv", "ID,380,390,400,410,420,430\nx,1,1,1,1,1,1\n", {"x"}},
    };
    for (const Case& c : cases) {
        WinCollection* w = ImportThroughMenu(Write(c.name, c.text));
        ASSERT_NE(w, nullptr) << c.name << " " << LastMessage();
        EXPECT_EQ(RowIds(*w), c.ids) << c.name;
        EXPECT_EQ(w->RowCount(), static_cast<int64_t>(c.ids.size())) << c.name;
        EXPECT_TRUE(w->CollectionFile().isEmpty()) << c.name;
    }
}
