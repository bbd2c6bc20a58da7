/*
 * Covers the reflective window, and the points where the transmissive form differs from it. The
 * tests set the instrument name, illuminant and connection in application, drive the window
 * through its buttons, fields and handlers, and compare the acquisitions recorded in calls. Naming
 * and count edits pass through the fields' change handlers into IdNum, nsamples and the labels, so
 * those are checked together. Closing deletes a window only when posted events are sent, which the
 * tests do before they look for a fresh one.
 */
#include "MeasureWindowFixture.h"

#include "collection/WinCollection.h"
#include "instruments/MYIROModule.h"
#include "ui/FormControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using FormControls::FindControl;

TEST_F(MeasureWindowTest, ReflectiveFormBeforeAndAfterOpening)
{
    // Built directly, so Event_Open has not run and the first checks see the form's initial
    // values. The later call turns Untitled-1 into Untitled-0, the increment from 0 into 1, and
    // Measure 1 of 1 into Measuring 1 of 1.
    auto* w = new RecordingRefl;
    EXPECT_EQ(w->windowTitle(), "Measure Reflective Specimens");
    EXPECT_EQ(w->ContentWidth(), 340);
    EXPECT_EQ(w->ContentHeight(), 635);
    // No naming handler has run yet.
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled-1");
    EXPECT_EQ(w->FldIdNum->text(), "0");
    EXPECT_EQ(w->FldIdInc->text(), "0");
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 1 of 1");
    EXPECT_FALSE(w->BtnMeasure->isEnabled());
    EXPECT_TRUE(w->BtnMeasure->isDefault());
    EXPECT_FALSE(w->CheckBox1->isEnabled());
    EXPECT_TRUE(w->CheckBox1->isChecked());
    EXPECT_EQ(w->PopRouteDiff->currentText(), "Test");
    EXPECT_EQ(w->CmbBacking->currentText(), "white");
    EXPECT_EQ(w->CmbSurface->currentText(), "Matte");
    EXPECT_EQ(w->FldProdDate->placeholderText(), "YYYY-MM-DD");
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(w->Timer1->interval(), 1000);
    // Every visible control lies inside its group box.
    for (const char* name : {"FldIdentifier1", "FldInfoNotes", "CmbSurface", "TxtAcquireDate"}) {
        QWidget* c = FindControl<QWidget>(w->Content(), name);
        // geometry() is given in the parent's coordinates and rect() in the box's own, so the
        // comparison holds for controls that are direct children of the box.
        EXPECT_TRUE(w->GroupBox1->rect().contains(c->geometry())) << name;
    }
    for (const char* name : {"FldAcquireNotes", "CmbBacking", "ChkAudio", "UpDnNMeasure"}) {
        QWidget* c = FindControl<QWidget>(w->Content(), name);
        EXPECT_TRUE(w->GrpMeasurement->rect().contains(c->geometry())) << name;
    }

    w->Event_Open();
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled-0");
    EXPECT_EQ(w->FldIdentifier1->text(), "Untitled-0");
    EXPECT_EQ(w->FldIdInc->text(), "1");
    EXPECT_EQ(w->SeparatorString, "-");
    EXPECT_EQ(w->nsamples, 1);
    EXPECT_EQ(w->cursample, 1);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measuring 1 of 1");
}

