/*
 * Drives the transmissive measuring window through its buttons and its timer handler, and checks
 * which routines run for each instrument name. Most tests connect a name, open a RecordingTrans
 * and compare its calls list, which holds the names of the routines in the order they ran. The two
 * closing tests use the window from WinMeasSpecTrans::Instance instead, because they follow it
 * through its deletion. Serial instruments are played by a TestSerialPort moved into the static
 * pointer of its driver, so the real trigger and close paths write to it.
 */
#include "SpecimenWindowFixture.h"

#include "testing/TestSerialPort.h"
#include "instruments/PRxxx.h"
#include "instruments/Spectrolino.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class WinMeasSpecTransTest : public SpecimenWindowTest {
protected:
    void TearDown() override
    {
        // The ports sit in static pointers and would outlive the fixture, so a port left here
        // would answer in the next test.
        Spectrolino::SerConLino.reset();
        PRxxx::SerConPR.reset();
        SpecimenWindowTest::TearDown();
    }

    // A Spectrolino that answers the measurement trigger with `answer`.
    static TestSerialPort* SpectrolinoAnswering(const std::string& answer)
    {
        auto port = std::make_unique<TestSerialPort>();
        // The reply comes only for exactly these bytes; whatever else is written stays unanswered.
        // The lambda holds its own copy of the answer because it is called long after this
        // function has returned.
        port->OnWrite = [answer](TestSerialPort& p, const std::string& bytes) {
            if (bytes == "; 32\r\n")
                p.Reply(answer);
        };
        port->Open(0, 9600);
        // Taken before the move, which leaves port empty. The static pointer owns the object, so
        // the returned pointer is good only until another call replaces the port or TearDown
        // resets it.
        TestSerialPort* raw = port.get();
        Spectrolino::SerConLino = std::move(port);
        return raw;
    }
};

TEST_F(WinMeasSpecTransTest, StartDrainsAHeldI1ProOrI1Pro3AndStopDropsTheSpecimenUnderWay)
{
    const struct {
        const char* name;
        std::vector<std::string> drain;
    } cases[] = {
        {"i1Pro", {"Flushi1"}}, {"i1Pro3(SA)", {"Flushi1Pro3"}}, {"Spectrolino", {}}, {"SpectroScan T", {}},
    };
    for (const auto& c : cases) {
        Connect(c.name);
        auto* w = Open<RecordingTrans>();
        // Marks both ends of the range, so that the sum of 0 checked after Start shows that both
        // were cleared.
        w->avgdata[0] = w->avgdata[400] = 2;
        Click(w->BtnStartStop);
        EXPECT_EQ(w->calls, c.drain) << c.name;
        EXPECT_EQ(w->BtnStartStop->text(), QStringLiteral("Stop"));
        EXPECT_TRUE(w->Timer1->isActive());
        EXPECT_TRUE(w->BtnMeasure->isEnabled());
        EXPECT_EQ(w->avgdata[0] + w->avgdata[400], 0);

        // Two readings of a three-reading specimen are in when Stop comes.
        w->FldNMeasure->setText(QStringLiteral("3"));
        // cursample is the number of the reading due next, hence 3 after two readings. Stop must
        // put it back to 1 while the typed count stays, which gives "Measuring 1 of 3".
        w->cursample = 3;
        w->sumx[10] = 5;
        // Locks the count controls as they are in the middle of a specimen; otherwise the checks
        // that Stop unlocks them would pass without it doing anything.
        w->SetCountControlsEnabled(false);
        Click(w->BtnStartStop);
        EXPECT_EQ(w->BtnStartStop->text(), QStringLiteral("Start"));
        EXPECT_FALSE(w->Timer1->isActive());
        EXPECT_FALSE(w->BtnMeasure->isEnabled());
        EXPECT_EQ(w->cursample, 1);
        EXPECT_EQ(w->sumx[10], 0);
        EXPECT_TRUE(w->FldNMeasure->isEnabled());
        EXPECT_TRUE(w->UpDnNMeasure->isEnabled());
        EXPECT_EQ(w->TxtMeasureNum->text(), QStringLiteral("Measuring 1 of 3"));
        delete w;
    }
}

