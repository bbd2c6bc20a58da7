/*
 * Drives the reflective and transmissive chart windows from loading a chart to stopping, failing
 * or closing, with no instrument attached. The recording windows note which acquisition a timer
 * tick or a press of Measure leads to, and can run a test's own code at that point. The choice of
 * acquisition depends on the application's instrument fields, so tests of it set those fields
 * first. Library functions, the serial port, messages, notes and the clock are replaced by
 * recorders whose contents the tests compare. Static instrument state is cleared and the decimal
 * separator restored after each test.
 */
#include "ChartWindowRecorders.h"
#include "charts/WinMeasChartRefl.h"
#include "charts/WinMeasChartTrans.h"
#include "collection/WinCollection.h"
#include "common/NumberFormat.h"
#include "testing/TestSerialPort.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/Instrument.h"
#include "instruments/MYIROModule.h"
#include "specimen/Specimen.h"
#include "support/AppWindowTest.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// Counts the starts and produces no data, which is enough to tell a press that triggers the
// instrument from one that collects a reading.
class MeasuredInstrument : public Instrument {
public:
    int Measures = 0;
    void Measure() override { ++Measures; }
};

// Every instrument reports a reading waiting.
int64_t ButtonPressed(void*) { return 1000; }
uint8_t DataReady() { return 1; }
// Answers GetSpectralSetCount for the eXact, whose M0+M2+M3 condition covers three sets.
int64_t ThreeSets() { return 3; }

// ID, finish, then left, top, width and height in chart units. The two patches touch: A1 runs from
// 10 to 40 across and A2 begins at 40.
const char* kRows = "\"A1\"\t\"matte\"\t10\t20\t30\t40\n\"A2\"\t\"gloss\"\t40\t20\t30\t40\n";

// The sets argument takes the place of the NUMBER_OF_SETS line while the rows stay the same, so a
// test can vary the declared count alone. The result is checked with EXPECT because the function
// returns a value.
ChartFile::ChartData ReflectiveChart(const std::string& sets = "NUMBER_OF_SETS\t2\n")
{
    const std::string text = "Vantorel 5 Chart\nCHART_TYPE\t\"Reflective\"\nCHART_NAME\t\"Card\"\n"
                              "CHART_WIDTH\t300\nCHART_HEIGHT\t200\nMANUFACTURER\t\"Maker\"\n" +
                              sets + "BEGIN_DATA\n" + kRows + "END_DATA\n";
    ChartFile::ChartData chart;
    EXPECT_EQ(ChartFile::Read(text, ChartFile::ChartType::Reflective, chart), ChartFile::ReadStatus::Ok);
    return chart;
}

// Rows here have no finish column, unlike the reflective ones. The type is written in lower case
// and is still expected to match.
ChartFile::ChartData TransmissiveChart()
{
    const std::string text = "Vantorel 5 Chart\nCHART_TYPE\t\"transmissive\"\nCHART_WIDTH\t300\nCHART_HEIGHT\t200\n"
                             "NUMBER_OF_SETS\t2\nBEGIN_DATA\n\"T1\"\t10\t20\t30\t40\n\"T2\"\t40\t20\t30\t40\nEND_DATA\n";
    ChartFile::ChartData chart;
    EXPECT_EQ(ChartFile::Read(text, ChartFile::ChartType::Transmissive, chart), ChartFile::ReadStatus::Ok);
    return chart;
}