TEST_F(MeasureWindowTest, TransmissiveFormHasNoBackingOrSurface)
{
    struct Trans : WinMeasSpecTrans {};
    // A window built with new also becomes the one that Instance() hands out, as checked further
    // down.
    auto* w = new Trans;
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled-1");
    w->Event_Open();
    EXPECT_EQ(w->windowTitle(), "Measure Transmissive Specimens");
    EXPECT_EQ(w->ContentWidth(), 340);
    EXPECT_EQ(w->ContentHeight(), 622);
    // Both pointers stay null in this form, so code shared with the reflective window has to allow
    // for that. The snapshot below gives N/A for the two entries instead of reading a control.
    EXPECT_EQ(w->CmbBacking, nullptr);
    EXPECT_EQ(w->CmbSurface, nullptr);
    for (const char* name : {"CmbBacking", "CmbSurface", "TxtBacking", "StaticText42"})
        EXPECT_EQ(w->Content()->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled-0");
    EXPECT_EQ(w->FldIdentifier1->text(), "Untitled-0");
    EXPECT_EQ(w->FldIdInc->text(), "1");
    // "Note:" follows "Date:" directly; "Audio tone" starts the second measurement row.
    EXPECT_EQ(w->FldInfoNotes->y() - w->TxtAcquireDate->y(), 20);
    EXPECT_EQ(w->ChkAudio->x(), 12);
    const MeasureFields f = w->EntryFieldsSnapshot();
    EXPECT_EQ(f.Backing, "N/A");
    EXPECT_EQ(f.Surface, "N/A");
    // The next request returns the same window.
    EXPECT_EQ(WinMeasSpecTrans::Instance(), w);

    // Tab order: the count, the measurement note, then "Audio tone"; the
    // originator straight to the specimen note.
    w->show();
    // Keyboard focus moves only inside an active window, so the form is shown and activated before
    // Tab is pressed.
    QApplication::setActiveWindow(w);
    // Focuses one control, presses Tab in it and returns whichever control has the focus
    // afterwards.
    auto tabFrom = [&](QWidget* from) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    EXPECT_EQ(tabFrom(w->FldNMeasure), w->FldAcquireNotes);
    EXPECT_EQ(tabFrom(w->FldAcquireNotes), w->ChkAudio);
    EXPECT_EQ(tabFrom(w->FldOriginator), w->FldInfoNotes);
}

TEST_F(MeasureWindowTest, OpeningSetsTheButtonsByInstrument)
{
    struct Case {
        const char* name;
        bool connected;
        bool start, measure, count;
    };
    // The count controls do not follow the connection: they stay enabled with nothing connected
    // and are switched off only in the ColorEye XTH row. PR-655 is the one row where Measure is
    // available without Start.
    const Case cases[] = {
        {"i1Pro", false, false, false, true},     {"ColorEye XTH", true, true, false, false},
        {"MYIRO-1", true, true, false, true},     {"FD-7", true, true, false, true},
        {"PR-655", true, false, true, true},      {"Spectrolino", true, true, false, true},
    };
    for (const Case& c : cases) {
        // Name and connection must be in place before the window opens, because opening sets the
        // buttons from them.
        application->InstrumentName = c.name;
        application->InstrumentConnected = c.connected;
        RecordingRefl* w = OpenRefl();
        EXPECT_EQ(w->BtnStartStop->isEnabled(), c.start) << c.name;
        EXPECT_EQ(w->BtnMeasure->isEnabled(), c.measure) << c.name;
        EXPECT_EQ(w->FldNMeasure->isEnabled(), c.count) << c.name;
        EXPECT_EQ(w->UpDnNMeasure->isEnabled(), c.count) << c.name;
        EXPECT_EQ(w->nsamples, 1) << c.name;
        w->close();
        // Closing leaves the deletion pending. It is carried out here so that the next row opens a
        // new window instead of getting this one back.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(WinMeasSpecRefl::Existing(), nullptr) << c.name;
    }
}

TEST_F(MeasureWindowTest, StartPollsAndStopDiscardsTheSpecimenUnderWay)
{
    application->InstrumentName = "Spectrolino";
    application->InstrumentConnected = true;
    SpectrolinoHoldingNothing();
    RecordingRefl* w = OpenRefl();
    w->FldNMeasure->setText("3");
    Click(w->BtnStartStop);
    EXPECT_EQ(w->BtnStartStop->text(), "Stop");
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_TRUE(w->BtnMeasure->isEnabled());

    // A tick reads; the acquisition's pause and resume leave polling on.
    w->Timer1_Action();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"GetSpecimenSpectrolino"}));
    EXPECT_TRUE(w->Timer1->isActive());

    // Imitates a stop in the middle of a specimen: the second of three readings, a partial sum and
    // locked count controls. Stop returns to the first reading and clears the sum but keeps the
    // chosen count, hence Measuring 1 of 3.
    w->cursample = 2;
    w->sumx[5] = 1.5;
    w->SetCountControlsEnabled(false);
    Click(w->BtnStartStop);
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(w->cursample, 1);
    EXPECT_EQ(w->sumx[5], 0.0);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measuring 1 of 3");
    EXPECT_TRUE(w->FldNMeasure->isEnabled());
    // Measure stays available after Stop in this window. The monitor window switches it off with
    // the same instrument.
    EXPECT_TRUE(w->BtnMeasure->isEnabled());
}

