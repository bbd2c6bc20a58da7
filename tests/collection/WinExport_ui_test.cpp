// The Export dialog as a collection window opens it: its form fitted to each
// format, the data-choice buttons, Cancel and Close, and the press of Export
// reaching each writer with the dialog's choices, or the format's message.
#include "ExportDialogFixture.h"

#include "ui/QtPlatform.h"

namespace fs = std::filesystem;

TEST_F(ExportDialogTest, OpensOnceSetUpForVersion5WithTheFrontCollectionsDataReference)
{
    WinCollection* relative = NewWindow("Relative");
    // This setting of the collection decides which data reference the dialog selects when it
    // opens.
    relative->Collection().Conditions.RelCalculate = true;
    WinExport* d = Open(relative);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Export");
    EXPECT_EQ(d->ContentWidth(), 450);
    EXPECT_EQ(d->ContentHeight(), 400);
    QStringList rows;
    for (int k = 0; k < d->PopFileFormat->count(); ++k)
        rows << d->PopFileFormat->itemText(k);
    EXPECT_EQ(rows, (QStringList{"Vantorel 5", "Vantorel 3", "MeasureTool", "X-Rite CGATS", "CGATS.17 ASCII",
                                 "Spreadsheet (Horiz.) comma", "Spreadsheet (Horiz.) tab", "Data only",
                                 "InCamera Illuminant"}));
    EXPECT_EQ(d->PopFileFormat->currentText(), "Vantorel 5");
    EXPECT_TRUE(d->BtnExport->isEnabled());
    EXPECT_TRUE(d->TxtMessage->text().isEmpty());
    EXPECT_TRUE(d->GrpDataFormat->isHidden());
    // Counts the data boxes by their own hidden flag. ChkRI is not shown, as the next check
    // confirms.
    EXPECT_EQ(ShownBoxes(*d).size(), 24u);
    EXPECT_TRUE(d->ChkRI->isHidden());
    EXPECT_TRUE(d->ChkSpectrum->isChecked());
    EXPECT_TRUE(d->RdoRelative->isChecked());
    EXPECT_TRUE(d->RdoAll->isChecked());
    EXPECT_TRUE(d->RdoDec->isChecked());

    // A second window's command brings up the same dialog; the data reference follows it.
    d->ChkXYZ->setChecked(true);
    WinCollection* absolute = NewWindow("Absolute");
    EXPECT_EQ(Open(absolute), d);
    // Opening from the second window brings its own reference into the dialog that is already
    // there. The tick on ChkXYZ stays, so the other choices are not reset.
    EXPECT_TRUE(d->RdoAbsolute->isChecked());
    EXPECT_TRUE(d->ChkXYZ->isChecked());
}

TEST_F(ExportDialogTest, EachFormatFitsPageGroupsBoxesAndNote)
{
    WinExport* d = Open(NewWindow("C"));
    const char* spectral = "Warning: Only the spectral data will be exported, no metadata will be written to the file.";
    struct Case {
        const char* format;
        int page;
        bool specimens, reference, dataFormat, dataToExport;
        // For the "Data only" row this is the count left by "CGATS.17 ASCII", so the order of the
        // table matters: with another format before it the number would differ.
        std::size_t boxes;  // data boxes shown by their own flag
        const char* note;
    } cases[] = {
        {"CGATS.17 ASCII", 0, true, true, true, true, 6,
         "Only reflective or transmissive specimens will be exported to the CGATS.17 file."},
        {"Data only", 0, true, false, false, false, 6, spectral},  // keeps the boxes of the format before
        {"MeasureTool", 0, true, true, false, false, 1,
         "Only reflective specimens will be exported to the MeasureTool file."},
        {"X-Rite CGATS", 1, true, true, false, false, 1,
         "Only reflective specimens will be exported to the X-Rite CGATS file."},
        {"Spreadsheet (Horiz.) tab", 0, true, false, false, false, 1, spectral},
        {"InCamera Illuminant", 0, false, false, false, false, 1,
         "Only a single emissive-light specimen will be exported to the InCamera illuminant file."},
        {"Vantorel 3", 0, true, true, false, true, 24, ""},
    };
    // One dialog goes through all formats in turn, so each case also checks that what the previous
    // format showed or hid is undone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Choose(d, c.format);
        EXPECT_EQ(d->PagePanel1->currentIndex(), c.page);
        // The group's own flag is read, so the answer does not depend on which page is in front.
        EXPECT_EQ(!d->GrpSpecimensToExport->isHidden(), c.specimens);
        EXPECT_EQ(!d->GrpDataReference->isHidden(), c.reference);
        EXPECT_EQ(!d->GrpDataFormat->isHidden(), c.dataFormat);
        EXPECT_EQ(!d->GrpDataToExport->isHidden(), c.dataToExport);
        EXPECT_EQ(ShownBoxes(*d).size(), c.boxes);
        EXPECT_EQ(d->TxtMessage->text().toStdString(), c.note);
        EXPECT_TRUE(d->BtnExport->isEnabled());
        EXPECT_TRUE(d->ChkRI->isHidden());
    }

    // Ticks survive a format that hides their box; the spectrum is ticked again.
    Choose(d, "Vantorel 5");
    // Changes two boxes in opposite ways before the switch: one tick has to survive being hidden,
    // the other box has to be ticked again by the new format.
    d->ChkStatusA->setChecked(true);
    d->ChkSpectrum->setChecked(false);
    Choose(d, "CGATS.17 ASCII");
    EXPECT_TRUE(d->ChkStatusA->isHidden());
    EXPECT_TRUE(d->ChkSpectrum->isChecked());
    Choose(d, "Vantorel 5");
    EXPECT_FALSE(d->ChkStatusA->isHidden());
    EXPECT_TRUE(d->ChkStatusA->isChecked());
}

