// File > Create Report... of the collection window, through the recording
// platform's PDF documents and once through the real PDF writer.
#include "WinCollectionFixture.h"

#include "graph/Graph2D.h"
#include "graph/GraphPicture.h"
#include "reports/ReportText.h"
#include "support/Files.h"
#include "support/Pictures.h"
#include "support/SmallMachine.h"
#include "ui/QtPdf.h"
#include "ui/WinProgress.h"
#include "support/TempFolder.h"

#include <QLabel>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ReportTest : public CollectionWindowTest {
protected:
    void SetUp() override
    {
        CollectionWindowTest::SetUp();
        w = NewWindow("Samples");
        w->resize(1200, 800);
        w->show();
        w->UpdateInProgress = true;
        w->AddSpecimen(Measured("Red tile", 3, 0.8));
        w->AddSpecimen(Measured("Unselected", 3, 0.3));
        w->AddSpecimen(Measured("Amber filter", 4, 0.6));
        w->AddSpecimen(Measured("Lamp", 0, 40.0));
        w->UpdateInProgress = false;
    }

    // The digest of the spectrum graph's picture as it stands now, at the
    // report's size.
    uint64_t GraphDigest()
    {
        auto record = std::make_shared<PdfRecord>();
        RecordingPdfDocument pdf(kLetterWidth, kLetterHeight, record);
        pdf.DrawPicture(GraphPicture(w->SpectrumGraph, 2 * 396), 0, 0, 1, 1);
        return record->Ops.back().PictureDigest;
    }

    // No progress window on screen, none with a message left.
    static bool ProgressDown()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<WinProgress*>(top); p && (p->isVisible() || !p->TxtMessage->text().isEmpty()))
                return false;
        return true;
    }

    WinCollection* w = nullptr;
    TempFolder temp{"report"};
    fs::path out = temp / "specimen_report.pdf";
};

} // namespace

TEST_F(ReportTest, EachSelectedRowGetsAPageInListOrderWithTheWindowsGraph)
{
    // The rows in another order than the specimens.
    w->ListModel()->sort(1, Qt::DescendingOrder);
    ASSERT_EQ(RowIds(*w), (std::vector<std::string>{"Unselected", "Red tile", "Lamp", "Amber filter"}));
    Select(*w, {1});
    const uint64_t alone = GraphDigest();
    // The graph shows the spectra of every selected specimen.
    Select(*w, {1, 2, 3});
    const uint64_t selection = GraphDigest();
    ASSERT_NE(selection, alone);

    rec.FileAnswers.push_back(out.string());
    EXPECT_TRUE(w->_FileCreateReport_Action());

    ASSERT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_EQ(rec.FileRequests[0].SuggestedName, "Samples.pdf");
    ASSERT_EQ(rec.PdfDocuments.size(), 1u);
    const PdfRecord& pdf = *rec.PdfDocuments[0];
    EXPECT_EQ(pdf.Pages, 3);
    EXPECT_EQ(pdf.OutputPath, out.string());
    EXPECT_TRUE(fs::exists(out));
    EXPECT_TRUE(rec.Messages.empty());

    const std::vector<std::string> titles = {"Red tile", "Lamp", "Amber filter"};
    const std::vector<PdfRecord::Op> graphs = pdf.OfKind("Picture");
    ASSERT_EQ(graphs.size(), 3u);
    for (int page = 1; page <= 3; ++page) {
        const std::string& title = titles[static_cast<std::size_t>(page - 1)];
        SCOPED_TRACE(title);
        const PdfRecord::Op* op = pdf.FindString(title);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->Page, page);
        EXPECT_EQ(op->Y, 72);
        const PdfRecord::Op& graph = graphs[static_cast<std::size_t>(page - 1)];
        EXPECT_EQ(graph.Page, page);
        EXPECT_EQ(graph.Y, 90);
        EXPECT_EQ(graph.PictureDigest, selection);  // every page carries the same graph
    }

    // The window's graph still shows the selection; the list is as it was.
    EXPECT_EQ(GraphDigest(), selection);
    EXPECT_EQ(w->SelectedRows(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(ProgressDown());
}

TEST_F(ReportTest, TheGraphAlreadyPaintedOnScreenIsPlacedWhole)
{
    Select(*w, {0});
    const uint64_t drawn = GraphDigest();
    // The window painted as on screen: the graph has nothing left to draw.
    (void)w->grab();
    ASSERT_FALSE(w->SpectrumGraph->NeedsRedrawing);
    EXPECT_EQ(GraphDigest(), drawn);

    rec.FileAnswers.push_back(out.string());
    w->CreateSpecimenReportPDF();
    ASSERT_EQ(rec.PdfDocuments.size(), 1u);
    const std::vector<PdfRecord::Op> pictures = rec.PdfDocuments[0]->OfKind("Picture");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_GT(ColourCount(pictures[0].Picture), 2u);
    EXPECT_EQ(pictures[0].PictureDigest, drawn);

    (void)w->grab();
    ASSERT_FALSE(w->SpectrumGraph->NeedsRedrawing);
    EXPECT_EQ(GraphDigest(), drawn);
}

TEST_F(ReportTest, WithoutASelectionOrAChosenFileNothingIsWritten)
{
    w->DeselectAll();
    w->CreateSpecimenReportPDF();
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{kNoSpecimenForReport});
    EXPECT_TRUE(rec.FileRequests.empty());
    EXPECT_TRUE(rec.PdfDocuments.empty());

    rec.Messages.clear();
    Select(*w, {0});
    w->CreateSpecimenReportPDF();  // the dialog is cancelled
    EXPECT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_TRUE(rec.PdfDocuments.empty());
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(ProgressDown());
}