TEST_F(MeasureWindowTest, AMeasurementWhileStoppedLeavesPollingOff)
{
    application->InstrumentName = "i1Pro";
    application->InstrumentIlluminant = "M1";
    application->InstrumentConnected = true;
    RecordingRefl* w = OpenRefl();
    // Start followed by Stop leaves Measure enabled with the timer off, which is the state this
    // test needs.
    w->BtnStartStop_Action();
    w->BtnStartStop_Action();
    ASSERT_EQ(w->BtnStartStop->text(), "Start");
    ASSERT_TRUE(w->BtnMeasure->isEnabled());
    // Drops whatever was recorded so far, so the next comparison sees the Measure press alone.
    w->calls.clear();
    Click(w->BtnMeasure);
    EXPECT_EQ(w->calls, (std::vector<std::string>{"GetSpecimeni1"}));
    // An acquisition pauses polling and resumes it afterwards; the resume must not switch on a
    // timer that the user has stopped.
    EXPECT_FALSE(w->Timer1->isActive());

    // Return in a text field presses Measure; in the note area it starts a new line.
    w->show();
    QTest::keyClick(w->FldIdentifier2, Qt::Key_Return);
    // One call came from the click and one from Return. The total must stay at 2 for the note
    // area, and also once the default button is disabled.
    EXPECT_EQ(w->calls.size(), 2u);
    QTest::keyClick(w->FldInfoNotes, Qt::Key_Return);
    EXPECT_EQ(w->calls.size(), 2u);
    EXPECT_EQ(w->FldInfoNotes->toPlainText(), "\n");
    w->BtnMeasure->setEnabled(false);
    QTest::keyClick(w->FldIdentifier2, Qt::Key_Return);
    EXPECT_EQ(w->calls.size(), 2u);
}

TEST_F(MeasureWindowTest, MeasurePressPicksTheAcquisitionAndMarksTheCollection)
{
    WinCollection* collection = application->NewCollectionWindow();
    collection->show();
    // Cleared first, so that finding it true at the end can be put down to the Measure presses.
    collection->EnableSaveAs = false;
    struct Case {
        const char* name;
        const char* illuminant;
        std::vector<std::string> calls;
    };
    // The choice depends on name and illuminant together: with M3, i1Pro3(SA) uses the plain
    // acquisition while i1Pro3(LA) has one of its own. eXact has an empty list, so its press must
    // run nothing.
    const Case cases[] = {
        {"PR-730", "", {"GetSpecimenPRxxx"}},
        {"i1Pro3(SA)", "M3", {"GetSpecimeni1Pro3"}},
        {"i1Pro3(LA)", "M3", {"GetSpecimeni1Pro3_M3"}},
        {"i1Pro", "M0+M1+M2", {"GetSpecimeni1_M0M1M2"}},
        {"eXact", "A", {}},
    };
    // One window serves all the rows, so name and illuminant have to be read at each press and not
    // kept from opening.
    RecordingRefl* w = OpenRefl();
    for (const Case& c : cases) {
        application->InstrumentName = c.name;
        application->InstrumentIlluminant = c.illuminant;
        w->calls.clear();
        w->BtnMeasure_Action();
        EXPECT_EQ(w->calls, c.calls) << c.name;
    }
    EXPECT_TRUE(collection->EnableSaveAs);
    collection->close();
}

TEST_F(MeasureWindowTest, TicksReadOnlyWhatTheInstrumentHasWaiting)
{
    RecordingRefl* w = OpenRefl();
    application->InstrumentName = "MYIRO-1";
    application->InstrumentIlluminant = "M0+M1+M2";
    // The flag is static and does not belong to this window, so the test sets it explicitly before
    // and after use. While it is false a tick reads nothing; once true, M0+M1+M2 selects the
    // combined acquisition.
    MYIROModule::isMeasureCompleted = false;
    w->Timer1_Action();
    EXPECT_TRUE(w->calls.empty());
    MYIROModule::isMeasureCompleted = true;
    w->Timer1_Action();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"GetSpecimen_M0M1M2"}));
    MYIROModule::isMeasureCompleted = false;

    // The FD-7 acquisition asks the instrument itself, with a new record each tick.
    w->calls.clear();
    application->InstrumentName = "FD-7";
    w->Timer1_Action();
    w->Timer1_Action();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"GetSpecimenFD7", "GetSpecimenFD7"}));
    ASSERT_EQ(w->records.size(), 2u);
    EXPECT_NE(w->records[0], w->records[1]);

    // A tick that reads nothing still marks the current collection.
    WinCollection* collection = application->NewCollectionWindow();
    collection->show();
    collection->EnableSaveAs = false;
    w->calls.clear();
    application->InstrumentName = "SpectroScan";
    w->Timer1_Action();
    EXPECT_TRUE(w->calls.empty());
    EXPECT_TRUE(collection->EnableSaveAs);
    collection->close();
}