class ChartWindowTest : public AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        // The separator is global, so it is saved here and put back in TearDown. The charts and
        // typed numbers in these tests are written with a point.
        savedSeparator = DecimalSeparator();
        SetDecimalSeparator('.');
        // The fakes are looked up by library and function name, so both strings have to match what
        // the instrument code asks for. Each function goes in as a bare address, and its signature
        // must therefore fit the call made through it.
        rec.AddLibrary("libi1Pro.so", {{"I1_GetButtonStatusD", reinterpret_cast<void*>(&ButtonPressed)}});
        rec.AddLibrary("libi1Pro3.so", {{"I1PRO3_GetButtonStatusD", reinterpret_cast<void*>(&ButtonPressed)}});
        rec.AddLibrary("libeXact.so", {{"IsDataReady", reinterpret_cast<void*>(&DataReady)},
                                       {"GetSpectralSetCount", reinterpret_cast<void*>(&ThreeSets)}});
        // Lets a MYIRO-1 tick find a finished measurement without one having been started.
        MYIROModule::isMeasureCompleted = true;
    }
    void TearDown() override
    {
        // Deleting through the QPointer is harmless when a test has already removed the window,
        // since the pointer is then null. The windows go before the static port and flags they
        // work with.
        delete refl.data();
        delete trans.data();
        ColorEyeXTH::SerConXTH.reset();
        ColorEyeXTH::xthtriggered = false;
        ColorEyeXTH::xthbuf.clear();
        MYIROModule::isMeasureCompleted = false;
        SetDecimalSeparator(savedSeparator);
        AppWindowTest::TearDown();
    }
    // Builds the window on first use and returns the same one afterwards. Once a test has deleted
    // it, the QPointer is null and the next call builds a new one.
    RecordingChartRefl* Refl()
    {
        if (!refl)
            refl = new RecordingChartRefl;
        return refl.data();
    }
    RecordingChartTrans* Trans()
    {
        if (!trans)
            trans = new RecordingChartTrans;
        return trans.data();
    }
    // Sets all five fields on each call, so an argument left out also replaces what the case
    // before had stored. Inside the fixture this name hides the Instrument class.
    void Instrument(const std::string& name, const std::string& illuminant = "", const std::string& filter = "",
                    const std::string& geometry = "", const std::string& aperture = "")
    {
        application->InstrumentName = name;
        application->InstrumentIlluminant = illuminant;
        application->InstrumentFilter = filter;
        application->InstrumentGeometry = geometry;
        application->InstrumentAperture = aperture;
    }
    // The static SerConXTH owns the port; the raw pointer returned is for looking at it. It is
    // valid until the port is reset or XthPort is called again, which replaces the port.
    TestSerialPort* XthPort()
    {
        auto port = std::make_unique<TestSerialPort>();
        TestSerialPort* raw = port.get();
        raw->Open(0, 9600);
        ColorEyeXTH::SerConXTH = std::move(port);
        return raw;
    }
    // Delivers the focus event directly, so the handling can be tested without a window that
    // really has the keyboard. sendEvent returns after delivery and does not delete the event, so
    // one on the stack is right.
    static void Focus(QWidget* w, QEvent::Type type)
    {
        QFocusEvent e(type);
        QApplication::sendEvent(w, &e);
    }

    QPointer<RecordingChartRefl> refl;
    QPointer<RecordingChartTrans> trans;
    char savedSeparator = '.';
};

struct WindowState {
    const char* Caption;
    // In the order ExpectState compares them: Start button, Measure button, polling timer, count
    // field. Count also stands for the arrows beside the field, which must be enabled and disabled
    // with it.
    bool Start, Measure, Timer, Count;
};

void ExpectState(WinMeasChart* w, const WindowState& s)
{
    EXPECT_EQ(w->BtnStartStop->text().toStdString(), s.Caption);
    EXPECT_EQ(w->BtnStartStop->isEnabled(), s.Start);
    EXPECT_EQ(w->BtnMeasure->isEnabled(), s.Measure);
    EXPECT_EQ(w->Timer1->isActive(), s.Timer);
    EXPECT_EQ(w->FldNMeasure->isEnabled(), s.Count);
    EXPECT_EQ(w->UpDnNMeasure->isEnabled(), s.Count);
}

} // namespace

