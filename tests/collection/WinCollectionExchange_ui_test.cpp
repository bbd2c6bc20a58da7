// The collection window's CGATS.17 import and its text exports, driven
// through their entry points with scripted file dialogs.
#include "ImportWindowFixture.h"

#include "formats/Cgats17Export.h"
#include "formats/Cgats17Import.h"
#include "formats/SpectralExport.h"
#include "formats/XRiteCgatsExport.h"
#include "support/Files.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Runs a collection window's CGATS.17 import and its text exports on files in a temporary folder
// and checks the window, the recorded messages and the written text. Imports start from a string,
// which ImportText hands to ImportInto together with the window method to run. Exports start from
// SortedWindow, whose list order differs from the order of its specimens. File dialogs take their
// answers from rec.FileAnswers, so a path must be queued before the export that needs it; with
// none queued the dialog counts as cancelled. Messages and requests pile up in rec until a test
// clears them.
class ExchangeTest : public ImportWindowTest {
protected:
    // The result is a QPointer because an import that yields no specimen closes its window; the
    // pointer turns null if the window is deleted, so test it before use.
    QPointer<WinCollection> ImportText(const std::string& text)
    {
        return ImportInto("in.txt", text, &WinCollection::ImportCGATS17_ASCII);
    }

    // "b", "a", "c" added in that order, listed sorted as a, b, c.
    WinCollection* SortedWindow()
    {
        WinCollection* w = NewWindow("Prints 2");
        for (const char* id : {"b", "a", "c"})
            w->AddSpecimen(Measured(id));
        // spec follows the order of adding, so spec[0] is "b" and spec[1] is "a". After sorting,
        // "a" with instrument "first" stands in the top row, which lets an export show which order
        // it followed.
        w->Collection().spec[0]->Instrument = "second";
        w->Collection().spec[1]->Instrument = "first";
        w->LstId->sortByColumn(1, Qt::AscendingOrder);
        // sortByColumn sorts the view; the window's own handler for a sorted column is then called
        // directly.
        w->LstId_SortColumn(1);
        return w;
    }
};

// Two data blocks share one format: an identifier and two wavelength/value pairs make the 5
// fields. The blocks hold 3 and 2 records, so a whole import gives 5 specimens.
const std::string kThreeThenTwo = "CGATS.17\r\n"
                                  "FILE_DESCRIPTOR\t\"Proofs\"\r\n"
                                  "NUMBER_OF_FIELDS\t5\r\n"
                                  "BEGIN_DATA_FORMAT\r\n"
                                  "SAMPLE_ID\tSPECTRAL_NM\tSPECTRAL_DEC\tSPECTRAL_NM\tSPECTRAL_DEC\r\n"
                                  "END_DATA_FORMAT\r\n"
                                  "NUMBER_OF_SETS\t3\r\n"
                                  "BEGIN_DATA\r\n"
                                  "\"p1\"\t380\t0.1\t390\t0.2\r\n"
                                  "\"p2\"\t380\t0.3\t390\t0.4\r\n"
                                  "\"p3\"\t380\t0.5\t390\t0.6\r\n"
                                  "END_DATA\r\n"
                                  "NUMBER_OF_SETS\t2\r\n"
                                  "BEGIN_DATA\r\n"
                                  "\"p4\"\t380\t0.1\t390\t0.2\r\n"
                                  "\"p5\"\t380\t0.3\t390\t0.4\r\n"
                                  "END_DATA\r\n";