TEST_F(MeasureWindowTest, NamingFollowsTheFieldsAndAdvancesAfterAStoredSpecimen)
{
    RecordingRefl* w = OpenRefl();
    w->FldIdNum->setText("7");
    // Index 2 pads the number to three digits and separator index 1 is an underscore, so 7 becomes
    // Untitled_007.
    w->PopNumDigits->setCurrentIndex(2);
    w->CmbSeparator->setCurrentIndex(1);
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled_007");
    // The typed word is replaced by a blank. The monitor window's test uses capitals for the same
    // result, so both spellings have to work.
    w->CmbSeparator->setEditText("space");
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled 007");
    EXPECT_EQ(w->FldIdentifier1->text(), "Untitled 007");

    w->CmbSeparator->setCurrentIndex(0);
    w->PopNumDigits->setCurrentIndex(0);
    w->FldIdNum->setText("10");
    w->FldIdInc->setText("5");
    // Index 0 brings back the hyphen and index 0 of the digits removes the padding. Advancing then
    // adds the increment to the number: 10 + 5 gives 15 and the identifier Untitled-15.
    w->AdvanceNaming();
    EXPECT_EQ(w->FldIdNum->text(), "15");
    EXPECT_EQ(w->IdNum, 15);
    EXPECT_EQ(w->FldIdentifier1->text(), "Untitled-15");

    // A value beyond Int64 is held to its range, not wrapped.
    w->FldIdNum->setText("9223372036854775807");
    // The increment is still 5, so a plain addition would overflow a signed 64-bit integer. The
    // number has to stay at the maximum in both the member and the field.
    w->AdvanceNaming();
    EXPECT_EQ(w->IdNum, INT64_MAX);
    EXPECT_EQ(w->FldIdNum->text(), "9223372036854775807");

    // Auto naming off: the box hides, the value stays, the identifier is selected.
    w->FldIdNum->setText("3");
    w->ChkAutoNaming->click();
    // isHidden() looks at the box's own state, so the check holds whether or not the window is on
    // screen.
    EXPECT_TRUE(w->GrpNaming->isHidden());
    w->FldIdentifier1->setText("Mine");
    // With auto naming off, a new root still updates the example but must not overwrite the
    // identifier typed by the user.
    w->FldIdRoot->setText("Sample");
    EXPECT_EQ(w->TxtExampleId->text(), "Sample-3");
    EXPECT_EQ(w->FldIdentifier1->text(), "Mine");
    // Advancing now leaves the number at 3 and selects the identifier, so the next text typed
    // replaces Mine.
    w->AdvanceNaming();
    EXPECT_EQ(w->FldIdNum->text(), "3");
    EXPECT_EQ(w->FldIdentifier1->selectedText(), "Mine");
    // Switching auto naming back on copies the example into the identifier again, and the typed
    // Mine is lost.
    w->ChkAutoNaming->click();
    EXPECT_FALSE(w->GrpNaming->isHidden());
    EXPECT_EQ(w->FldIdentifier1->text(), "Sample-3");
}

TEST_F(MeasureWindowTest, CountFieldAndArrows)
{
    RecordingRefl* w = OpenRefl();
    // setText runs the change handler at once, without leaving the field. Text that is no number
    // is written back as 1, and the label now begins with Measure instead of the Measuring set by
    // opening.
    w->FldNMeasure->setText("abc");
    EXPECT_EQ(w->FldNMeasure->text(), "1");
    EXPECT_EQ(w->nsamples, 1);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 1 of 1");
    // Typing may exceed what the arrows allow: 150 stays in the label, but the next Up holds the
    // count to 99 instead of making it 151.
    w->FldNMeasure->setText("150");
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 1 of 150");
    emit w->UpDnNMeasure->Up();
    EXPECT_EQ(w->FldNMeasure->text(), "99");
    EXPECT_EQ(w->nsamples, 99);
    // A fraction is cut off, not rounded, so 2.9 becomes 2. The first Down then gives 1, and the
    // second must stop there instead of reaching 0.
    w->FldNMeasure->setText("2.9");
    EXPECT_EQ(w->FldNMeasure->text(), "2");
    emit w->UpDnNMeasure->Down();
    emit w->UpDnNMeasure->Down();
    EXPECT_EQ(w->FldNMeasure->text(), "1");
}