TEST_F(ChartWindowTest, FormsOfTheTwoWindows)
{
    EXPECT_EQ(Refl()->windowTitle(), "Measure Reflective Chart Patches Individually");
    EXPECT_EQ(Refl()->ContentWidth(), 845);
    EXPECT_EQ(Refl()->ContentHeight(), 560);
    EXPECT_EQ(Refl()->CanChart->size(), QSize(480, 480));
    // Only the reflective window has a backing to choose; in the transmissive one the pointer
    // stays null, so shared code has to test it before use.
    ASSERT_NE(Refl()->CmbBacking, nullptr);
    EXPECT_EQ(Refl()->CmbBacking->currentText(), "White");
    EXPECT_EQ(Trans()->windowTitle(), "Measure Transmissive Chart");
    EXPECT_EQ(Trans()->ContentWidth(), 785);
    EXPECT_EQ(Trans()->ContentHeight(), 520);
    EXPECT_EQ(Trans()->CanChart->size(), QSize(420, 420));
    EXPECT_EQ(Trans()->CmbBacking, nullptr);
    for (WinMeasChart* w : {static_cast<WinMeasChart*>(Refl()), static_cast<WinMeasChart*>(Trans())}) {
        EXPECT_EQ(w->TxtMeasureNum->text(), "Measuring 1 of 1");
        EXPECT_EQ(w->nsamples, 1);
        EXPECT_EQ(w->Timer1->interval(), 1000);
        EXPECT_TRUE(w->CheckBox1->isChecked());
        EXPECT_FALSE(w->CheckBox1->isEnabled());
        EXPECT_EQ(w->CanChart->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(ChartWindowTest, StatesFromOpeningToStop)
{
    Instrument("i1Pro");
    for (WinMeasChart* w : {static_cast<WinMeasChart*>(Refl()), static_cast<WinMeasChart*>(Trans())}) {
        const bool reflective = w == Refl();
        SCOPED_TRACE(reflective ? "reflective" : "transmissive");
        ExpectState(w, {"Start", false, false, false, true});
        w->ChartLoaded(reflective ? ReflectiveChart() : TransmissiveChart());
        // Loading enables Measure in the transmissive window at once, while the reflective one
        // waits for Start.
        ExpectState(w, {"Start", true, !reflective, false, true});
        EXPECT_EQ(w->TxtInstructions->text(), reflective ? "Measure patch: A1" : "Measure patch: T1");
        w->BtnStartStop->click();
        ExpectState(w, {"Stop", true, true, true, true});
        w->BtnStartStop->click();
        // After Stop, Measure is off in both windows. The transmissive one does not return to the
        // state it had after loading.
        ExpectState(w, {"Start", true, false, false, true});
    }
    // One flush per window over the whole sequence of load, start and stop, and no acquisition,
    // because no tick is run and Measure is not pressed.
    EXPECT_EQ(Refl()->R.Calls, std::vector<std::string>{"Flushi1"});
    EXPECT_EQ(Trans()->R.Calls, std::vector<std::string>{"Flushi1"});
    EXPECT_EQ(Refl()->TxtChartName->text(), "Card");
    EXPECT_EQ(Refl()->FldManufacturer->text(), "Maker");
}

TEST_F(ChartWindowTest, AChartWithoutPatchesLeavesStartDisabledAndStopsTheRun)
{
    Instrument("i1Pro");
    RecordingChartRefl* w = Refl();
    w->ChartLoaded(ReflectiveChart());
    w->BtnStartStop->click();
    // Loaded while the run is going. The reader still reports Ok for this text, so it is the
    // window that has to notice that there are no patches, stop the timer and disable Start.
    w->ChartLoaded(ReflectiveChart(""));
    EXPECT_EQ(rec.MessageTexts().back(), "** Error ** The chart file holds no patches to measure.");
    ExpectState(w, {"Start", false, false, false, true});
    EXPECT_EQ(w->npatches, 0);
    EXPECT_EQ(w->TxtInstructions->text(), "");
}

TEST_F(ChartWindowTest, ReflectiveTickDispatch)
{
    struct Case {
        const char* Instrument;
        const char* Illuminant;
        const char* Filter;
        const char* Call; // "" for none
    };
    // Names and conditions match in either case, as "I1PRO3(SA)" and "m0+m1+m2" show. M3 has its
    // own acquisition on the LA model, while the SA model falls back to the plain one. For the
    // eXact the filter picks set 0, 1 or 2 under illuminant A; under D50 the UV-Cut filter changes
    // nothing and set 0 is used.
    const Case cases[] = {
        {"i1Pro", "", "", "GetSpecimeni1"},
        {"i1Pro", "M0+M1+M2", "", "GetSpecimeni1_M0M1M2"},
        {"i1Pro3(LA)", "", "", "GetSpecimeni1Pro3"},
        {"i1Pro3(LA)", "M3", "", "GetSpecimeni1Pro3_M3"},
        {"i1Pro3(LA)", "M0+M1+M2", "", "GetSpecimeni1Pro3_M0M1M2"},
        {"i1Pro3(SA)", "M3", "", "GetSpecimeni1Pro3"},
        {"I1PRO3(SA)", "m0+m1+m2", "", "GetSpecimeni1Pro3_M0M1M2"},
        {"eXact", "A", "None", "GetSpecimen_eXact 0"},
        {"eXact", "A", "UV-Cut", "GetSpecimen_eXact 1"},
        {"eXact", "A", "Polarizer", "GetSpecimen_eXact 2"},
        {"eXact", "A", "D65", ""},
        {"eXact", "D50", "UV-Cut", "GetSpecimen_eXact 0"},
        {"eXact", "M0+M2+M3", "", "GetSpecimen_eXact_M0M2M3"},
        {"eXact", "M1", "", ""},
        {"FD-7", "", "", "GetSpecimenFD7"},
        {"Spectrolino", "", "", "GetSpecimenSpectrolino"},
        {"SpectroScan", "", "", ""},
        {"SpectroScan T", "", "", ""},
        {"PR-655", "", "", ""},
        {"MYIRO-1", "", "", "GetSpecimen"},
        {"MYIRO-1", "M0+M1+M2", "", "GetSpecimen_M0M1M2"},
    };
    RecordingChartRefl* w = Refl();
    // One window serves the whole table, so the instrument fields have to be read afresh on each
    // tick and not kept from the time the window opened.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Instrument) + " " + c.Illuminant + " " + c.Filter);
        Instrument(c.Instrument, c.Illuminant, c.Filter);
        w->R.Calls.clear();
        w->Timer1_Action();
        EXPECT_EQ(w->R.Calls, *c.Call ? std::vector<std::string>{c.Call} : std::vector<std::string>{});
    }
    // Combinations without an acquisition are passed over in silence; a message on each tick would
    // repeat every second.
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(ChartWindowTest, ReflectiveMeasureDispatch)
{
    struct Case {
        const char* Instrument;
        const char* Illuminant;
        const char* Call;
    };
    // Read this beside the tick table: the FD-7 and the eXact are collected by ticks and ignore
    // the button, while the PR instruments answer to the button and not to ticks.
    const Case table[] = {
        {"i1Pro", "", "GetSpecimeni1"},
        {"i1Pro", "M0+M1+M2", "GetSpecimeni1_M0M1M2"},
        {"i1Pro3(LA)", "M3", "GetSpecimeni1Pro3_M3"},
        {"i1Pro3(SA)", "M3", "GetSpecimeni1Pro3"},
        {"i1Pro3(SA)", "M0+M1+M2", "GetSpecimeni1Pro3_M0M1M2"},
        {"PR-655", "", "GetSpecimenPRxxx"},
        {"pr-730", "", "GetSpecimenPRxxx"},
        {"FD-7", "", ""},
        {"eXact", "D50", ""},
        {"SpectroScan", "", ""},
    };
    RecordingChartRefl* w = Refl();
    for (const Case& c : table) {
        SCOPED_TRACE(std::string(c.Instrument) + " " + c.Illuminant);
        Instrument(c.Instrument, c.Illuminant);
        w->R.Calls.clear();
        w->BtnMeasure_Action();
        EXPECT_EQ(w->R.Calls, *c.Call ? std::vector<std::string>{c.Call} : std::vector<std::string>{});
    }

    // An instrument driven through its object measures now; a tick collects it.
    auto myiro = std::make_shared<MeasuredInstrument>();
    application->currentInstrument = myiro;
    Instrument("MYIRO-1");
    w->R.Calls.clear();
    w->BtnMeasure_Action();
    // The press starts a measurement and records no acquisition; taking the reading as well would
    // collect data before the instrument had finished.
    EXPECT_EQ(myiro->Measures, 1);
    EXPECT_TRUE(w->R.Calls.empty());
    application->currentInstrument.reset();
}

TEST_F(ChartWindowTest, TransmissiveTickAndMeasureDispatch)
{
    struct Case {
        const char* Instrument;
        const char* Tick;
        const char* Measure;
    };
    const Case cases[] = {
        {"i1Pro", "GetSpecimeni1", "GetSpecimeni1"},
        {"i1Pro3(LA)", "GetSpecimeni1Pro3", "GetSpecimeni1Pro3"},
        {"i1Pro3(SA)", "GetSpecimeni1Pro3", "GetSpecimeni1Pro3"},
        {"PR-655", "", "GetSpecimenPRxxx"},
        {"Spectrolino", "GetSpecimenSpectrolino", ""}, // Measure: no trigger acknowledged without a port
        {"ColorEye XTH", "", ""},
        {"eXact", "", ""},
    };
    RecordingChartTrans* w = Trans();
    WinCollection* collection = application->NewCollectionWindow();
    collection->show();
    // Makes this the active collection by hand, so the test does not depend on the window system
    // activating it.
    windowRegistry().notifyActivated(collection);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Instrument);
        // The condition is not consulted here.
        Instrument(c.Instrument, "M0+M1+M2");
        w->R.Calls.clear();
        // Set to false before each tick so that the check below proves the tick turned it on, also
        // for instruments where the tick calls no acquisition.
        collection->EnableSaveAs = false;
        w->Timer1_Action();
        EXPECT_EQ(w->R.Calls, *c.Tick ? std::vector<std::string>{c.Tick} : std::vector<std::string>{});
        EXPECT_TRUE(collection->EnableSaveAs);
        w->R.Calls.clear();
        w->BtnMeasure_Action();
        EXPECT_EQ(w->R.Calls, *c.Measure ? std::vector<std::string>{c.Measure} : std::vector<std::string>{});
    }
    collection->close();
}

TEST_F(ChartWindowTest, ColorEyeArmedAtStartAndResetAtStop)
{
    struct Case {
        const char* Geometry;
        const char* Aperture;
        const char* Armed;
    };
    // Geometry and aperture together choose the trigger, ending in a carriage return. A pair
    // without one, such as Sphere-SCI with 8 mm, sends nothing at Start, yet the run still begins
    // and Stop still sends the reset.
    const Case cases[] = {
        {"Sphere-SCI", "5 mm", "T 2\r"},   {"Sphere-SCI", "10 mm", "T 4\r"}, {"Sphere-SCE", "5 mm", "T 1\r"},
        {"Sphere-SCE", "10 mm", "T 8\r"}, {"Sphere-SCI", "8 mm", ""},
    };
    for (WinMeasChart* w : {static_cast<WinMeasChart*>(Refl()), static_cast<WinMeasChart*>(Trans())}) {
        w->ChartLoaded(w == Refl() ? ReflectiveChart() : TransmissiveChart());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Geometry) + " " + c.Aperture);
            Instrument("ColorEye XTH", "", "", c.Geometry, c.Aperture);
            // A new port for each case, since Written() gathers everything sent: after Stop it
            // holds the trigger followed by "R\r".
            TestSerialPort* port = XthPort();
            w->BtnStartStop->click();
            EXPECT_EQ(port->Written(), c.Armed);
            EXPECT_TRUE(w->Timer1->isActive());
            w->BtnStartStop->click();
            EXPECT_EQ(port->Written(), std::string(c.Armed) + "R\r");
        }
    }
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(ChartWindowTest, TheCombinedGeometryIsRefusedAndNothingIsArmed)
{
    Instrument("ColorEye XTH", "", "", "Sphere-SCI+SCE", "10 mm");
    TestSerialPort* port = XthPort();
    RecordingChartRefl* w = Refl();
    w->ChartLoaded(ReflectiveChart());
    w->BtnStartStop->click();
    EXPECT_EQ(rec.MessageTexts(),
              std::vector<std::string>{"** Error ** Charts are measured in one geometry; choose Sphere-SCI or "
                                       "Sphere-SCE in the Instrument Connection window."});
    EXPECT_EQ(port->Written(), "");
    // The refusal comes before the run begins: the timer stays off, and Start remains enabled so
    // that the user can try again after choosing another geometry.
    ExpectState(w, {"Start", true, false, false, true});
}

