// The Difference window's files: its settings saved and opened, and the
// export dialog and the exported file.
#include "difference/DifferenceWindowFixture.h"

namespace {

// One window saves the settings and a second opens them. The fields' texts and the values in force
// are separate: opening changes the texts, and a value follows when its field loses focus.
TEST_F(DifferenceWindowTest, OpenedSettingsFillTheFieldsAndEachIsInForceWhenItsFieldCommits)
{
    const TempFolder temp("diffsettings");
    const std::filesystem::path& dir = temp.Path();
    const std::string file = (dir / "lab.TXT").string();

    CountingDifference* w = NewDifference();
    // The text is set without leaving the field. That 2.5 still turns up in the second window
    // shows that saving writes what the fields show, not the values in force.
    w->FldThreshdEab->setText("2.5");
    w->FldCMCl->setText("2");
    w->PopPFMetric->setCurrentText("dE2000");
    rec.FileAnswers.push_back(file);
    w->BtnSaveDiffSet_Action();
    EXPECT_EQ(w->DiffSetFile, file);
    // Saving remembers the path but leaves the label empty; opening a file is what fills it.
    EXPECT_TRUE(w->LblDiffSetFile->text().isEmpty());

    // The fixture now holds this second window, so the first one is deleted by hand at the end of
    // the test.
    CountingDifference* other = NewDifference();
    EXPECT_EQ(other->ThreshdEab, 5.0);
    // Reset here so that the zero counts checked below speak for the opening alone.
    other->Deltas = other->PassFails = 0;
    rec.FileAnswers.push_back(file);
    // The file names dE2000, but the reader passes over the metric line, so the popup must keep
    // the choice it has now.
    const std::string metric = other->PopPFMetric->currentText().toStdString();
    other->BtnOpenDiffSet_Action();
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(Text(other->LblDiffSetFile), "lab");
    EXPECT_EQ(other->FldThreshdEab->text(), "2.5");
    EXPECT_EQ(other->FldCMCl->text(), "2");
    // Nothing is in force yet, and the metric is the popup's own.
    EXPECT_EQ(other->ThreshdEab, 5.0);
    EXPECT_NE(other->CMCl, 2.0);
    EXPECT_EQ(other->PopPFMetric->currentText().toStdString(), metric);
    EXPECT_EQ(other->Deltas, 0);
    EXPECT_EQ(other->PassFails, 0);
    // Leaving a field commits its value.
    other->FldThreshdEab_LostFocus();
    other->FldCMCl_LostFocus();
    EXPECT_EQ(other->ThreshdEab, 2.5);
    EXPECT_EQ(other->CMCl, 2.0);

    // A file with a value no field takes loads it as text; its field refuses
    // it when it commits. A key missing from the file keeps its field.
    const std::string odd = (dir / "odd.txt").string();
    // The file has a single key, so FldCMCl keeps the "2" from the file opened before. The -3 gets
    // as far as the field's text, while the 2.5 committed earlier stays in force.
    Put(odd, "Vantorel Difference Settings\nTHRESHOLD_DE_1976\t-3\n");
    rec.FileAnswers.push_back(odd);
    other->BtnOpenDiffSet_Action();
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(Text(other->LblDiffSetFile), "odd");
    EXPECT_EQ(other->FldThreshdEab->text(), "-3");
    EXPECT_EQ(other->FldCMCl->text(), "2");
    EXPECT_EQ(other->ThreshdEab, 2.5);

    // A file that is not a settings file changes no field; its name shows.
    const std::string bad = (dir / "notes.txt").string();
    // The second line carries a real key, so reading on after the wrong signature would put 9 in
    // the field.
    Put(bad, "Some notes\nDE_CMC_L\t9\n");
    rec.FileAnswers.push_back(bad);
    other->BtnOpenDiffSet_Action();
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"The file is not a Vantorel difference settings file."});
    // The label changes even though the file was refused, so it names the last file chosen, not
    // the last one loaded.
    EXPECT_EQ(Text(other->LblDiffSetFile), "notes");
    EXPECT_EQ(other->FldCMCl->text(), "2");
    EXPECT_EQ(other->CMCl, 2.0);
    delete w;
}