TEST_F(MeasureWindowTest, ProductionDateFieldAndTheSnapshot)
{
    RecordingRefl* w = OpenRefl();
    // A date with hyphens is accepted and padded, so 2024-3-5 becomes 2024-03-05. The slashes in
    // the next one are not accepted, and the field falls back to the grey format hint.
    w->FldProdDate->setText("2024-3-5");
    w->FldProdDate_LostFocus();
    EXPECT_EQ(w->FldProdDate->text(), "2024-03-05");
    w->FldProdDate->setText("2024/03/15");
    w->FldProdDate_LostFocus();
    EXPECT_EQ(w->FldProdDate->text(), "YYYY-MM-DD");
    EXPECT_EQ(w->FldProdDate->palette().color(QPalette::Text), QColor(160, 160, 160));
    // The hint is real text in the field at this point, so entering must remove it and restore
    // black. Otherwise the user would type into the hint, and in grey.
    w->FldProdDate_GotFocus();
    EXPECT_EQ(w->FldProdDate->text(), "");
    EXPECT_EQ(w->FldProdDate->palette().color(QPalette::Text), QColor(Qt::black));

    // Free text that is typed into the combo box must reach the snapshot as it stands. The surface
    // is left alone and keeps its initial Matte, and the count is handed over as text.
    w->CmbBacking->setEditText("felt");
    w->FldNMeasure->setText("3");
    w->FldIdentifier2->setText("two");
    w->FldInfoNotes->setPlainText("note");
    const MeasureFields f = w->EntryFieldsSnapshot();
    EXPECT_EQ(f.Identifier1, "Untitled-0");
    EXPECT_EQ(f.Identifier2, "two");
    EXPECT_EQ(f.Backing, "felt");
    EXPECT_EQ(f.Surface, "Matte");
    EXPECT_EQ(f.InfoNotes, "note");
    EXPECT_EQ(f.NMeasure, "3");
}

TEST_F(MeasureWindowTest, AudioSignalsPlayHalfASecondOnlyWhenAsked)
{
    RecordingRefl* w = OpenRefl();
    // The recorded clock is compared before and after, so silent calls can be shown to take no
    // time as well as to play nothing.
    const int64_t start = rec.Now;
    w->AudioNext(false);
    w->AudioDone(false);
    EXPECT_TRUE(rec.Notes.empty());
    EXPECT_EQ(rec.Now, start);
    w->AudioNext(true);
    w->AudioDone(true);
    EXPECT_EQ(rec.Notes, (std::vector<std::pair<int, int>>{{90, 127}, {90, 0}, {72, 127}, {72, 0}}));
    // Two signals together move the clock by 60, an average of 30 each, which the test's name
    // calls half a second. Each signal appears in the list as a pair, first with 127 and then with
    // 0.
    EXPECT_EQ(rec.Now - start, 60);
}

TEST_F(MeasureWindowTest, ClosingStopsMeasuringAndReopeningStartsAfresh)
{
    application->InstrumentName = "Spectrolino";
    application->InstrumentConnected = true;
    SpectrolinoHoldingNothing();
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    w->BtnStartStop_Action();
    ASSERT_TRUE(w->Timer1->isActive());
    // Number and separator are moved away from their opening values, so that a reopened window
    // which kept them would be noticed.
    w->FldIdNum->setText("12");
    w->CmbSeparator->setCurrentIndex(3);
    QPointer<WinMeasSpecRefl> guard(w);
    w->close();
    // The window can still be read here because its deletion is pending. After the posted events
    // are sent, only the guard may be used.
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
    // Closing goes further than Stop, which leaves Measure enabled in this window.
    EXPECT_FALSE(w->BtnMeasure->isEnabled());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());

    WinMeasSpecRefl* again = WinMeasSpecRefl::Instance();
    // Neither the 12 nor the changed separator may survive; the new window names its first
    // specimen Untitled-0.
    EXPECT_EQ(again->SeparatorString, "-");
    EXPECT_EQ(again->IdNum, 0);
    EXPECT_EQ(again->FldIdentifier1->text(), "Untitled-0");
}

TEST_F(MeasureWindowTest, MovingRemembersThePlace)
{
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    w->move(200, 150);
    // The handler is called by hand, so the test does not wait for a move event. It compares with
    // the position the window reports, not with the requested 200, 150.
    w->Event_Moved();
    EXPECT_EQ(application->WMeasSpecReflLeft, w->x());
    EXPECT_EQ(application->WMeasSpecReflTop, w->y());
}
