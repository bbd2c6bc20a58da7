// The Lighting window with real collection windows: opening, drops, display,
// Copy and Paste, the menus, the CRI export and the report. (Close Window is
// the application's command, tested with it.)
#include "LightingWindowFixture.h"
#include "lighting/LightingDisplay.h"

#include <functional>
#include <string>

TEST_F(LightingWindowTest, ANewWindowShowsNothingAndOffersOnlyPasteInItsList)
{
    WinLighting* l = Lighting();
    EXPECT_EQ(l->Lblx->text(), "Untitled");
    EXPECT_EQ(l->Lblvprime->text(), "Untitled");
    EXPECT_EQ(l->LblCRIRa->text(), "");
    EXPECT_FALSE(l->LbLOOR->isVisible());
    EXPECT_FALSE(l->TxtNote->isEnabled());
    EXPECT_EQ(l->ContentWidth(), 955);
    EXPECT_EQ(l->ContentHeight(), 720);
    // The collections' default illuminant, D65.
    EXPECT_EQ(l->CurrentIlluminant, Illuminant(4));
    l->LstTestSrc->setFocus();
    MenuBar1::Instance().UpdateMenus(l);
    EXPECT_TRUE(Enabled("EditPaste"));
    EXPECT_FALSE(Enabled("EditCopy"));
    EXPECT_FALSE(Enabled("FileExport"));
    // Offered also with an empty list; chosen there, it asks for no file and writes nothing.
    EXPECT_TRUE(Enabled("FileCreateReport"));
    EXPECT_TRUE(l->_FileCreateReport_Action());
    EXPECT_TRUE(rec.FileRequests.empty());
    EXPECT_TRUE(rec.PdfDocuments.empty());
    EXPECT_TRUE(rec.MessageTexts().empty());
    for (Graph2D* g : l->ReportGraphs())
        EXPECT_TRUE(g->DataGroups.empty());
}

TEST_F(LightingWindowTest, ADropAddsTheLightsInDragOrderAndShowsTheLast)
{
    WinCollection* c = Collection();
    WinLighting* l = Lighting();
    windowRegistry().notifyActivated(c);
    // Index 7 names no specimen; a type-5 specimen counts as a light.
    c->AddSpecimen(Measured("five", 5));
    l->LstTestSrc_DropObject("0\t1\t7\t3\t2");
    ASSERT_EQ(l->LstTestSrc->rowCount(), 3);
    EXPECT_EQ(l->src_spec.size(), 3u);
    EXPECT_EQ(l->LstTestSrc->item(0, 0)->text(), "F2");
    EXPECT_EQ(l->LstTestSrc->item(1, 0)->text(), "five");
    EXPECT_EQ(l->LstTestSrc->item(2, 0)->text(), "LED-BH1");
    EXPECT_EQ(l->SelectedRow(), 2);
    EXPECT_EQ(l->LblCRIRa->text(), "92");
    // A drop from no visible collection changes nothing.
    c->hide();
    l->LstTestSrc_DropObject("0");
    EXPECT_EQ(l->LstTestSrc->rowCount(), 3);
    c->show();
    windowRegistry().notifyActivated(c);
    EXPECT_TRUE(l->EnableExportCRI);
    // The window's copies are its own.
    EXPECT_NE(l->src_spec[0].get(), c->Collection().spec[0].get());

    l->LstTestSrc->selectRow(0);
    EXPECT_EQ(l->LblCRIRa->text(), "64");
    EXPECT_EQ(l->LblCRIR9->text(), "-84");
    EXPECT_EQ(l->Lblx->text(), "0.3721");
    ASSERT_EQ(l->GraphCV->Notes.size(), 3u);
    EXPECT_EQ(l->GraphCV->Notes[1].Group[1].TextString, "4224");
    EXPECT_EQ(l->GraphSource->DataGroups.size(), 2u);
    EXPECT_EQ(l->GraphCSF->DataGroups.at(0).Group.size(), 99u);

    // Clear empties the list; the display and the export stay.
    l->PushButton1_Action();
    EXPECT_EQ(l->LstTestSrc->rowCount(), 0);
    EXPECT_TRUE(l->src_spec.empty());
    EXPECT_EQ(l->LblCRIRa->text(), "64");
    EXPECT_TRUE(l->EnableExportCRI);
}

