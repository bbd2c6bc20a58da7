/*
 * Drives a live Difference window through its handlers, controls and menu items, then compares its
 * lists, labels and result vectors with what each action should leave. Specimens come in by direct
 * adds, dropped row numbers or clipboard records, are held in ref and test, and from there give
 * differences and verdicts. Deltas and PassFails count those two computations, so tests zero them
 * just before the action they measure. The recorder rec collects messages, beeps and clipboard
 * text and supplies queued answers. Copy and paste act on the list whose focus handler ran last.
 */
#include "difference/DifferenceWindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

TEST_F(DifferenceWindowTest, OpensWithEachThresholdInDigitsThatReadBackAsIt)
{
    // 1e308 keeps the field's own 309 digits: they read back as it.
    const struct {
        double inForce;
        std::string shown;
    } cases[] = {{1e-100, "1e-100"},
                 {1e308, "1" + std::string(308, '0')},
                 {2.5, "2.5"},
                 {0.002, "0.002"},
                 {2.123456789012345, "2.123456789012345"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The window takes its thresholds from the application when it is built, so the value is
        // set first and each case needs a window of its own.
        application->DiffThreshdE2000 = c.inForce;
        CountingDifference* w = NewDifference();
        EXPECT_EQ(w->FldThreshdE2000->text().toStdString(), c.shown);
        // Leaving the field reads its text back into the threshold. Had 2.123456789012345 been
        // shown with six digits, merely passing through the field would change the threshold to
        // 2.12346.
        w->FldThreshdE2000_LostFocus();
        EXPECT_EQ(w->ThreshdE2000, c.inForce);
        delete w;
    }
}

TEST_F(DifferenceWindowTest, OpensWithEveryControlAndShowsTheConditionsAndThresholdsInForce)
{
    // These must be set before the window is built, since it copies the conditions in force as it
    // opens.
    application->CollObserver = 1;
    application->CollIlluminant = 2;
    application->DiffThreshdEab = 2;
    CountingDifference* w = NewDifference();

    // Each row of the form table must have produced a widget under its own name somewhere inside
    // the content.
    for (const FormRow& r : DifferenceFormRows())
        EXPECT_NE(w->Content()->findChild<QWidget*>(QString::fromUtf8(r.Name)), nullptr) << r.Name;
    EXPECT_EQ(w->windowTitle(), "Difference");
    EXPECT_EQ(w->observer, 1);
    EXPECT_EQ(w->IlluminantIndex, 2);
    EXPECT_EQ(w->ColorimetryIlluminant[100], ColorModule::gcillum.at(2, 100));
    EXPECT_EQ(w->PopObserver->currentIndex(), 1);
    EXPECT_EQ(w->PopIlluminant->currentText(), "D50");
    // Observer 1 is the 10 degree one and illuminant 2 is D50, and the caption joins both.
    EXPECT_EQ(Text(w->TxtObsIllum), "10\u00B0/D50 Abs");
    EXPECT_EQ(w->ThreshdEab, 2);
    EXPECT_EQ(w->FldThreshdEab->text(), "2");
    EXPECT_EQ(w->FldThreshdxc->text(), "0.002");
    EXPECT_EQ(w->FldThreshdSum->text(), "1");
    EXPECT_EQ(w->FldThreshdlux->text(), "10");
    EXPECT_EQ(Text(w->LblNRefSpecimens), "0 specimens");
    EXPECT_EQ(Text(w->LblNTestSpecimens), "0 specimens");
    EXPECT_EQ(w->PnlProperties->currentIndex(), 0);
    EXPECT_TRUE(w->BvlDeltaE->isChecked());
    EXPECT_EQ(w->PnlDensity->currentIndex(), 0);
    EXPECT_EQ(w->PassFail, "dE(ab)");
    // List 1 is the reference list, so a paste made before either list has had the focus adds
    // references.
    EXPECT_EQ(w->SelectedList, 1);
    EXPECT_FALSE(w->EnableDiffExport);
    EXPECT_EQ(w->DiffGraph->ScaleLabelH, "Wavelength, nm");
    // The menu bar is shared, so its export item takes this window's wording when the window
    // becomes active.
    w->Event_Activate();
    EXPECT_EQ(MenuBar1::Instance().Model().FindItem("FileExport")->Text, "Export Differences...");

    // The three buttons act as one choice: each action turns to its page and unchecks the button
    // of the page left behind.
    w->BvlGraph_Action();
    EXPECT_EQ(w->PnlProperties->currentIndex(), 1);
    EXPECT_TRUE(w->BvlGraph->isChecked());
    EXPECT_FALSE(w->BvlDeltaE->isChecked());
    w->BvlChromaticity_Action();
    EXPECT_EQ(w->PnlProperties->currentIndex(), 2);
    EXPECT_FALSE(w->BvlGraph->isChecked());
}

TEST_F(DifferenceWindowTest, TheInstanceIsOneWindowUntilItCloses)
{
    WinDifference* a = WinDifference::Instance();
    EXPECT_EQ(WinDifference::Instance(), a);
    a->close();
    // Closing only schedules the deletion. The event has to be delivered here, or the old window
    // would still exist for the check below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WinDifference::Existing(), nullptr);
    WinDifference* b = WinDifference::Instance();
    EXPECT_EQ(b->RefModel()->rowCount(), 0);
    // This window didn't come from NewDifference, so the fixture's pointer is set by hand to
    // follow it.
    diff = b;
}

TEST_F(DifferenceWindowTest, DroppedRowsBecomeCopiesAndTheDifferencesAreCalculatedOnce)
{
    WinCollection* chart = NewWindow("Chart");
    for (const char* id : {"a", "b", "c"})
        chart->AddSpecimen(Measured(id));
    CountingDifference* w = NewDifference();
    w->AddReference(*Measured("white", 3, 0.9));
    // Zeroed after the reference is added, so that only the drop is counted.
    w->Deltas = 0;

    // The text holds row numbers of the collection separated by tabs. Rows are added in the order
    // of the text, not of the chart: 2 then 0 gives c, then a.
    w->LstTest_DropObject("2\t0");

    EXPECT_EQ(Ids(*w->TestModel()), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(Indices(*w->TestModel()), (std::vector<int64_t>{0, 1}));
    // The window holds a specimen of its own, a different object from the one in the chart.
    EXPECT_NE(w->test[0], chart->Collection().spec[2]);
    EXPECT_EQ(w->test[0]->NumData, chart->Collection().spec[2]->NumData);
    EXPECT_EQ(Text(w->LblNTestSpecimens), "2 specimens");
    EXPECT_EQ(w->Deltas, 1);
    EXPECT_TRUE(w->EnableDiffExport);
    EXPECT_EQ(w->SelectedTestRows(), std::vector<int>{0});
    EXPECT_EQ(w->SelectedList, 2);
    EXPECT_EQ(w->dEab.size(), 2u);
    // One colour for the reference and one for the selected test. With the tests gone only the
    // reference's would remain.
    EXPECT_EQ(w->ColorPatch1->NumColorsToShow, 2);
    EXPECT_EQ(w->DiffGraph->DataGroups.size(), 1u);
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(chart->ListModel()->rowCount(), 3);

    // Menu items don't follow the window by themselves: this handler carries its current state
    // over to them, so it runs again after each change checked.
    w->Event_EnableMenuItems();
    EXPECT_TRUE(MenuBar1::Instance().Model().FindItem("FileExport")->Enabled);
    EXPECT_TRUE(MenuBar1::Instance().Model().FindItem("EditCopy")->Enabled);

    // References dropped while tests exist keep the export as it was.
    w->EnableDiffExport = false;
    w->LstReference_DropObject("1");
    EXPECT_EQ(Ids(*w->RefModel()), (std::vector<std::string>{"white", "b"}));
    EXPECT_EQ(Text(w->LblNRefSpecimens), "2 specimens");
    EXPECT_FALSE(w->EnableDiffExport);
    w->Event_EnableMenuItems();
    EXPECT_FALSE(MenuBar1::Instance().Model().FindItem("FileExport")->Enabled);
    EXPECT_TRUE(MenuBar1::Instance().Model().FindItem("EditPaste")->Enabled);
}

TEST_F(DifferenceWindowTest, ADropThatNamesNoSpecimenAddsNothing)
{
    CountingDifference* w = NewDifference();
    // Without a source window the drop is ignored silently, unlike the bad row numbers below,
    // which each bring a message.
    w->LstTest_DropObject("0");  // no collection window open
    EXPECT_EQ(w->TestModel()->rowCount(), 0);
    EXPECT_TRUE(rec.Messages.empty());

    WinCollection* chart = NewWindow("Chart");
    chart->AddSpecimen(Measured("a"));
    chart->AddSpecimen(Measured("b"));
    // The chart has rows 0 and 1, so 2 is the first number out of range. In "0\t5" the valid 0 is
    // not added either: one bad entry refuses the whole drop, with a single message.
    for (const char* text : {"2", "0\t5", "-1", "abc", "0\t\t1", ""}) {
        rec.Messages.clear();
        w->LstReference_DropObject(QString::fromUtf8(text));
        EXPECT_EQ(w->RefModel()->rowCount(), 0) << text;
        EXPECT_EQ(rec.Messages.size(), 1u) << text;
    }
    // A fraction is cut off rather than rounded: 1.7 names row 1, which is b, while rounding to 2
    // would name no row.
    w->LstReference_DropObject("1.7");
    EXPECT_EQ(Ids(*w->RefModel()), std::vector<std::string>{"b"});

    // A collection window bearing this window's title, even in other letter case, no longer serves
    // as a source, so the list stays at one reference.
    chart->setWindowTitle("DIFFERENCE");
    w->LstReference_DropObject("0");
    EXPECT_EQ(w->RefModel()->rowCount(), 1);
}

TEST_F(DifferenceWindowTest, CopiedTestsPasteBackAsReferences)
{
    CountingDifference* w = NewDifference();
    auto a = Measured("a", 3, 0.3);
    a->Material = "card";
    w->AddTest(*a);
    w->AddTest(*Measured("b", 3, 0.5));
    w->AddTest(*Measured("c", 4, 0.7));
    EXPECT_FALSE(w->EnableDiffExport);
    // Without a reference there is no pair to show, so adding tests selects nothing.
    EXPECT_TRUE(w->SelectedTestRows().empty());

    SelectRows(w->LstTest, {0, 2});
    SelectRows(w->LstReference, {});
    // The focus handler decides which list the window copies from. It is called directly because
    // the window isn't shown and gets no real focus.
    w->LstTest_GotFocus();
    const QString copied = w->ProcessCopyString();
    // Each record ends in one form feed, so two selected rows give two.
    EXPECT_EQ(copied.count(QLatin1Char('\f')), 2);
    EXPECT_EQ(copied, w->ProcessCopyListTest());

    w->LstReference_GotFocus();
    w->ProcessPasteString(copied.toStdString());
    EXPECT_EQ(Ids(*w->RefModel()), (std::vector<std::string>{"a", "c"}));
    // Material and type came along in the text, so a pasted specimen carries more than its name
    // and spectrum.
    EXPECT_EQ(w->ref[0]->Material, "card");
    EXPECT_EQ(w->ref[1]->Type, 4);
    EXPECT_EQ(w->TestModel()->rowCount(), 3);
    // Adding references leaves the export alone; adding tests to references offers it.
    EXPECT_FALSE(w->EnableDiffExport);
    w->LstTest_GotFocus();
    w->ProcessPasteString(ClipboardRecord::WriteRecords({Measured("d")}));
    EXPECT_EQ(w->TestModel()->rowCount(), 4);
    EXPECT_TRUE(w->EnableDiffExport);

    // Text that is not specimen records is refused whole.
    const std::string good = ClipboardRecord::WriteRecords({Measured("e")});
    // The middle text starts with a valid record, which must not be added once the second proves
    // bad. The last one is a lone terminator, an empty record, and is refused as well.
    for (const std::string& text : {std::string("hello\f"), good + "x\ty\f", std::string("\f")}) {
        rec.Messages.clear();
        w->ProcessPasteString(text);
        EXPECT_EQ(rec.Messages.size(), 1u);
        EXPECT_EQ(w->TestModel()->rowCount(), 4);
    }
}

TEST_F(DifferenceWindowTest, ManyPastedTestsAreCalculatedOnce)
{
    CountingDifference* w = NewDifference();
    w->AddReference(*Measured("white", 3, 0.9));
    std::vector<std::shared_ptr<Specimen>> many;
    for (int i = 0; i < 300; ++i)
        many.push_back(Measured("t" + std::to_string(i), 3, 0.2 + i / 1000.0));
    // Both counters start from zero here, because adding the reference may already have counted.
    w->Deltas = w->PassFails = 0;
    w->LstTest_GotFocus();
    w->ProcessPasteString(ClipboardRecord::WriteRecords(many));
    EXPECT_EQ(w->TestModel()->rowCount(), 300);
    // The differences are worked out after the last of the 300 records is in. One pass for each
    // record would make the cost grow with the square of their number.
    EXPECT_EQ(w->Deltas, 1);
    EXPECT_EQ(w->PassFails, 1);
    EXPECT_EQ(Text(w->LblNTestSpecimens), "300 specimens");

    // The reference rows stay level with the test rows they face.
    w->LstReference_GotFocus();
    w->ProcessPasteString(ClipboardRecord::WriteRecords(many));
    // The lists must be laid out before their scroll bars have a range. Until then a value of 40
    // might not be accepted.
    w->show();
    w->LstTest->verticalScrollBar()->setValue(40);
    EXPECT_EQ(w->LstTest->verticalScrollBar()->value(), 40);
    EXPECT_EQ(w->LstReference->verticalScrollBar()->value(), 40);
}

TEST_F(DifferenceWindowTest, DraggedTestRowsKeepTheirOwnSpecimensAndResults)
{
    CountingDifference* w = NewDifference();
    w->AddReference(*Measured("white", 3, 0.9));
    w->AddTest(*Measured("a", 3));
    w->AddTest(*Measured("b", 3));
    w->AddTest(*Measured("c", 4));
    // The single type 3 reference faces all three rows, and c is the one of another type.
    EXPECT_EQ(w->Mismatch, (std::vector<bool>{false, false, true}));

    // Drag row 2 to the top, as the list's own drop does it.
    SelectRows(w->LstTest, {2});
    w->Deltas = 0;
    // Moves the row through the model's own drag data, without simulating a mouse.
    QModelIndexList dragged = {w->TestModel()->index(2, 1)};
    std::unique_ptr<QMimeData> mime(w->TestModel()->mimeData(dragged));
    w->TestModel()->dropMimeData(mime.get(), Qt::MoveAction, 0, 0, QModelIndex());
    EXPECT_EQ(Ids(*w->TestModel()), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(w->Deltas, 1);
    // The mismatch flag moved to row 0 together with c. Left in the old order, it would mark b.
    EXPECT_EQ(w->Mismatch, (std::vector<bool>{true, false, false}));

    // Deleting the top row removes c, the specimen it shows.
    SelectRows(w->LstTest, {0});
    // The handler returns true for a key it has used. Backspace and Delete both remove the
    // selected rows, while Left, at the end, is handed back.
    EXPECT_TRUE(w->LstTest_KeyDown(Qt::Key_Backspace));
    EXPECT_EQ(Ids(*w->TestModel()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(w->test.size(), 2u);
    // Rows and specimens must still agree after a move followed by a deletion, or a later action
    // would reach the wrong specimen.
    EXPECT_EQ(w->TestOfRow(0)->Id1, "a");
    EXPECT_EQ(w->TestOfRow(1)->Id1, "b");
    EXPECT_EQ(Indices(*w->TestModel()), (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(w->Mismatch, (std::vector<bool>{false, false}));
    EXPECT_TRUE(w->SelectedTestRows().empty());

    // Every row selected empties the list.
    SelectRows(w->LstTest, {0, 1});
    EXPECT_TRUE(w->LstTest_KeyDown(Qt::Key_Delete));
    EXPECT_EQ(w->TestModel()->rowCount(), 0);
    EXPECT_EQ(Text(w->LblNTestSpecimens), "0 specimens");
    // The reference's colour is still shown, but the graph, which draws pairs, has nothing left.
    EXPECT_EQ(w->ColorPatch1->NumColorsToShow, 1);
    EXPECT_TRUE(w->DiffGraph->DataGroups.empty());
    EXPECT_FALSE(w->LstTest_KeyDown(Qt::Key_Left));
}

TEST_F(DifferenceWindowTest, OnlyPairedRowsOfOneTypePaintAVerdict)
{
    CountingDifference* w = NewDifference();
    for (const char* id : {"r0", "r1", "r2"})
        w->AddReference(*Measured(id, 3));
    for (int i = 0; i < 5; ++i)
        w->AddTest(*Measured("t" + std::to_string(i), i == 1 ? 4 : 3));
    // All verdicts are forced to true, so a blank cell can come only from the pairing or the
    // types, not from a failed test.
    w->testpf.assign(5, true);
    // Paints the verdict column of one row onto a white image and reports whether a pixel changed.
    // The handler's false return is checked apart from that, since it is the same for painted and
    // blank cells.
    auto painted = [w](int row) {
        QImage cell(50, 18, QImage::Format_RGB32);
        cell.fill(Qt::white);
        QPainter g(&cell);
        EXPECT_FALSE(w->LstTest_CellTextPaint(g, row, 2, cell.rect()));
        // The painter must be finished before the image it draws on is read.
        g.end();
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                if (cell.pixel(x, y) != QColor(Qt::white).rgb())
                    return true;
        return false;
    };
    // With three references, each test row is compared with the reference of the same row number,
    // so only rows 0 to 2 can have a pair.
    EXPECT_TRUE(painted(0));
    EXPECT_FALSE(painted(1)); // the types differ
    EXPECT_TRUE(painted(2));
    EXPECT_FALSE(painted(3)); // no reference of its own
    EXPECT_FALSE(painted(4));

    // Showing a pair selects its reference alone.
    SelectRows(w->LstTest, {2});
    EXPECT_EQ(w->SelectedRefRows(), std::vector<int>{2});
    // Row 4 has no reference, which leaves the verdict empty. That differs from two specimens of
    // unlike type, which are reported as mismatched.
    SelectRows(w->LstTest, {4});
    EXPECT_EQ(w->LblPassFail->text(), "");
    EXPECT_TRUE(w->LbldEab->text().isEmpty());
}

TEST_F(DifferenceWindowTest, ThresholdAndWeightFieldsTakeNumbersOnly)
{
    CountingDifference* w = NewDifference();
    w->PassFails = w->Deltas = 0;

    Commit(w->FldThreshdEab, "2.5");
    EXPECT_EQ(w->ThreshdEab, 2.5);
    // A new threshold renews the verdicts only when its metric is the one deciding them. Here that
    // is dE(ab), so the L* threshold below is stored without another pass.
    EXPECT_EQ(w->PassFails, 1);
    Commit(w->FldThreshdLstar, "3");
    EXPECT_EQ(w->ThreshdLstar, 3);
    EXPECT_EQ(w->PassFails, 1);
    Commit(w->FldThreshdHstarab, "4");
    EXPECT_EQ(w->Threshdhab, 4);

    // Value points at the window's own member, so the loop can compare it before and after the
    // refused entry.
    struct Refused {
        QLineEdit* Field;
        const char* Text;
        double* Value;
        const char* Restored;
    };
    // Zero is refused for a weight and for the luminance. So is 9e-101, although it is positive: a
    // weight has a lower bound above zero.
    const Refused cases[] = {
        {w->FldThreshdEab, "abc", &w->ThreshdEab, "2.5"}, {w->FldThreshdEab, "-1", &w->ThreshdEab, "2.5"},
        {w->FldThreshdEab, "", &w->ThreshdEab, "2.5"},    {w->FldCMCl, "0", &w->CMCl, "1"},
        {w->Fld2000kH, "-2", &w->kH2000, "1"},            {w->FldCIECAM02La, "0", &w->LuminanceAmbient, "200"},
        {w->Fld1994kL, "9e-101", &w->kL94, "1"},
        {w->FldCIECAM02La, "x", &w->LuminanceAmbient, "200"},
    };
    for (const Refused& c : cases) {
        const double before = *c.Value;
        // Beeps are a running count, so each case compares with the count before it, whereas the
        // messages are simply cleared.
        const int beeps = rec.Beeps;
        rec.Messages.clear();
        Commit(c.Field, QString::fromUtf8(c.Text));
        EXPECT_EQ(*c.Value, before) << c.Text;
        EXPECT_EQ(rec.Beeps, beeps + 1) << c.Text;
        EXPECT_EQ(rec.Messages.size(), 1u) << c.Text;
        // The field returns to the value still in force, so the text on screen can't disagree with
        // the number used.
        EXPECT_EQ(c.Field->text(), c.Restored) << c.Text;
    }

    w->PassFails = w->Deltas = 0;
    Commit(w->FldCMCl, "2");
    EXPECT_EQ(w->CMCl, 2);
    // A weight enters the formula itself, so the differences are computed anew and the verdicts
    // after them. A threshold needs only the verdicts.
    EXPECT_EQ(w->Deltas, 1);
    EXPECT_EQ(w->PassFails, 1);

    w->PassFails = 0;
    Commit(w->FldCIECAM02La, "350.6");
    EXPECT_EQ(w->LuminanceAmbient, 350.6);
    // The slider moves along with the field, but its change must not start a second pass.
    EXPECT_EQ(w->PassFails, 1);
    // The slider holds whole numbers and shows 350.6 as 351, while the exact value stays in force:
    // the rounded one must not be written back.
    EXPECT_EQ(w->SldLa->value(), 351);
    w->SldLa->setValue(1000);
    EXPECT_EQ(w->FldCIECAM02La->text(), "1000");
    EXPECT_EQ(w->LuminanceAmbient, 1000);
}

TEST_F(DifferenceWindowTest, ConditionsAndLineWidthFollowTheirControls)
{
    CountingDifference* w = NewDifference();
    w->PopViewCond->setCurrentText("dim");
    // The surround sets three CIECAM02 factors together: the impact of the surround, the chromatic
    // induction and the degree of adaptation.
    EXPECT_EQ(w->Ccoef, 0.59);
    EXPECT_EQ(w->ChromInductFactor, 0.9);
    EXPECT_EQ(w->DegreeOfAdapt, 0.9);

    // With no pair the statistics are not available.
    w->PopPFMetric->setCurrentText("dCCT");
    EXPECT_EQ(Text(w->LblMetric), "dCCT");
    EXPECT_EQ(Text(w->LblMean), kNotAvailable);
    EXPECT_EQ(Text(w->LblMaximum), kNotAvailable);

    w->PopIlluminant->setCurrentIndex(19);
    EXPECT_EQ(w->IlluminantIndex, 19);
    EXPECT_EQ(w->ColorimetryIlluminant[200], ColorModule::gcillum.at(19, 200));
    EXPECT_EQ(Text(w->TxtObsIllum), "2\u00B0/LEDB1 Abs");
    w->PopObserver->setCurrentIndex(1);
    EXPECT_EQ(w->observer, 1);
    EXPECT_EQ(Text(w->TxtObsIllum), "10\u00B0/LEDB1 Abs");

    // The line width stays within 1 and 9: a step beyond either end leaves the field as it is.
    w->FldLineWidth->setText("9");
    w->UpDownArrows3_Up();
    EXPECT_EQ(w->FldLineWidth->text(), "9");
    // The fraction is dropped before the step: 3.7 becomes 3, then 4. Rounding first would have
    // given 5.
    w->FldLineWidth->setText("3.7");
    w->UpDownArrows3_Up();
    EXPECT_EQ(w->FldLineWidth->text(), "4");
    EXPECT_EQ(w->LineWidth, 4);
    w->FldLineWidth->setText("1");
    w->UpDownArrows3_Down();
    EXPECT_EQ(w->FldLineWidth->text(), "1");

    // The answer is queued before the click, because the colour prompt takes it at once. One
    // choice colours both the grid and the axes.
    rec.ColorAnswers.push_back(Color(10, 20, 30));
    EXPECT_TRUE(w->CSelGrid_MouseDown(1, 1));
    EXPECT_EQ(w->DiffGraph->GridLineColor, Color(10, 20, 30));
    EXPECT_EQ(w->DiffGraph->AxesColor, Color(10, 20, 30));
    EXPECT_EQ(rec.ColorPrompts.back(), "Select the grid color");
}

} // namespace

namespace {

TEST_F(DifferenceWindowTest, EditPasteBeforeEitherListHadTheFocusAddsReferences)
{
    CountingDifference* w = NewDifference();
    // Both specimens are put in the recorded clipboard, where the menu command looks for them. No
    // focus handler has run, so the initial list is the target.
    rec.Clipboard = ClipboardRecord::WriteRecords({Measured("a"), Measured("b")});
    EXPECT_TRUE(MenuBar1::Instance().Dispatch("EditPaste", w));
    EXPECT_EQ(Ids(*w->RefModel()), (std::vector<std::string>{"a", "b"}));
    SelectRows(w->LstReference, {1});
    // Emptied first, so the single record counted below can only come from this copy.
    rec.Clipboard.clear();
    EXPECT_TRUE(MenuBar1::Instance().Dispatch("EditCopy", w));
    EXPECT_EQ(std::count(rec.Clipboard.begin(), rec.Clipboard.end(), '\f'), 1);
}

} // namespace


// Only a reference: Copy is greyed, and its key, or Cut's or Paste's, in
// either list leaves both clipboards as they were (a list would copy its
// current cell by itself).
TEST_F(DifferenceWindowTest, TheEditKeysOfAGreyedMenuLeaveTheClipboard)
{
    CountingDifference* w = NewDifference();
    w->AddReference(*Measured("A1"));
    w->show();
    w->activateWindow();
    // Key presses reach a list reliably only once its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QGuiApplication::clipboard()->setText("kept");
    // The system clipboard and the recorded one get different texts, so the checks show which of
    // them a stray copy has changed.
    rec.Clipboard = "kept too";
    for (QTableView* list : {static_cast<QTableView*>(w->LstReference), static_cast<QTableView*>(w->LstTest)}) {
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 1));
        // What is greyed can depend on the list in focus, so the menus are refreshed after the
        // focus moves and before any key is sent.
        MenuBar1::Instance().UpdateMenus(w);
        ASSERT_FALSE(MenuBar1::Instance().Model().FindItem("EditCopy")->Enabled);
        // Only keys of greyed items are sent. An enabled one would rightly act, which is not what
        // this test is about.
        for (const auto& [key, item] : {std::pair{Qt::Key_C, "EditCopy"}, std::pair{Qt::Key_X, "EditCut"},
                                        std::pair{Qt::Key_V, "EditPaste"}})
            if (!MenuBar1::Instance().Model().FindItem(item)->Enabled)
                QTest::keyClick(list, key, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
        EXPECT_EQ(rec.Clipboard, "kept too");
    }
}

// A shown window whose lists have just changed, deleted, reads none of its
// rows as it goes: they go before the lists, which lay themselves out anew
// as the window hides.
TEST_F(DifferenceWindowTest, AShownWindowIsDeletedWithoutReadingItsRows)
{
    CountingDifference* w = NewDifference();
    w->AddReference(*Measured("r"));
    w->AddTest(*Measured("t"));
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->LstTest->selectRow(0);
    w->LstTest->setFocus();
    // The deletion comes right before the window is destroyed, so the lists have just changed when
    // it goes. Control returning from the delete is itself part of what is tested.
    QTest::keyClick(w->LstTest, Qt::Key_Delete);
    ASSERT_EQ(w->LstTest->model()->rowCount(), 0);
    delete w;
    // The fixture's pointer clears itself when the window is destroyed, so nothing is left for it
    // to delete a second time.
    EXPECT_TRUE(diff.isNull());
}