TEST_F(ExportDialogTest, AllTicksTheCombinedBoxesAndResetOnlyTheSpectrum)
{
    WinExport* d = Open(NewWindow("C"));
    // ChkLab is ticked to see All clear it, because the combined ChkLabCh is ticked in its place.
    // ChkIndices is ticked to see it left alone.
    d->ChkLab->setChecked(true);
    d->ChkIndices->setChecked(true);
    Choose(d, "CGATS.17 ASCII");  // the buttons write hidden boxes too
    d->BtnAll->click();
    const TextExportOptions all = d->DataChoices();
    // Pointers to members let one loop check the whole set. The second loop covers the single
    // boxes that must be clear, among them the two just set aside by combined ones.
    for (bool TextExportOptions::*ticked :
         {&TextExportOptions::ChkSpectrum, &TextExportOptions::ChkXYZ, &TextExportOptions::ChkxyY,
          &TextExportOptions::ChkSpectralSum, &TextExportOptions::ChkLabCh, &TextExportOptions::ChkLuvChs,
          &TextExportOptions::ChkJChab, &TextExportOptions::Chkuv, &TextExportOptions::Chknmpe,
          &TextExportOptions::ChkRGB, &TextExportOptions::ChkICCT, &TextExportOptions::ChkStatusV,
          &TextExportOptions::ChkStatusA, &TextExportOptions::ChkStatusE, &TextExportOptions::ChkStatusI,
          &TextExportOptions::ChkStatusM, &TextExportOptions::ChkStatusT, &TextExportOptions::ChkIndices})
        EXPECT_TRUE(all.*ticked);
    for (bool TextExportOptions::*clear :
         {&TextExportOptions::ChkLab, &TextExportOptions::ChkLCHab, &TextExportOptions::ChkLuv,
          &TextExportOptions::ChkLChuv, &TextExportOptions::ChkJCh, &TextExportOptions::ChkJab,
          &TextExportOptions::ChkRI})
        EXPECT_FALSE(all.*clear);

    d->BtnReset->click();
    TextExportOptions reset;
    reset.ChkSpectrum = true;
    reset.ChkIndices = true;  // neither button writes it
    const TextExportOptions after = d->DataChoices();
    // Compares the whole structure byte by byte, so it also covers options that are not boxes,
    // such as RdoAll, which must still have their initial values.
    EXPECT_EQ(std::memcmp(&after, &reset, sizeof reset), 0);
}