TEST_F(LightingWindowTest, EveryHueBinLabelShowsWholeInsideItsGraphsFrame)
{
    WinCollection* c = Collection();
    WinLighting* l = Lighting();
    windowRegistry().notifyActivated(c);
    l->LstTestSrc_DropObject("0\t2");
    l->show();
    for (int row : {0, 1}) {
        l->LstTestSrc->selectRow(row);
        for (Graph2D* g : {l->GraphLCS, l->GraphLHS, l->GraphLCF}) {
            SCOPED_TRACE(g->objectName().toStdString() + " of " + l->LstTestSrc->item(row, 0)->text().toStdString());
            ASSERT_EQ(g->Notes.size(), 1u);
            const std::size_t labels = g->Notes[0].Group.size();
            ASSERT_EQ(labels, 16u);
            GraphPainterRecording rec;
            g->NeedsRedrawing = true;
            ASSERT_TRUE(g->ComposeGraph(rec));
            const auto frames = rec.OfKind("rect");
            ASSERT_FALSE(frames.empty());
            const auto& f = frames.front();
            const QRectF inner(f.X1 - f.X2 / 2 + f.Width / 2, f.Y1 - f.Y2 / 2 + f.Width / 2, f.X2 - f.Width,
                               f.Y2 - f.Width);
            const double bin = inner.width() / 16;
            const auto texts = rec.OfKind("text");
            ASSERT_GE(texts.size(), labels);
            // The notes are drawn last, one per bar.
            for (std::size_t i = texts.size() - labels; i < texts.size(); ++i) {
                const GraphText& t = texts[i].Text;
                const QRectF box = GraphTextBox(t);
                EXPECT_TRUE(inner.contains(box)) << t.Text << " at " << box.left() << ".." << box.right() << ", "
                                                 << box.top() << ".." << box.bottom();
                // Still by its own bar.
                EXPECT_LT(std::fabs(box.center().x() - t.X), bin / 2) << t.Text;
            }
        }
    }
}

TEST_F(LightingWindowTest, CopyAndPasteGoThroughTheSharedRecords)
{
    WinLighting* l = LightingWithF2();
    l->LstTestSrc->setFocus();
    MenuBar1& bar = MenuBar1::Instance();
    bar.UpdateMenus(l);
    EXPECT_TRUE(Enabled("EditCopy"));
    EXPECT_TRUE(bar.Dispatch("EditCopy", l));
    std::vector<std::shared_ptr<Specimen>> copied;
    std::string message;
    ASSERT_TRUE(ClipboardRecord::ReadRecords(rec.Clipboard, copied, message)) << message;
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0]->Id1, "F2");

    // An unsound text is refused whole with its message.
    const std::string good = rec.Clipboard;
    rec.Clipboard = good + "x\tbroken\f";
    EXPECT_TRUE(bar.Dispatch("EditPaste", l));
    EXPECT_EQ(rec.MessageTexts().size(), 1u);
    EXPECT_EQ(l->LstTestSrc->rowCount(), 1);

    rec.Clipboard = good + good;
    EXPECT_TRUE(bar.Dispatch("EditPaste", l));
    ASSERT_EQ(l->LstTestSrc->rowCount(), 3);
    EXPECT_EQ(l->SelectedRow(), 2);
    EXPECT_EQ(l->src_spec[2]->Derived().CCT, 4224);
    EXPECT_EQ(l->LblCRIR9->text(), "-84");
    EXPECT_FALSE(l->Updating);
}