TEST_F(WinMeasSpecTransTest, MeasureRunsTheAcquisitionOfTheInstrument)
{
    WinCollection* collection = FrontCollection();
    const struct {
        const char* name;
        std::vector<std::string> calls;
    } cases[] = {
        {"i1Pro", {"i1"}}, {"i1Pro3(LA)", {"i1Pro3"}}, {"PR-655", {"PRxxx"}}, {"Photo Research", {"PRxxx"}},
        {"FD-7", {}},      {"SpectroScan T", {}},
    };
    for (const auto& c : cases) {
        Connect(c.name);
        auto* w = Open<RecordingTrans>();
        w->BtnMeasure_Action();
        EXPECT_EQ(w->calls, c.calls) << c.name;
        delete w;
    }
    // The transmissive window leaves the collection's Save As alone.
    EXPECT_FALSE(collection->EnableSaveAs);
}

TEST_F(WinMeasSpecTransTest, SpectrolinoMeasureReadsOnlyWhenTheTriggerIsAcknowledged)
{
    Connect("Spectrolino");
    auto* w = Open<RecordingTrans>();
    // The two replies differ only in their last digit: with 5 no reading follows and no message is
    // shown, with 0 the reading runs. The trigger must have been written in the refused case too.
    TestSerialPort* port = SpectrolinoAnswering(": 37 5\r\n");
    w->BtnMeasure_Action();
    EXPECT_TRUE(w->calls.empty());
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_NE(port->Written().find("; 32"), std::string::npos);

    // Replaces and destroys the first port, so the pointer kept in port must not be used from here
    // on.
    SpectrolinoAnswering(": 37 0\r\n");
    w->BtnMeasure_Action();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"Spectrolino"}));
}

TEST_F(WinMeasSpecTransTest, TicksPollASpectrolinoButNeverAPhotoResearch)
{
    Connect("Spectrolino");
    auto* w = Open<RecordingTrans>();
    Click(w->BtnStartStop);
    // The handler is called directly, so the test need not wait for the timer interval. Each tick
    // must give one reading.
    w->Timer1_Action();
    w->Timer1_Action();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"Spectrolino", "Spectrolino"}));

    w->calls.clear();
    for (const char* name : {"PR-655", "Photo Research", "FD-7"}) {
        // The name changes under a window that is already started, so the handler has to look it
        // up again at each tick.
        application->InstrumentName = name;
        w->Timer1_Action();
    }
    EXPECT_TRUE(w->calls.empty());
}

TEST_F(WinMeasSpecTransTest, ClosingWhileStartedStopsAndReopensFreshWhereItWasMoved)
{
    Connect("Spectrolino");
    WinMeasSpecTrans* w = WinMeasSpecTrans::Instance();
    w->show();
    w->move(250, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(application->WMeasSpecTransLeft, w->x());
    EXPECT_EQ(application->WMeasSpecTransTop, w->y());
    w->FldNMeasure->setText(QStringLiteral("4"));

    Click(w->BtnStartStop);
    EXPECT_TRUE(w->Timer1->isActive());
    // A QPointer becomes null when its object is destroyed. It serves first to read the stopped
    // timer and later to prove that the timer went away with its window.
    QPointer<QTimer> timer = w->Timer1;
    w->close();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(w->BtnStartStop->text(), QStringLiteral("Start"));
    EXPECT_FALSE(w->BtnMeasure->isEnabled());
    // Closing only schedules the deletion, which is why w could still be read above. This call
    // carries the deletion out without an event loop, and w is dangling afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(timer.isNull());
    EXPECT_EQ(WinMeasSpecTrans::Existing(), nullptr);

    WinMeasSpecTrans* again = WinMeasSpecTrans::Instance();
    EXPECT_EQ(again->BtnStartStop->text(), QStringLiteral("Start"));
    EXPECT_EQ(again->FldNMeasure->text(), QStringLiteral("1"));
    EXPECT_EQ(again->nsamples, 1);
}

TEST_F(WinMeasSpecTransTest, ClosingEndsThePhotoResearchRemoteMode)
{
    Connect("PR-655");
    auto port = std::make_unique<TestSerialPort>();
    port->Open(0, 9600);
    // Taken before the port is moved away, as the log is read after the window has closed.
    auto log = port->Log;
    PRxxx::SerConPR = std::move(port);
    WinMeasSpecTrans* w = WinMeasSpecTrans::Instance();
    w->close();
    ASSERT_FALSE(log->empty());
    EXPECT_EQ(log->back(), "close");
    bool quit = false;
    // rfind with position 0 is a test for a prefix, so whatever follows the Q in the written text
    // does not matter.
    for (const std::string& entry : *log)
        quit = quit || entry.rfind("write Q", 0) == 0;
    EXPECT_TRUE(quit);
}

} // namespace