TEST_F(ExportDialogTest, CancelHidesKeepingEveryChoiceButTheFormat)
{
    WinCollection* w = NewWindow("C");
    WinExport* d = Open(w);
    Choose(d, "X-Rite CGATS");
    // Changes a text and a radio button, so that the reopening below can tell kept choices from
    // fresh ones.
    d->FldNumColumns->setText("6");
    d->RdoSelected->setChecked(true);
    d->BtnCancel->click();
    EXPECT_FALSE(d->isVisible());
    // Cancel leaves no format chosen. Export is disabled for as long as that is so, also after the
    // dialog is opened again.
    EXPECT_EQ(d->PopFileFormat->currentIndex(), -1);
    EXPECT_FALSE(d->BtnExport->isEnabled());
    EXPECT_EQ(d->PagePanel1->currentIndex(), 1) << "no format chosen changes nothing";

    // The same object comes back, so Cancel hid the dialog without deleting it.
    EXPECT_EQ(Open(w), d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->FldNumColumns->text(), "6");
    EXPECT_TRUE(d->RdoSelected->isChecked());
    EXPECT_FALSE(d->BtnExport->isEnabled());
    Choose(d, "X-Rite CGATS");
    EXPECT_TRUE(d->BtnExport->isEnabled());
}

TEST_F(ExportDialogTest, ExportWritesWhatTheWriterWritesWhenCalledDirectly)
{
    // Each case exports the same collection twice, once through the dialog and once by calling the
    // writer with the arguments that the choices should lead to. Equal files show that the choices
    // were passed on rightly. What the files contain is not judged here.
    struct Case {
        const char* format;
        std::function<void(WinExport&)> set;
        std::function<void(WinCollection&)> direct;
    } cases[] = {
        {"Vantorel 5", [](WinExport& d) { d.BtnAll->click(); },
         [](WinCollection& w) {
             // Lists the boxes that the All button ticks. ChkIndices is not among them, since the
             // button does not write it.
             TextExportOptions o;
             for (bool TextExportOptions::*m :
                  {&TextExportOptions::ChkSpectrum, &TextExportOptions::ChkXYZ, &TextExportOptions::ChkxyY,
                   &TextExportOptions::ChkSpectralSum, &TextExportOptions::ChkLabCh, &TextExportOptions::ChkLuvChs,
                   &TextExportOptions::ChkJChab, &TextExportOptions::Chkuv, &TextExportOptions::Chknmpe,
                   &TextExportOptions::ChkRGB, &TextExportOptions::ChkICCT, &TextExportOptions::ChkStatusV,
                   &TextExportOptions::ChkStatusA, &TextExportOptions::ChkStatusE, &TextExportOptions::ChkStatusI,
                   &TextExportOptions::ChkStatusM, &TextExportOptions::ChkStatusT})
                 o.*m = true;
             w.ExportVantorel5(o);
         }},
        {"Vantorel 3",
         [](WinExport& d) {
             // Matches RdoAll = false in the direct call below. ChkSpectrum is not set here
             // because the dialog starts with it ticked.
             d.RdoSelected->setChecked(true);
             d.ChkXYZ->setChecked(true);
             d.ChkStatusE->setChecked(true);
         },
         [](WinCollection& w) {
             TextExportOptions o;
             o.RdoAll = false;
             o.ChkSpectrum = o.ChkXYZ = o.ChkStatusE = true;
             w.ExportVantorel3(o);
         }},
        {"CGATS.17 ASCII",
         [](WinExport& d) {
             d.RdoPct->setChecked(true);
             d.ChkLab->setChecked(true);
         },
         [](WinCollection& w) { w.ExportCGATS17_ASCII(true, false, true, false, false, true, false, false); }},
        {"X-Rite CGATS",
         [](WinExport& d) {
             // The fraction is dropped: 2.9 columns count as 2 in the direct call.
             d.FldNumColumns->setText("2.9");
             d.FldNumRows->setText("1");
         },
         [](WinCollection& w) { w.ExportXRiteCGATS(true, false, "Chart", 2, 2); }},
        {"Spreadsheet (Horiz.) comma", [](WinExport&) {},
         [](WinCollection& w) { w.ExportSpreadsheetH(true, ","); }},
        {"Spreadsheet (Horiz.) tab", [](WinExport& d) { d.RdoSelected->setChecked(true); },
         [](WinCollection& w) { w.ExportSpreadsheetH(false, "\t"); }},
        {"Data only", [](WinExport& d) { d.RdoSelected->setChecked(true); },
         [](WinCollection& w) { w.ExportDataOnly(false); }},
        {"MeasureTool",
         [](WinExport& d) { d.RdoSelected->setChecked(true); },
         [](WinCollection& w) { w.ExportMeasureTool(false, false); }},
        // Takes the selected emissive-light row whatever the rows choice.
        {"InCamera Illuminant", [](WinExport&) {}, [](WinCollection& w) { w.ExportInCamera(); }},
    };
    WinCollection* w = Mixed();
    // The selection is made once and serves all cases, both those that export selected rows and
    // those that export all rows.
    Select(*w, {0, 2, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        rec.Messages.clear();
        // An export closes its dialog, so every case gets a new one and starts from the initial
        // choices.
        WinExport* d = Open(w);
        ASSERT_NE(d, nullptr);
        Choose(d, c.format);
        c.set(*d);
        // The answer to the save request is queued before the click, because the request is made
        // and answered during the click.
        rec.FileAnswers.push_back(Path("dialog.txt"));
        d->BtnExport->click();
        // No event loop runs in the test, so the pending deletion of the dialog has to be
        // delivered by hand before its absence can be checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(WinExport::Existing(), nullptr) << "closed after the export";

        rec.FileAnswers.push_back(Path("direct.txt"));
        c.direct(*w);
        EXPECT_TRUE(rec.Messages.empty()) << rec.MessageTexts().front();
        const std::string written = Slurp(Path("dialog.txt"));
        // Two empty texts would also compare equal, so the file must be shown to have content
        // first.
        EXPECT_FALSE(written.empty());
        EXPECT_EQ(written, Slurp(Path("direct.txt")));
        // Both files are removed, so a later case that writes nothing cannot pass on the files of
        // this one.
        fs::remove(Path("dialog.txt"));
        fs::remove(Path("direct.txt"));
    }
}

TEST_F(ExportDialogTest, ARefusedExportShowsItsMessageAsksForNoFileAndCloses)
{
    struct Case {
        const char* format;
        // One specimen is added for each number, in this order, so the entries of selected are
        // positions in this list.
        std::vector<int64_t> types;
        std::vector<int> selected;  // empty: all rows
        std::function<void(WinExport&)> set;
        std::string message;
    } cases[] = {
        {"MeasureTool", {4, 0}, {}, [](WinExport&) {}, kExportNoReflectiveMeasureTool},
        // The reflective specimen is not among the rows the writer takes.
        {"MeasureTool", {3, 4}, {1}, [](WinExport& d) { d.RdoSelected->setChecked(true); },
         kExportNoReflectiveMeasureTool},
        {"X-Rite CGATS", {3}, {}, [](WinExport& d) { d.FldNumRows->setText("1"); }, kExportBadChartSize},
        {"X-Rite CGATS", {3}, {}, [](WinExport& d) { d.FldNumColumns->setText("1"); d.FldNumRows->setText("-3"); },
         kExportBadChartSize},
        // Three rows fit a 3 x 1 chart, but the writer writes only the two reflective ones.
        {"X-Rite CGATS", {3, 3, 4}, {},
         [](WinExport& d) {
             d.FldNumColumns->setText("3");
             d.FldNumRows->setText("1");
         },
         kExportPatchMismatch},
        {"X-Rite CGATS", {3, 3}, {},
         [](WinExport& d) {
             // Each number is 2^32 and their product is 2^64, one more than an unsigned 64-bit
             // integer can hold. The expected outcome is the ordinary message that the chart does
             // not match the two patches.
             d.FldNumColumns->setText("4294967296");
             d.FldNumRows->setText("4294967296");
         },
         kExportPatchMismatch},
        {"X-Rite CGATS", {4, 0}, {}, [](WinExport& d) { d.PopChartOrSpot->setCurrentText("Spot"); },
         kExportNoReflectiveXRite},
        {"InCamera Illuminant", {3, 4}, {}, [](WinExport&) {}, kExportNoEmissiveLight},
        // An emissive-light specimen exists but is not selected: the writer says so.
        {"InCamera Illuminant", {0, 3}, {1}, [](WinExport&) {}, kInCameraNoSelectedLight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " -> " + c.message);
        WinCollection* w = NewWindow("C");
        for (int64_t type : c.types)
            w->AddSpecimen(Measured("s", type));
        // Leaves no row selected, so an empty list in the table means just that.
        Select(*w, {});
        for (int r : c.selected)
            Select(*w, {r});
        WinExport* d = Open(w);
        Choose(d, c.format);
        c.set(*d);
        rec.Messages.clear();
        d->BtnExport->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Exactly one message is expected, so a refusal by the dialog must not be followed by a
        // second one from the writer.
        EXPECT_EQ(rec.MessageTexts(), (std::vector<std::string>{c.message}));
        // The refusal comes before a file name is asked for. The dialog closes all the same, as it
        // does after a successful export.
        EXPECT_TRUE(rec.FileRequests.empty());
        EXPECT_EQ(WinExport::Existing(), nullptr);
        // A hidden window no longer counts as an open collection, so the next case works with its
        // own window only.
        w->hide();
    }
}

TEST_F(ExportDialogTest, WithNoCollectionWindowTheDialogSaysSoAndStays)
{
    WinCollection* w = NewWindow("C");
    w->AddSpecimen(Measured("a"));
    WinExport* d = Open(w);
    d->ChkXYZ->setChecked(true);
    // Hiding the only collection window after the dialog was opened leaves the export without a
    // source.
    w->hide();
    d->BtnExport->click();
    EXPECT_EQ(rec.MessageTexts(), (std::vector<std::string>{kExportNoCollection}));
    EXPECT_TRUE(rec.FileRequests.empty());
    // Unlike the other refusals, this one keeps the dialog open with its ticks, so the user can
    // open a collection and press Export again.
    ASSERT_EQ(WinExport::Existing(), d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->ChkXYZ->isChecked());
}

TEST_F(ExportDialogTest, AWritersFailureReachesTheUserAndTheDialogCloses)
{
    WinCollection* w = Mixed();
    WinExport* d = Open(w);
    Choose(d, "CGATS.17 ASCII");
    // The folder does not exist, so the failure comes from the writer after a file name was given,
    // not from the checks made before it.
    rec.FileAnswers.push_back(Path("missing folder/out.txt"));
    d->BtnExport->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(rec.Messages.size(), 1u);
    // rfind with position 0 finds the text only at the very start, so this is a test of the
    // beginning. Whatever follows it in the message is left open.
    EXPECT_EQ(rec.Messages[0].Text.rfind("** Error ** Unable to open export file.", 0), 0u) << rec.Messages[0].Text;
    EXPECT_EQ(WinExport::Existing(), nullptr);
}

// What the save dialog makes of the name of each format's export: the name
// it suggests, that extension typed, another text extension typed, and a
// name typed without one, which takes the suggested extension.
TEST_F(ExportDialogTest, EveryFormatKeepsTheExtensionItSuggestsAndTheOneTyped)
{
    const struct Case {
        const char* format;
        const char* extension;
    } cases[] = {
        {"Vantorel 5", ".txt"},     {"Vantorel 3", ".txt"},        {"MeasureTool", ".txt"},
        {"X-Rite CGATS", ".txt"},   {"CGATS.17 ASCII", ".txt"},    {"Spreadsheet (Horiz.) comma", ".csv"},
        {"Spreadsheet (Horiz.) tab", ".tsv"}, {"Data only", ".txt"}, {"InCamera Illuminant", ".txt"},
    };
    WinCollection* w = Mixed();
    // Between them the two rows meet the needs of every format: a single reflective patch for the
    // 1 x 1 chart set below, and a selected emissive light for the InCamera export.
    Select(*w, {0, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        rec.FileRequests.clear();
        WinExport* d = Open(w);
        ASSERT_NE(d, nullptr);
        Choose(d, c.format);
        d->RdoSelected->setChecked(true);
        d->FldNumColumns->setText("1");
        d->FldNumRows->setText("1");
        d->BtnExport->click();  // the dialog is cancelled
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The request is recorded even though no file is written. If there is none, the export was
        // refused, and the failure text shows the message.
        ASSERT_EQ(rec.FileRequests.size(), 1u) << rec.MessageTexts().front();
        const RecordingPlatform::FileRequest& asked = rec.FileRequests[0];
        EXPECT_EQ(asked.SuggestedName, std::string("Mixed") + c.extension);
        ASSERT_EQ(asked.Types.size(), 1u);
        EXPECT_EQ(asked.Types[0].Extensions.size(), 19u);  // the text type's filter as it is

        // Picks an extension that differs from the suggested one: .csv for the .txt formats, and
        // .txt for .csv and .tsv.
        const std::string other = std::string(c.extension) == ".txt" ? ".csv" : ".txt";
        const std::pair<std::string, std::string> typed[] = {
            {asked.SuggestedName, asked.SuggestedName},
            {std::string("x") + c.extension, std::string("x") + c.extension},
            {"x" + other, "x" + other},
            {"x", std::string("x") + c.extension},
        };
        // The naming step of the save dialog is called directly with the types and the suggested
        // name from the recorded request. Only the bare x gains an extension. For the tab format
        // it becomes x.tsv, while x.txt stays as typed.
        for (const auto& [name, saved] : typed)
            EXPECT_EQ(QtPlatform::pathWithExtension(QString::fromStdString(Path(name)), asked.Types, 0,
                                                    QString::fromStdString(asked.SuggestedName))
                          .toStdString(),
                      Path(saved))
                << name;
    }
}

// The next file dialog opens where a file was written, never where a write failed.
TEST_F(ExportDialogTest, OnlyAWrittenExportsFolderIsRemembered)
{
    WinCollection* w = Mixed();
    rec.FileAnswers.push_back(Path("no such folder/x.txt"));
    w->ExportDataOnly(true);
    ASSERT_EQ(rec.Messages.size(), 1u);
    // The write failed, so the path must not be noted as used, although it was the answer given to
    // the file dialog.
    EXPECT_TRUE(rec.UsedFiles.empty());

    // Drops the message of the failed export, so the check below concerns the second one only.
    rec.Messages.clear();
    rec.FileAnswers.push_back(Path("x.txt"));
    w->ExportDataOnly(true);
    EXPECT_TRUE(rec.Messages.empty()) << rec.MessageTexts().front();
    EXPECT_EQ(rec.UsedFiles, std::vector<std::string>{Path("x.txt")});
}

// The floating measuring windows and the monitor patch stay above every
// other window: the dialog opens where they leave it reachable.
TEST_F(ExportDialogTest, OpensClearOfTheWindowsKeptAboveTheOthers)
{
    const QRect screen(0, 0, 1600, 1200);
    // Replaces the screen area for this test and puts the old one back on leaving, also when an
    // ASSERT returns early. It is declared before the windows, so it is destroyed after them.
    struct ScreenArea {
        // Member initialisers run before the constructor body, so this holds the area as it was
        // before the change.
        QRect saved = AppWindow::ScreenArea();
        explicit ScreenArea(const QRect& area) { AppWindow::SetScreenArea(area); }
        ~ScreenArea() { AppWindow::SetScreenArea(saved); }
    } area(screen);
    AppWindow measuring(Qt::Tool, false);
    // This window is made known through the registry, while the patch below carries the
    // stay-on-top hint. The dialog has to keep clear of both.
    WindowRegistry::setFloating(&measuring);
    // Covers x 500 to 1100 and y 350 to 850. A dialog of 450 x 400 in the middle of the screen
    // would span 575 to 1025 and 400 to 800, wholly beneath it.
    measuring.setGeometry(500, 350, 600, 500);  // over the middle of the screen
    measuring.show();
    AppWindow patch(Qt::Window | Qt::WindowStaysOnTopHint, false);
    // Takes the upper left corner, so that moving the dialog there is no way out either.
    patch.setGeometry(0, 0, 440, 440);
    patch.show();
    WinCollection* w = NewWindow("C");

    WinExport* d = Open(w);
    ASSERT_NE(d, nullptr);
    // Frame geometry includes the title bar and borders, so no part of the dialog may be covered,
    // and all of it must lie on the screen.
    const auto clear = [&](const char* when) {
        EXPECT_FALSE(d->frameGeometry().intersects(measuring.frameGeometry())) << when;
        EXPECT_FALSE(d->frameGeometry().intersects(patch.frameGeometry())) << when;
        EXPECT_TRUE(screen.contains(d->frameGeometry())) << when;
    };
    clear("opened");

    // A measuring window shown over the open dialog: File > Export brings it clear again.
    measuring.move(d->pos());
    // Confirms that the dialog really is covered before it is opened again. Otherwise the last
    // check could pass without anything having moved.
    ASSERT_TRUE(d->frameGeometry().intersects(measuring.frameGeometry()));
    EXPECT_EQ(Open(w), d);
    clear("opened again");
}