TEST_F(ExchangeTest, ImportFillsTheNewWindowWhichKeepsNoFile)
{
    QPointer<WinCollection> w = ImportText(kThreeThenTwo);
    ASSERT_TRUE(w);
    EXPECT_TRUE(rec.MessageTexts().empty());
    EXPECT_EQ(w->RowCount(), 5);
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"p1", "p2", "p3", "p4", "p5"}));
    EXPECT_EQ(RowIndices(*w), (std::vector<int64_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(w->TxtTotalSpecimens->text(), "5 specimens");
    EXPECT_EQ(w->SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(w->Description(), "Proofs");
    EXPECT_EQ(w->FldDescription->toPlainText(), "Proofs");
    EXPECT_TRUE(w->ListModified());
    EXPECT_TRUE(w->EnableSaveAs);
    EXPECT_TRUE(w->CollectionFile().isEmpty());
    // spec[4] is "p5", the last record of the second block, so the 1 nm data must be ready for
    // later blocks too.
    EXPECT_TRUE(w->Collection().spec[4]->Data1nmAvailable);
}

TEST_F(ExchangeTest, AFailedImportKeepsTheCompleteSpecimensAndSaysHowMany)
{
    std::string cut = kThreeThenTwo;
    // Cuts the "p3" record but leaves the announced count at 3. Searching for END_DATA with its
    // line end passes over END_DATA_FORMAT and stops at the end of the first block. Reading ends
    // at that fault, so "p4" and "p5" from the intact second block are not among the 2 specimens
    // kept.
    cut.erase(cut.find("\"p3\""), cut.find("END_DATA\r\nNUMBER") - cut.find("\"p3\""));
    QPointer<WinCollection> w = ImportText(cut);
    ASSERT_TRUE(w);
    EXPECT_EQ(rec.MessageTexts(),
              std::vector<std::string>{"** Error ** A data block ends after 2 of the 3 records that its "
                                       "NUMBER_OF_SETS announced. 2 specimens were read and are kept."});
    EXPECT_EQ(w->RowCount(), 2);
    EXPECT_EQ(w->ListModel()->rowCount(), 2);
    EXPECT_EQ(w->TxtTotalSpecimens->text(), "2 specimens");
    EXPECT_TRUE(w->CollectionFile().isEmpty());
}

TEST_F(ExchangeTest, AnImportWithoutSpecimensSaysSoAndClosesItsWindow)
{
    // The first text is well formed but announces 0 sets; the second ends before any data format.
    // Each has its own message.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID SPECTRAL_NM SPECTRAL_DEC SPECTRAL_NM "
         "SPECTRAL_DEC\nEND_DATA_FORMAT\nNUMBER_OF_SETS 0\nBEGIN_DATA\nEND_DATA\n",
         kCgatsNoSpecimens},
        {"CGATS.17\nNUMBER_OF_FIELDS 1\n", kCgatsNoSpectralData},
    };
    for (const auto& c : cases) {
        // Both cases share one recorder, so the first case's message would otherwise be counted in
        // the second.
        rec.Messages.clear();
        QPointer<WinCollection> w = ImportText(c.text);
        // Either a deleted or a merely hidden window passes, as deletion may come later than
        // closing.
        EXPECT_TRUE(!w || !w->isVisible());
        EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{c.message});
    }
}