// Paste can always be chosen and Copy once a source has come in, wherever the
// focus is; they are the source list's commands, so chosen while another
// control or none has the focus they change neither the clipboard nor the list.
TEST_F(LightingWindowTest, CopyAndPasteAreEnabledWhereverTheFocusIsAndActOnlyFromTheSourceList)
{
    MenuBar1& bar = MenuBar1::Instance();
    WinLighting* l = Lighting();
    const struct {
        const char* what;
        std::function<void()> focus;
        bool acts;
    } cases[] = {
        {"the source list", [&] { l->LstTestSrc->setFocus(); }, true},
        {"the Clear button", [&] { l->PushButton1->setFocus(); }, false},
        {"a graph", [&] { l->GraphSource->setFocus(); }, false},
        {"no control", [&] {
             l->LstTestSrc->setFocus();
             l->LstTestSrc->clearFocus();
         }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("no source yet, the focus in ") + c.what);
        c.focus();
        bar.UpdateMenus(l);
        EXPECT_TRUE(Enabled("EditPaste"));
        EXPECT_FALSE(Enabled("EditCopy"));
    }

    WinCollection* collection = Collection();
    windowRegistry().notifyActivated(collection);
    l->LstTestSrc_DropObject("0");
    windowRegistry().notifyActivated(l);
    const std::string record = l->ProcessCopyString().toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("a source in the list, the focus in ") + c.what);
        c.focus();
        ASSERT_EQ(l->focusWidget() == l->LstTestSrc, c.acts);
        bar.UpdateMenus(l);
        EXPECT_TRUE(Enabled("EditPaste"));
        EXPECT_TRUE(Enabled("EditCopy"));

        rec.Clipboard = "kept";
        bar.Dispatch("EditCopy", l);
        EXPECT_EQ(rec.Clipboard, c.acts ? record : "kept");

        const int rows = l->LstTestSrc->rowCount();
        rec.Clipboard = record;
        bar.Dispatch("EditPaste", l);
        EXPECT_EQ(l->LstTestSrc->rowCount(), rows + (c.acts ? 1 : 0));
    }
}

TEST_F(LightingWindowTest, ExportAsksForThePatchValuesAndWritesTheFile)
{
    WinCollection* c = Collection();
    WinLighting* l = Lighting();
    windowRegistry().notifyActivated(c);
    l->LstTestSrc_DropObject("0\t2");
    const std::filesystem::path out = Temp("cri.txt");
    std::filesystem::remove(out);

    rec.DialogAnswers.push_back(MsgButton::Cancel);
    EXPECT_TRUE(l->_FileExport_Action());
    EXPECT_TRUE(rec.FileRequests.empty());

    rec.DialogAnswers.push_back(MsgButton::Alternate);
    rec.FileAnswers.push_back(out.string());
    l->_FileExport_Action();
    ASSERT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_EQ(rec.FileRequests[0].SuggestedName, "Untitled.txt");
    const std::string text = Slurp(out);
    EXPECT_NE(text.find("NUMBER_OF_SETS\t2\r\nNUMBER_OF_FIELDS\t6\r\n"), std::string::npos);
    EXPECT_NE(text.find("\"F2\"\t\"\"\t\"\"\t4224\t64\t"), std::string::npos);
    std::filesystem::remove(out);

    // A file that cannot be written: the message, and no file.
    rec.DialogAnswers.push_back(MsgButton::Action);
    rec.FileAnswers.push_back((Temp("no_such_dir") / "cri.txt").string());
    l->_FileExport_Action();
    ASSERT_EQ(rec.MessageTexts().size(), 4u);
    EXPECT_EQ(rec.MessageTexts().back().substr(0, 47), "** Error ** Unable to open the CRI export file.");
    EXPECT_FALSE(std::filesystem::exists(Temp("no_such_dir")));
}

TEST_F(LightingWindowTest, CreateReportWritesThePageOfTheSelectedSource)
{
    WinLighting* l = LightingWithF2();
    MenuBar1::Instance().UpdateMenus(l);
    EXPECT_TRUE(Enabled("FileCreateReport"));

    const std::filesystem::path out = Temp("report.pdf");
    std::filesystem::remove(out);
    rec.FileAnswers.push_back(out.string());
    EXPECT_TRUE(l->_FileCreateReport_Action());
    EXPECT_EQ(rec.FileRequests.back().SuggestedName, "F2.pdf");
    ASSERT_EQ(rec.PdfDocuments.size(), 1u);
    const PdfRecord& pdf = *rec.PdfDocuments[0];
    EXPECT_EQ(pdf.Pages, 1);
    EXPECT_EQ(pdf.PageWidth, 612);
    EXPECT_EQ(pdf.PageHeight, 792);
    EXPECT_NE(pdf.FindString("F2"), nullptr);
    EXPECT_NE(pdf.FindString("-84"), nullptr);
    int pictures = 0;
    for (const PdfRecord::Op& op : pdf.Ops)
        if (op.Kind == "Picture") {
            ++pictures;
            EXPECT_GT(op.PictureWidth, 0); // each graph drawn before it is placed
        }
    EXPECT_EQ(pictures, 6);
    // Drawn as for paper, three pixels a point of the place they fill.
    const auto first = std::find_if(pdf.Ops.begin(), pdf.Ops.end(), [](const auto& op) { return op.Kind == "Picture"; });
    ASSERT_NE(first, pdf.Ops.end());
    EXPECT_EQ(first->PictureWidth, 3 * 234);
    for (Graph2D* g : l->ReportGraphs())
        EXPECT_TRUE(g->NeedsRedrawing);
    EXPECT_TRUE(std::filesystem::exists(out));
    std::filesystem::remove(out);

    rec.FileAnswers.push_back((Temp("no_such_dir") / "r.pdf").string());
    l->CreateTM30ReportPDF();
    ASSERT_FALSE(rec.MessageTexts().empty());
    EXPECT_EQ(rec.MessageTexts().back().substr(0, 44), "** Error ** Unable to write the report file.");
    EXPECT_FALSE(std::filesystem::exists(Temp("no_such_dir")));

    // No selected source: still offered, and no report to make.
    l->LstTestSrc->clearSelection();
    MenuBar1::Instance().UpdateMenus(l);
    EXPECT_TRUE(Enabled("FileCreateReport"));
    const std::size_t requests = rec.FileRequests.size();
    const std::size_t documents = rec.PdfDocuments.size();
    EXPECT_TRUE(l->_FileCreateReport_Action());
    EXPECT_EQ(rec.FileRequests.size(), requests);
    EXPECT_EQ(rec.PdfDocuments.size(), documents);
}