TEST_F(DifferenceWindowTest, ExportDialogCollectsItsChoicesAndGoesAway)
{
    CountingDifference* w = NewDifference();
    ASSERT_TRUE(w->_FileExport_Action());
    WinDiffExport* d = WinDiffExport::Existing();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), "Export Differences");
    EXPECT_EQ(d->Content()->size(), QSize(320, 400));
    EXPECT_TRUE(d->BtnDone->isDefault());

    // Walks the table of checks and reads each option through its pointer to member, so the names
    // come out in table order. The options are fetched anew on each call.
    auto ticked = [d] {
        std::vector<std::string> out;
        const DiffExportOptions o = d->Options();
        for (const DiffExportCheck& c : DiffExportChecks())
            if (o.*c.Option)
                out.push_back(c.Name);
        return out;
    };
    EXPECT_TRUE(d->Options().RdoAll);
    EXPECT_EQ(ticked(), (std::vector<std::string>{"ChkdE1976", "ChkLab"}));
    // isVisibleTo asks whether the box would show if the dialog did, so the answer does not depend
    // on the dialog being on screen.
    EXPECT_FALSE(d->ChkSpectrum->isVisibleTo(d));
    EXPECT_FALSE(d->ChkSpectrum->isEnabled());
    EXPECT_EQ(d->ChkSpectralSum->text().toStdString(), "∆∑");

    d->BtnAll_Action();
    const std::vector<std::string> all = ticked();
    // All is not every box: the six listed below end up clear, and that includes ChkLab, which was
    // ticked when the dialog opened.
    EXPECT_EQ(all.size(), 20u);
    for (const char* clear : {"ChkLab", "ChkLCHab", "ChkLuv", "ChkLChuv", "ChkJCh", "ChkJab"})
        EXPECT_EQ(std::count(all.begin(), all.end(), clear), 0) << clear;
    // The option is set although its box was hidden and disabled at the start.
    EXPECT_TRUE(d->Options().ChkSpectrum);
    d->BtnReset_Action();
    // Reset clears everything and does not bring back the two boxes ticked at the start.
    EXPECT_TRUE(ticked().empty());
    d->RdoSelected->setChecked(true);
    EXPECT_FALSE(d->Options().RdoAll);

    // Cancel keeps the dialog and its choices, and Done usable.
    d->BtnCancel_Action();
    EXPECT_FALSE(d->isVisible());
    w->_FileExport_Action();
    // It is the same dialog object, only hidden in between, which is why the choice of RdoSelected
    // is still there.
    EXPECT_EQ(WinDiffExport::Existing(), d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->Options().RdoAll);
    EXPECT_TRUE(d->BtnDone->isEnabled());

    // Done with no Difference window open closes the dialog and opens no window.
    ASSERT_EQ(WinDifference::Existing(), nullptr);
    d->BtnDone_Action();
    // Deferred deletions wait for the event loop, which this test never enters, so they are
    // carried out here before the dialog is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WinDiffExport::Existing(), nullptr);
    EXPECT_EQ(WinDifference::Existing(), nullptr);
    EXPECT_TRUE(rec.FileRequests.empty());
    // The next one starts afresh.
    w->_FileExport_Action();
    EXPECT_TRUE(WinDiffExport::Existing()->Options().RdoAll);
    // TearDown looks after the Difference window only, so the test removes this dialog itself.
    delete WinDiffExport::Existing();
}

TEST_F(DifferenceWindowTest, ExportWritesEachRowsOwnSpecimenAndSlot)
{
    const TempFolder temp("diffexport");
    const std::filesystem::path& dir = temp.Path();
    const std::string file = (dir / "out.txt").string();

    CountingDifference* w = NewDifference();
    w->ExportDiff(DiffExportOptions{});  // no tests: nothing asked, nothing written
    EXPECT_TRUE(rec.FileRequests.empty());

    w->AddReference(*Measured("white", 3, 0.9));
    w->AddTest(*Measured("a", 3, 0.5));
    w->AddTest(*Measured("b", 3, 0.7));
    // c is measured with 4 where the reference has 3. It is the one row left out of the export,
    // which is why the file has 2 sets and the message counts 1.
    w->AddTest(*Measured("c", 4, 0.5));
    // Drag b to the top: rows b, a, c.
    SelectRows(w->LstTest, {1});
    QModelIndexList dragged = {w->TestModel()->index(1, 1)};
    // mimeData hands its object over to the caller, and the smart pointer frees it after the drop.
    std::unique_ptr<QMimeData> mime(w->TestModel()->mimeData(dragged));
    // Row 0 with an invalid parent means a drop above the first row.
    w->TestModel()->dropMimeData(mime.get(), Qt::MoveAction, 0, 0, QModelIndex());
    ASSERT_EQ(Ids(*w->TestModel()), (std::vector<std::string>{"b", "a", "c"}));

    rec.FileAnswers.push_back(file);
    w->ExportDiff(DiffExportOptions{});
    ASSERT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_EQ(rec.FileRequests[0].SuggestedName, "Difference_Diff.txt");
    EXPECT_EQ(rec.MessageTexts(),
              std::vector<std::string>{DiffExportLeftOutMessage(1)});

    const std::vector<std::string> lines = Lines(Slurp(file));
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[0], "Vantorel Differences");
    EXPECT_EQ(lines[9], "NUMBER_OF_SETS\t2");
    const std::vector<std::string> names = Fields(lines[11]);
    // There is a single reference, so that of row 0 serves the other row too.
    const std::shared_ptr<Specimen> ref = w->RefOfRow(0);
    // After the drag, row 0 is b, which was added second. Mixing the list order with the order of
    // adding would put one test's numbers beside the other's name, and the name and the values are
    // both compared to catch that.
    for (int row = 0; row < 2; ++row) {
        const std::vector<std::string> fields = Fields(lines[static_cast<std::size_t>(14 + row)]);
        ASSERT_EQ(fields.size(), names.size());
        const std::shared_ptr<Specimen> t = w->TestOfRow(row);
        EXPECT_EQ(fields[0], t->Id1);
        const double dE = ColorModule::DeltaE1976(t->Derived().Lstar, t->Derived().astar, t->Derived().bstar, ref->Derived().Lstar, ref->Derived().astar, ref->Derived().bstar);
        EXPECT_NEAR(std::stod(fields[1]), dE, 1e-9) << t->Id1;
        EXPECT_NEAR(std::stod(fields[3]), t->Derived().Lstar - ref->Derived().Lstar, 1e-9) << t->Id1;
    }
    EXPECT_EQ(lines[16], "END_DATA");

    // A file that cannot be written says so and leaves nothing.
    rec.Messages.clear();
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const std::string blocked = (dir / "missing" / "out.txt").string();
    rec.FileAnswers.push_back(blocked);
    w->ExportDiff(DiffExportOptions{});
    ASSERT_EQ(rec.MessageTexts().size(), 1u);
    // Only the start of the message is compared, so more text may follow it. It is also the sole
    // message: the note about the row left out does not appear when the writing fails.
    EXPECT_EQ(rec.MessageTexts()[0].rfind(kDiffExportWriteError, 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(blocked));
}

} // namespace