TEST_F(ExchangeTest, CgatsExportWritesTheListOrderToTheChosenFile)
{
    WinCollection* w = SortedWindow();
    const fs::path file = dir / "out.txt";
    rec.FileAnswers.push_back(file.string());
    w->ExportCGATS17_ASCII(true, true, true, false, false, false, false, false);

    ASSERT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_EQ(rec.FileRequests[0].Kind, "Save");
    EXPECT_EQ(rec.FileRequests[0].SuggestedName, "Prints 2.txt");
    EXPECT_EQ(w->wexportfile.toStdString(), file.string());
    EXPECT_TRUE(rec.MessageTexts().empty());
    const std::string text = Slurp(file);
    // "a" stands first in the list: it gives the instrument line and the first record.
    EXPECT_NE(text.find("INSTRUMENTATION\t\"first\"\r\n"), std::string::npos);
    // The leading line break ties each match to the start of a record. npos is the largest value,
    // so a < b < c already rules it out for a and b, and c needs its own check.
    const auto a = text.find("\r\n\"a\"\t380\t"), b = text.find("\r\n\"b\"\t"), c = text.find("\r\n\"c\"\t");
    EXPECT_TRUE(a < b && b < c && c != std::string::npos);

    // Read back through the import: three specimens in list order.
    QPointer<WinCollection> back = ImportText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(RowIds(*back), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ExchangeTest, ExportsWithNothingChosenSayWhyAndAskForNoFile)
{
    WinCollection* w = SortedWindow();
    // Without the first flag the CGATS export has nothing to write and says so in its own words;
    // the two other exports share one message. The list compared below also fixes the order of the
    // three calls.
    w->ExportCGATS17_ASCII(false, true, true, false, false, false, false, false);
    w->ExportDataOnly(false);
    w->ExportSpreadsheetH(false, ",");
    EXPECT_EQ(rec.MessageTexts(), (std::vector<std::string>{kCgatsNoReflectiveOrTransmissive, kNothingToExport,
                                                            kNothingToExport}));
    EXPECT_TRUE(rec.FileRequests.empty());
}

TEST_F(ExchangeTest, AFailedWriteLeavesNoFile)
{
    WinCollection* w = SortedWindow();
    // The folder "missing" is never created, so opening the file fails although the dialog was
    // answered.
    const fs::path file = dir / "missing" / "out.txt";
    rec.FileAnswers.push_back(file.string());
    w->ExportDataOnly(true);
    ASSERT_EQ(rec.MessageTexts().size(), 1u);
    EXPECT_TRUE(rec.MessageTexts()[0].starts_with("** Error ** Unable to open export file.")) << rec.MessageTexts()[0];
    // An empty folder shows that the export neither left a partial file nor created the missing
    // folder.
    EXPECT_TRUE(fs::is_empty(dir));

    // A cancelled dialog writes nothing and says nothing.
    rec.Messages.clear();
    // The one queued answer was used up above, so this dialog is cancelled. The tab separator
    // gives the suggested name its .tsv ending, and the path kept from the failed export is
    // cleared.
    w->ExportSpreadsheetH(true, "\t");
    EXPECT_EQ(rec.FileRequests.back().SuggestedName, "Prints 2.tsv");
    EXPECT_TRUE(w->wexportfile.isEmpty());
    EXPECT_TRUE(rec.MessageTexts().empty());
}

TEST_F(ExchangeTest, RelativeXRiteExportUsesTheCollectionsReference)
{
    WinCollection* w = SortedWindow();
    const fs::path file = dir / "xrite.txt";
    // No reference is set yet, so the export stops with a message before it asks for a file.
    w->ExportXRiteCGATS(true, true, "Spot", 3, 0);
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{kXRiteRelativeWithoutReference});
    EXPECT_TRUE(rec.FileRequests.empty());

    // Level 1.0 against the patches' default 0.5 makes the ratio the same at each wavelength,
    // because the rising shape cancels out: 0.25 / 0.5 at 380 nm and 0.5 / 1.0 at 730 nm.
    w->Collection().Conditions.RelSpec = Measured("white", 3, 1.0);
    // The reference is assigned directly rather than through the window, so its 1 nm data is built
    // here before the export uses it.
    w->Conditions().RelSpec->Init1nmData();
    rec.Messages.clear();
    rec.FileAnswers.push_back(file.string());
    w->ExportXRiteCGATS(true, true, "Spot", 3, 0);
    EXPECT_TRUE(rec.MessageTexts().empty());
    const std::string text = Slurp(file);
    EXPECT_NE(text.find("MEASUREMENT_SOURCE\t\"WhiteBase=Relative Filter=No\""), std::string::npos);
    // Every patch is half the white: 0.5 at each wavelength.
    EXPECT_NE(text.find("\r\n1\tA1\t"), std::string::npos);
    EXPECT_NE(text.find("\t0.500000\t0.500000\t"), std::string::npos);
}

} // namespace