TEST_F(LightingWindowTest, TheReportHoldsTheGraphsAlreadyDrawnOnScreen)
{
    WinLighting* l = LightingWithF2();
    // The window painted as on screen: nothing is left to draw.
    (void)l->grab();
    const std::vector<Graph2D*> graphs = l->ReportGraphs();
    for (Graph2D* g : graphs)
        ASSERT_FALSE(g->NeedsRedrawing);

    const std::filesystem::path out = Temp("drawn_report.pdf");
    rec.FileAnswers.push_back(out.string());
    EXPECT_TRUE(l->_FileCreateReport_Action());
    std::filesystem::remove(out);
    ASSERT_EQ(rec.PdfDocuments.size(), 1u);
    const std::vector<PdfRecord::Op> pictures = rec.PdfDocuments[0]->OfKind("Picture");
    ASSERT_EQ(pictures.size(), graphs.size());
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(graphs[i]->NeedsRedrawing);
        EXPECT_GT(ColourCount(pictures[i].Picture), 2u);
        // As the graph draws itself anew, at the same size.
        const PdfPicture fresh = GraphPicture(graphs[i], pictures[i].PictureWidth);
        EXPECT_TRUE(fresh.Pixels == pictures[i].Picture.Pixels);
    }
    // The test source's curve, red, in the spectrum and the colour vector graphic.
    for (std::size_t i : {0u, 1u}) {
        const std::vector<uint32_t>& pixels = pictures[i].Picture.Pixels;
        EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0xFFFF0000u), 100) << i;
    }
}

TEST_F(LightingWindowTest, ARatedSourceWithoutTm30ResultsGetsTheGraphsTheWindowShows)
{
    // A record holding a CRI and no TM-30 result: the window draws all six
    // graphs for it, so the report places all six.
    auto source = LightFromIlluminant(8, "F2 without TM-30");
    source->Derived().TMAvailable = false;
    WinLighting* l = Lighting();
    l->Src_Add_Specimen(*source);
    (void)l->grab();
    const std::vector<Graph2D*> graphs = l->ReportGraphs();

    rec.FileAnswers.push_back(Temp("no_tm30.pdf").string());
    EXPECT_TRUE(l->_FileCreateReport_Action());
    ASSERT_EQ(rec.PdfDocuments.size(), 1u);
    const PdfRecord& pdf = *rec.PdfDocuments[0];
    const std::vector<PdfRecord::Op> pictures = pdf.OfKind("Picture");
    ASSERT_EQ(pictures.size(), graphs.size());
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(ColourCount(pictures[i].Picture), 1u);
        EXPECT_TRUE(GraphPicture(graphs[i], pictures[i].PictureWidth).Pixels == pictures[i].Picture.Pixels);
    }
    EXPECT_EQ(pdf.FindString(kAnalysisUnavailable), nullptr);
    EXPECT_NE(pdf.FindString("-84"), nullptr);  // R9 of F2
}
