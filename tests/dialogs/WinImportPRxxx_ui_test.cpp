/*
 * Drives the import window through connecting, importing, failing and closing, and the type
 * chooser by itself at the end. Clicks run the whole exchange with the simulator before they
 * return, so results are checked on the next line. Time is read from rec.Now, and the bytes in
 * port->Written() show what the instrument was asked. Tests that need a reply to fail put their
 * own OnWrite in front of the simulator.
 */
#include "WinImportPRxxxFixture.h"

namespace {

TEST_F(WinImportPRxxxTest, ConnectionStatesFromOpeningToDisconnecting)
{
    // An answer left from an earlier import, which opening the window has to forget.
    PRxxx::prtype = 3;
    WinImportPRxxx* w = WinImportPRxxx::Instance();
    EXPECT_EQ(WindowName(w), "Import PR-xxx");
    EXPECT_EQ(PRxxx::prtype, 0);
    ASSERT_EQ(w->PopPort->count(), 2);
    EXPECT_EQ(w->PopPort->currentIndex(), -1);
    EXPECT_FALSE(w->BtnConnect->isEnabled());
    EXPECT_EQ(w->TxtConnect->text(), "No PR instrument connected");
    EXPECT_EQ(w->TxtConnect->palette().color(QPalette::WindowText), QColor(224, 0, 0));
    EXPECT_FALSE(w->BtnImport->isEnabled());
    // isVisibleTo asks for the bar's own state, whether or not the window itself is on the screen.
    EXPECT_FALSE(w->PrgImportFile->isVisibleTo(w));

    w->PopPort->setCurrentIndex(1);
    EXPECT_TRUE(w->BtnConnect->isEnabled());
    w->PopPort->setCurrentIndex(0);
    w->BtnConnect->click();
    EXPECT_EQ(w->BtnConnect->text(), "Disconnect");
    EXPECT_EQ(w->TxtConnect->text(), "Connected to 60123456");
    EXPECT_EQ(w->TxtConnect->palette().color(QPalette::WindowText), QColor(0, 160, 0));
    ASSERT_EQ(w->LstDirectory->rowCount(), 2);
    EXPECT_EQ(w->LstDirectory->item(0, 0)->text(), "RUN1");
    EXPECT_EQ(w->LstDirectory->item(0, 1)->text(), "2");
    EXPECT_FALSE(w->BtnImport->isEnabled());
    Select(w, {1});
    EXPECT_TRUE(w->BtnImport->isEnabled());
    Select(w, {});
    EXPECT_FALSE(w->BtnImport->isEnabled());

    // Taken before the click, so that the comparison sees the bytes of the disconnect alone: a
    // single "Q" with no carriage return.
    const std::size_t before = port->Written().size();
    w->BtnConnect->click();
    EXPECT_EQ(port->Written().substr(before), "Q");
    EXPECT_EQ(w->BtnConnect->text(), "Connect");
    // Disconnecting also clears the port choice, so a port must be chosen again before the next
    // connection.
    EXPECT_FALSE(w->BtnConnect->isEnabled());
    EXPECT_EQ(w->PopPort->currentIndex(), -1);
    EXPECT_EQ(w->LstDirectory->rowCount(), 0);
    EXPECT_FALSE(w->BtnImport->isEnabled());
    EXPECT_EQ(w->TxtConnect->text(), "No PR-xxx connected");
    EXPECT_EQ(w->TxtConnect->palette().color(QPalette::WindowText), QColor(224, 0, 0));
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(WinImportPRxxxTest, AFailedOrStalledConnectionEndsWithAMessage)
{
    auto silent = std::make_unique<TestSerialPort>();
    // Put in front of the simulator's port, this one is handed out first; the second click below
    // then gets the simulator.
    rec.SerialPortsToHand.push_front(std::move(silent));
    WinImportPRxxx* w = Connected();
    EXPECT_EQ(w->BtnConnect->text(), "Connect");
    // Unlike after a disconnect, the port stays chosen and the user can try again at once.
    EXPECT_TRUE(w->BtnConnect->isEnabled());
    EXPECT_EQ(w->TxtConnect->text(), "No PR instrument connected");
    ASSERT_EQ(rec.MessageTexts().size(), 1u);
    EXPECT_EQ(rec.MessageTexts()[0], "** Error ** No Photo Research instrument answered on ttyS0.");

    // The instrument enters remote mode, then stops answering the queries.
    port->OnWrite = [this, n = 0](TestSerialPort& p, const std::string& bytes) mutable {
        // The counter lives in the lambda and counts writes: twelve are answered as usual, and the
        // simulator is switched just before it receives the thirteenth.
        if (n++ == 12) // after "PHOTO" and the echo
            sim.Misbehave = "never";
        // This handler stands in for the port's own, so it has to pass the simulator's replies on
        // itself, with their delays.
        for (const auto& c : sim.Receive(bytes))
            p.Reply(c.Bytes, c.Delay);
    };
    const int64_t start = rec.Now;
    w->BtnConnect->click();
    EXPECT_EQ(rec.MessageTexts().back(), "The Photo Research instrument did not answer \"D110\" within 10 s.");
    // Room for one query's limit and 300 for the steps before it: the connection gives up at the
    // first query that stalls.
    EXPECT_LE(rec.Now - start, 300 + PRxxx::kQueryLimit);
    EXPECT_EQ(w->BtnConnect->text(), "Connect");
    EXPECT_EQ(w->TxtConnect->text(), "No PR-xxx connected");
}

TEST_F(WinImportPRxxxTest, EachFileGoesIntoItsOwnWindowRelativeToItsFirstMeasurement)
{
    Press(sim, *port, "stored RUN1 3 MS-75");
    Press(sim, *port, "stored RUN2 3 MS-75");
    AnswerWith(&WinPRxxxType::RdoReflective);
    WinImportPRxxx* w = Connected();
    // The window counter before the import; two files must raise it by exactly two.
    const int64_t windows = application->mWinID;
    Select(w, {0, 1});
    w->BtnImport->click();

    // n measurements give n - 1 specimens; the chooser comes once per file.
    EXPECT_EQ(chooserShown, 2);
    EXPECT_EQ(PRxxx::prtype, 3);
    WinCollection* run1 = Titled("RUN1");
    WinCollection* run2 = Titled("RUN2");
    ASSERT_TRUE(run1 && run2);
    EXPECT_EQ(application->mWinID, windows + 2);
    ASSERT_EQ(run1->RowCount(), 2);
    EXPECT_EQ(run2->RowCount(), 2);
    // The first measurement became the reference and has no row, so row 0 is measurement "2".
    const Specimen& s = *run1->Collection().spec[0];
    EXPECT_EQ(s.Id1, "2");
    EXPECT_EQ(s.Type, 3);
    EXPECT_EQ(s.Geometry, "45c/0");
    EXPECT_EQ(s.Instrument, "PR-655");
    EXPECT_EQ(s.InstrSerNum, "60123456");
    EXPECT_EQ(s.AcquireDate, "2012-03-07 14:02:33");
    EXPECT_EQ(s.NumData, 81);
    // The simulator's readings differ by 1 % from one to the next: S / W.
    EXPECT_NEAR(s.DataOriginal[0], 1.02 / 1.01, 2e-3);
    // An import leaves the measuring windows' reference alone.
    EXPECT_EQ(application->RelSpecimen->Id1, "light box");
    EXPECT_TRUE(application->RelSpecDefined);
    // Back to idle.
    EXPECT_TRUE(w->TxtImportFile->text().isEmpty());
    EXPECT_TRUE(w->TxtImportSpectrum->text().isEmpty());
    EXPECT_FALSE(w->PrgImportFile->isVisibleTo(w));
    EXPECT_FALSE(w->PrgImportSpectrum->isVisibleTo(w));
    EXPECT_TRUE(w->BtnImport->isEnabled());
    // The bar's range is the number of files selected.
    EXPECT_EQ(w->PrgImportFile->maximum(), 2);

    // The same files again: already open, nothing asked of the instrument.
    const std::size_t before = port->Written().size();
    // The selection is still there, so this click asks for the same two files and gives one
    // message for each.
    w->BtnImport->click();
    EXPECT_EQ(rec.MessageTexts(), (std::vector<std::string>{"This file has already been opened.",
                                                            "This file has already been opened."}));
    EXPECT_EQ(port->Written().size(), before);
}

TEST_F(WinImportPRxxxTest, LightAndLensFilesReadDirectlyAndTheCountIsBoundedByTheList)
{
    Press(sim, *port, "stored Lamp.mea 2 CR-70");
    WinImportPRxxx* w = Connected();
    ASSERT_EQ(w->LstDirectory->rowCount(), 3);
    // A count beyond the file's measurement lines asks only for those listed.
    w->LstDirectory->item(2, 1)->setText("50");
    Select(w, {2});
    w->BtnImport->click();
    WinCollection* lamp = Titled("Lamp");
    ASSERT_TRUE(lamp);
    // Both measurements give a row: with this accessory none is used up as a reference.
    EXPECT_EQ(lamp->RowCount(), 2);
    EXPECT_EQ(lamp->Collection().spec[1]->Type, 0);
    // Illuminant A at 380 nm is 0.097951 of its 560 nm value.
    EXPECT_NEAR(lamp->Collection().spec[0]->DataOriginal[0], 0.5 * 0.097951 * 1.01, 1e-4);
    EXPECT_EQ(chooserShown, 0);
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(WinImportPRxxxTest, ChooserClosedWithoutDoneEndsThatFilesImportOnly)
{
    // RUN2 gets an accessory that needs no chooser, while RUN1 is left as the simulator has it and
    // asks for a type.
    Press(sim, *port, "stored RUN2 2 CR-70");
    answer = [](WinPRxxxType& t) { t.close(); };
    WinImportPRxxx* w = Connected();
    Select(w, {0, 1});
    w->BtnImport->click();
    EXPECT_EQ(chooserShown, 1);
    EXPECT_EQ(Titled("RUN1"), nullptr); // no empty window stays
    ASSERT_TRUE(Titled("RUN2"));
    EXPECT_EQ(Titled("RUN2")->RowCount(), 2);
    ASSERT_FALSE(rec.Messages.empty());
    // The count is given even when it is 0, and RUN2 is imported after this message.
    EXPECT_EQ(rec.MessageTexts()[0], "No specimen type was chosen for RUN1.\n0 specimens of RUN1 were imported before it.");
}

TEST_F(WinImportPRxxxTest, AStalledReplyEndsTheImportAndKeepsWhatWasRead)
{
    Press(sim, *port, "stored RUN1 3 CR-70");
    WinImportPRxxx* w = Connected();
    // The second measurement's reply never ends.
    port->OnWrite = [this, r5 = 0, line = std::string()](TestSerialPort& p, const std::string& bytes) mutable {
        // A command arrives in pieces, so it is gathered until the carriage return, which comes as
        // a write of its own.
        line += bytes;
        if (bytes == "\r") {
            // Counts the R5 commands and switches the simulator before it gets the second one's
            // carriage return, so measurement 1 is complete and measurement 2 stalls.
            if (line.rfind("R5,", 0) == 0 && ++r5 == 2)
                sim.Misbehave = "never";
            line.clear();
        }
        for (const auto& c : sim.Receive(bytes))
            p.Reply(c.Bytes, c.Delay);
    };
    Select(w, {0, 1});
    const int64_t start = rec.Now;
    w->BtnImport->click();
    EXPECT_LE(rec.Now - start, 3 * 60 * 60);
    WinCollection* run1 = Titled("RUN1");
    ASSERT_TRUE(run1);
    EXPECT_EQ(run1->RowCount(), 1);
    // The window kept has no file yet: its one specimen is still to be saved by the user.
    EXPECT_TRUE(run1->CollectionFile().isEmpty());
    EXPECT_EQ(Titled("RUN2"), nullptr); // the import ended before it
    ASSERT_EQ(rec.MessageTexts().size(), 1u);
    EXPECT_NE(rec.MessageTexts()[0].find("did not answer \"R5,2,RUN1\""), std::string::npos);
    EXPECT_NE(rec.MessageTexts()[0].find("1 specimen of RUN1 was imported"), std::string::npos);
    // The failure has to leave the window idle, or no further import could be started from it.
    EXPECT_TRUE(w->BtnImport->isEnabled());
    EXPECT_FALSE(w->Busy());
}

TEST_F(WinImportPRxxxTest, NothingStartsWhileAnImportRunsAndClosingWaitsForItsEnd)
{
    WinImportPRxxx* w = Connected();
    // Becomes null when the window is destroyed, which a plain pointer could not show.
    QPointer<WinImportPRxxx> guard(w);
    std::size_t writtenInChooser = 0;
    // The chooser's modal loop is the one place where input reaches the window mid-import.
    answer = [&](WinPRxxxType& t) {
        // Counted here and not before the click, since the import has already written its own
        // commands by now.
        writtenInChooser = port->Written().size();
        // Called directly, so that the refusal is tested in the actions themselves and not just in
        // the state of the buttons.
        w->BtnImport_Action();
        w->BtnConnect_Action();
        w->close();
        EXPECT_EQ(port->Written().size(), writtenInChooser);
        EXPECT_EQ(w->BtnConnect->text(), "Disconnect");
        // Lets the import go on; its specimens must arrive although a close was asked for.
        t.BtnDone_Action();
    };
    Select(w, {0});
    w->BtnImport->click();
    ASSERT_TRUE(Titled("RUN1"));
    EXPECT_EQ(Titled("RUN1")->RowCount(), 2); // emissive monitor: read directly
    // The close asked for during the import came after it: the instrument was released.
    EXPECT_EQ(port->Written().back(), 'Q');
    // The window is deleted later, by a posted event; no event loop runs here, so the event is
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

TEST_F(WinImportPRxxxTest, TheChooserPreselectsFromTheLastAnswerAndKeepsDonesChoice)
{
    PRxxx::prtype = 0;
    WinPRxxxType* t = WinPRxxxType::Instance();
    EXPECT_TRUE(t->RdoEmissiveMonitor->isChecked());
    EXPECT_EQ(WindowName(t), "Choose specimen type");
    EXPECT_FALSE(t->BtnDone->isDefault());
    // Done stores the choice in PRxxx::prtype, where the import finds it: 1 for the monitor, 3 for
    // reflective, 4 for transmissive.
    t->BtnDone_Action();
    EXPECT_EQ(PRxxx::prtype, 1);
    t->RdoTransmissive->setChecked(true);
    t->BtnDone_Action();
    EXPECT_EQ(PRxxx::prtype, 4);
    // The type is read when a chooser is created; changing it must not touch the buttons of one
    // that already exists.
    PRxxx::prtype = 0;
    EXPECT_EQ(WinPRxxxType::Instance(), t); // kept, with its choice
    EXPECT_TRUE(t->RdoTransmissive->isChecked());
    t->close();
    // The closed chooser has to be gone before the loop, or Instance() could hand it out again
    // with its old choice.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto [type, choice] : {std::pair{3, &WinPRxxxType::RdoReflective}, std::pair{4, &WinPRxxxType::RdoTransmissive},
                                std::pair{1, &WinPRxxxType::RdoEmissiveMonitor}}) {
        // Each type Done can store must come back as the same button in a new chooser.
        PRxxx::prtype = type;
        WinPRxxxType* fresh = WinPRxxxType::Instance();
        EXPECT_TRUE((fresh->*choice)->isChecked()) << type;
        fresh->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