TEST_F(ChartWindowTest, ColorEyeReplyTakenOnTheTickThatSeesItsEnd)
{
    Instrument("ColorEye XTH", "", "", "Sphere-SCE", "10 mm");
    TestSerialPort* port = XthPort();
    RecordingChartRefl* w = Refl();
    w->ChartLoaded(ReflectiveChart());
    w->BtnStartStop->click();
    ASSERT_TRUE(ColorEyeXTH::xthtriggered);
    // Six lines of six values and one of four make 40 values.
    std::string set;
    for (int k = 0; k < 7; ++k)
        set += k < 6 ? "50,50,50,50,50,50\r\n" : "50,50,50,50\r\n";
    const std::string reply = "00,8\r\n" + set + ">";
    // The first 40 characters are the six of the header line and 34 of the data. The closing ">"
    // is not among them, so the tick has to keep what it has and call nothing.
    port->Reply(reply.substr(0, 40));
    w->Timer1_Action();
    EXPECT_TRUE(w->R.Calls.empty());
    port->Reply(reply.substr(40));
    w->Timer1_Action();
    EXPECT_EQ(w->R.Calls, std::vector<std::string>{"GetSpecimenXTH 1"});
    // Both pieces must arrive joined and in order; a tick that dropped the first would leave the
    // reply without its header.
    EXPECT_EQ(w->R.XthBuf, reply);
    // The reply carries percentages and the table holds fractions, so 50 is stored as 0.5.
    EXPECT_DOUBLE_EQ(ColorEyeXTH::xthdatasce[10], 0.5);
    // Armed again on the next tick.
    w->Timer1_Action();
    // The tick that took the reply did not trigger again; the second "T 8\r" belongs to the tick
    // after it.
    EXPECT_EQ(port->Written(), "T 8\rT 8\r");
}