// A report whose pages the memory cannot hold till the end is refused before
// the file is asked for.
TEST_F(ReportTest, AReportTheMemoryCannotHoldIsRefusedBeforeAnythingIsAsked)
{
    Select(*w, {0, 2});
    {
        const SmallMachine machine(8 << 10);
        w->CreateSpecimenReportPDF();
    }
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{kReportMemoryMessage});
    EXPECT_TRUE(rec.FileRequests.empty());
    EXPECT_TRUE(rec.PdfDocuments.empty());
    EXPECT_EQ(w->SelectedRows(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(ProgressDown());
}

TEST_F(ReportTest, AFailureSaysSoHidesTheProgressAndLeavesTheOldFile)
{
    Put(out, "old");
    // A row whose specimen is gone fails while the pages are made.
    Select(*w, {0, 2});
    w->Collection().spec[2].reset();
    rec.FileAnswers.push_back(out.string());
    w->CreateSpecimenReportPDF();
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text.rfind(kUnableToCreateReport, 0), 0u) << rec.Messages[0].Text;
    EXPECT_EQ(Slurp(out), "old");
    EXPECT_TRUE(ProgressDown());

    // A place that cannot be written fails at the end.
    rec.Messages.clear();
    Select(*w, {0});
    const fs::path nowhere = out.parent_path() / (out.stem().string() + "_no_such_folder") / "report.pdf";
    rec.FileAnswers.push_back(nowhere.string());
    w->CreateSpecimenReportPDF();
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text.rfind(kUnableToWriteReport, 0), 0u) << rec.Messages[0].Text;
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));
    EXPECT_TRUE(ProgressDown());
}

namespace {

// Hands out real PDF documents; everything else is recorded.
class RealPdfPlatform : public RecordingPlatform {
public:
    std::unique_ptr<PdfDocument> NewPdfDocument(double pageWidth, double pageHeight) override
    {
        return std::make_unique<QtPdfDocument>(pageWidth, pageHeight);
    }
};

} // namespace

TEST_F(ReportTest, TheRealWriterMakesAPdfFileOfOnePagePerSpecimen)
{
    RealPdfPlatform real;
    setPlatform(&real);
    Select(*w, {0, 2, 3});
    real.FileAnswers.push_back(out.string());
    w->CreateSpecimenReportPDF();
    setPlatform(&rec);
    EXPECT_TRUE(real.Messages.empty());
    const std::string bytes = Slurp(out);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_EQ(PdfPageCount(bytes), 3u);
}