TEST_F(ChartWindowTest, AnErrorEscapingAnAcquisitionIsShownOnceAndEndsTheRun)
{
    for (bool fromTheAcquisition : {false, true}) {
        SCOPED_TRACE(fromTheAcquisition ? "acquisition" : "instrument query");
        RecordingChartRefl* w = Refl();
        Instrument("ColorEye XTH", "", "", "Sphere-SCI", "5 mm");
        XthPort();
        if (fromTheAcquisition) {
            Instrument("i1Pro");
            // Throws from the point where the acquisition would run. The other round gets its
            // error earlier, when the tick asks the instrument for its reading.
            w->R.During = [] { throw FunctionNotFoundError("I1_TriggerMeasurement", "libi1Pro.so", false); };
        }
        w->ChartLoaded(ReflectiveChart());
        w->BtnStartStop->click();
        ASSERT_TRUE(w->Timer1->isActive());
        // The connection is lost while the run goes.
        ColorEyeXTH::SerConXTH.reset();
        // Cleared so that the count below covers this one tick.
        rec.Messages.clear();
        w->Timer1_Action();
        ASSERT_EQ(rec.Messages.size(), 1u);
        EXPECT_EQ(rec.Messages[0].Text, fromTheAcquisition
                                            ? FunctionNotFoundError("I1_TriggerMeasurement", "libi1Pro.so", false).what()
                                            : std::string("The ColorEye XTH is not connected."));
        ExpectState(w, {"Start", true, false, false, true});
        // The next round gets a new window from Refl(), without the throwing hook of this one.
        delete w;
    }
}

TEST_F(ChartWindowTest, AnInstrumentThatCannotBeArmedDoesNotStart)
{
    Instrument("ColorEye XTH", "", "", "Sphere-SCI", "10 mm");
    RecordingChartTrans* w = Trans();
    w->ChartLoaded(TransmissiveChart());
    w->BtnStartStop->click();
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"The ColorEye XTH is not connected."});
    // A start that fails changes nothing: Measure stays enabled, as it was after loading, whereas
    // a run that was started and stopped would leave it disabled.
    ExpectState(w, {"Start", true, true, false, true});
}

TEST_F(ChartWindowTest, MeasureWhileStoppedLeavesTheTimerOff)
{
    Instrument("i1Pro");
    RecordingChartTrans* w = Trans();
    // Pauses and resumes polling around the reading, as an acquisition does. Resuming must bring
    // back the earlier state and not simply start the timer, or a single press while stopped would
    // set off a run.
    w->R.During = [w] {
        w->PausePolling();
        w->ResumePolling();
    };
    w->ChartLoaded(TransmissiveChart());
    ASSERT_TRUE(w->BtnMeasure->isEnabled());
    w->BtnMeasure->click();
    EXPECT_EQ(w->R.Calls, std::vector<std::string>{"GetSpecimeni1"});
    EXPECT_FALSE(w->Timer1->isActive());
    w->BtnStartStop->click();
    w->BtnMeasure->click();
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(ChartWindowTest, StopAfterTwoOfThreeReadingsMeasuresThePatchAgainFromItsFirst)
{
    Instrument("i1Pro");
    RecordingChartTrans* w = Trans();
    std::vector<std::shared_ptr<Specimen>> done;
    // One reading as an acquisition takes it.
    w->R.During = [w, &done] {
        // StartReading gives the record of the current patch, and CountReading turns true on the
        // last of the readings asked for. Until then ReadingDone closes the single reading; after
        // it PatchDone closes the patch. Calling both for one reading would count it twice over.
        Specimen& record = w->StartReading();
        ++record.NMeasurements; // readings gathered in this record
        if (!w->CountReading()) {
            w->ReadingDone();
            return;
        }
        record.Id1 = w->curpatchname;
        // The record is kept before PatchDone, because that call moves the window on to the next
        // patch.
        done.push_back(w->PatchRecord);
        w->PatchDone(Color(1, 2, 3));
    };
    w->ChartLoaded(TransmissiveChart());
    w->FldNMeasure->setText(QStringLiteral("3"));
    w->BtnStartStop->click();
    w->BtnMeasure->click();
    w->BtnMeasure->click();
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 3 of 3");
    EXPECT_FALSE(w->FldNMeasure->isEnabled());
    // A signal is a note switched on and off again, so two readings give four entries.
    EXPECT_EQ(rec.Notes.size(), 4u); // two "next" signals
    w->BtnStartStop->click();
    // Stop gives up the two readings taken but keeps the patch, so the count returns to 1 and the
    // pointer stays on T1.
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measuring 1 of 3");
    EXPECT_EQ(w->pindex, 0);
    EXPECT_EQ(w->TxtInstructions->text(), "Measure patch: T1");
    EXPECT_TRUE(done.empty());

    w->BtnStartStop->click();
    for (int i = 0; i < 3; ++i)
        w->BtnMeasure->click();
    ASSERT_EQ(done.size(), 1u);
    // A record that survived Stop would show 5 here, two readings from before and three from
    // after.
    EXPECT_EQ(done[0]->NMeasurements, 3); // the readings after Stop only
    EXPECT_EQ(done[0]->Id1, "T1");
    EXPECT_EQ(w->prgb[0], Color(1, 2, 3));
    EXPECT_EQ(w->pindex, 1);
    EXPECT_EQ(w->TxtInstructions->text(), "Measure patch: T2");
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 1 of 3");
    EXPECT_TRUE(w->FldNMeasure->isEnabled());
    // The patch ends with the note of the "done" signal, 72, switched off.
    EXPECT_EQ(rec.Notes.back(), std::make_pair(72, 0));
}

TEST_F(ChartWindowTest, CountFieldAndArrows)
{
    RecordingChartRefl* w = Refl();
    // A typed count is cut down to a whole number, so 2.9 gives 2, and anything below 1 or
    // unreadable gives 1. There is no upper limit on typing, as 150 is kept.
    const std::pair<const char*, const char*> typed[] = {
        {"abc", "1"}, {"0", "1"}, {"-4", "1"}, {"", "1"}, {"2.9", "2"}, {"150", "150"}};
    for (const auto& [text, shown] : typed) {
        w->FldNMeasure->setText(QString::fromUtf8(text));
        EXPECT_EQ(w->FldNMeasure->text(), shown) << text;
        EXPECT_EQ(w->nsamples, QString(shown).toLongLong());
        EXPECT_EQ(w->TxtMeasureNum->text(), QString("Measure 1 of ") + shown);
    }
    w->UpDnNMeasure_Up();
    // The arrows do have a limit: Up from 150 lands on 99, and Down then gives 98.
    EXPECT_EQ(w->FldNMeasure->text(), "99");
    w->UpDnNMeasure_Down();
    EXPECT_EQ(w->nsamples, 98);
}

TEST_F(ChartWindowTest, ProductionDateFocusHandling)
{
    RecordingChartTrans* w = Trans();
    QLineEdit* f = w->FldProdDate;
    f->setText(QStringLiteral("2020-5-3"));
    Focus(f, QEvent::FocusOut);
    // A date with dashes is accepted and filled out to two digits for month and day.
    EXPECT_EQ(f->text(), "2020-05-03");
    EXPECT_EQ(f->palette().color(QPalette::Text), QColor(Qt::black));
    f->setText(QStringLiteral("2020/05/03"));
    Focus(f, QEvent::FocusOut);
    // Slashes are not accepted. The text gives way to a grey hint, and the colour tells the hint
    // from a real date.
    EXPECT_EQ(f->text(), "YYYY-MM-DD");
    EXPECT_EQ(f->palette().color(QPalette::Text), QColor(160, 160, 160));
    Focus(f, QEvent::FocusIn);
    // Entering the field removes the hint so that typing starts from nothing; leaving it without
    // typing brings the hint back.
    EXPECT_EQ(f->text(), "");
    EXPECT_EQ(f->palette().color(QPalette::Text), QColor(Qt::black));
    Focus(f, QEvent::FocusOut);
    EXPECT_EQ(f->text(), "YYYY-MM-DD");
}

TEST_F(ChartWindowTest, AudioSignalsPlayOnlyWhenAsked)
{
    RecordingChartRefl* w = Refl();
    w->AudioNext(false);
    w->AudioDone(false);
    EXPECT_TRUE(rec.Notes.empty());
    // A signal that is not asked for must not take time either, so the clock is checked as well as
    // the notes.
    EXPECT_EQ(rec.Now, 0);
    w->AudioNext(true);
    w->AudioDone(true);
    EXPECT_EQ(rec.Notes, (std::vector<std::pair<int, int>>{{90, 127}, {90, 0}, {72, 127}, {72, 0}}));
    // Both signals together last 60 ticks of the simulated clock, one second.
    EXPECT_EQ(rec.Now, 60);
}

TEST_F(ChartWindowTest, MapFramesTheCurrentPatchAndAClickPicksAnother)
{
    RecordingChartRefl* w = Refl();
    w->ChartLoaded(ReflectiveChart());
    const QImage before = w->CanChart->grab().toImage();
    // Patch A1 is at 16, 32 with 48 x 64 pixels; A2 begins at x 64.
    EXPECT_EQ(before.pixelColor(40, 34), QColor(46, 111, 253));
    // The chart is 300 units wide on a canvas of 480 pixels, a scale of 1.6: A1 at 10, 20 with 30
    // by 40 units becomes 16, 32 with 48 by 64 pixels. Row 34 lies in the frame just below the top
    // edge, and row 60 lies in the fill, white before any measurement.
    EXPECT_EQ(before.pixelColor(40, 60), QColor(Qt::white));
    EXPECT_EQ(before.pixelColor(88, 34), QColor(Qt::white));
    EXPECT_EQ(before.pixelColor(479, 100), QColor(Qt::black));

    // A2 covers 64 to 112 across and 32 to 96 down, so this point falls inside it.
    QTest::mouseClick(w->CanChart, Qt::LeftButton, Qt::NoModifier, QPoint(90, 60));
    EXPECT_EQ(w->pindex, 1);
    EXPECT_EQ(w->curpatchname, "A2");
    EXPECT_EQ(w->TxtInstructions->text(), "Measure patch: A2");
    const QImage after = w->CanChart->grab().toImage();
    EXPECT_EQ(after.pixelColor(88, 34), QColor(46, 111, 253));

    // A click between the patches changes nothing.
    QTest::mouseClick(w->CanChart, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    EXPECT_EQ(w->pindex, 1);
}

TEST_F(ChartWindowTest, EachWindowRemembersItsOwnPosition)
{
    application->WMeasChartReflLeft = 151;
    application->WMeasChartReflTop = 40;
    Trans()->show();
    // The move may change only the transmissive pair of coordinates. The reflective values were
    // set beforehand to unlike numbers, so a write to the wrong pair would show.
    Trans()->move(300, 200);
    EXPECT_EQ(application->WMeasChartTransLeft, 300);
    EXPECT_EQ(application->WMeasChartTransTop, 200);
    EXPECT_EQ(application->WMeasChartReflLeft, 151);
    EXPECT_EQ(application->WMeasChartReflTop, 40);
}

TEST_F(ChartWindowTest, ClosingWhileMeasuringStopsThePolling)
{
    Instrument("PR-655");
    RecordingChartRefl* w = Refl();
    w->ChartLoaded(ReflectiveChart());
    w->BtnStartStop->click();
    // Called directly, so the window is still there for its state to be examined afterwards.
    w->Event_Close();
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
    EXPECT_FALSE(w->BtnMeasure->isEnabled());
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(ChartWindowTest, ReturnPressesMeasureOnlyWhileItIsEnabled)
{
    Instrument("i1Pro");
    RecordingChartRefl* w = Refl();
    w->ChartLoaded(ReflectiveChart());
    QTest::keyClick(w, Qt::Key_Return);
    // In the reflective window Measure is still disabled before Start, and the key must not get
    // round that.
    EXPECT_TRUE(w->R.Calls.empty());
    w->BtnStartStop->click();
    // Start has recorded its flush, which would otherwise appear in the comparison below.
    w->R.Calls.clear();
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(w->R.Calls, std::vector<std::string>{"GetSpecimeni1"});
}

TEST_F(ChartWindowTest, AnyErrorOfAMeasurePressIsShownOnceAndEndsTheRun)
{
    Instrument("PR-655");
    RecordingChartTrans* w = Trans();
    // A plain runtime_error, so the handler may not be limited to the library's own error type.
    w->R.During = [] { throw std::runtime_error("The Photo Research instrument sent no reading."); };
    w->ChartLoaded(TransmissiveChart());
    w->BtnStartStop->click();
    w->BtnMeasure->click();
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"The Photo Research instrument sent no reading."});
    // Although the chart alone enables Measure in this window, an error ends the run as Stop does
    // and leaves the button disabled.
    ExpectState(w, {"Start", true, false, false, true});
}
