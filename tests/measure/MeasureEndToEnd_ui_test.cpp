// Calibrating through the connection window against the simulated
// instruments opens the measuring window of the type chosen; each press or
// tick there runs the acquisition of the instrument. Acquisitions that are
// not built yet are recorded by a stand-in window that takes the instrument's
// place once the real one has opened.
#include "RecordingWindows.h"

#include "InstrumentSimulator.h"
#include "collection/ClipboardRecord.h"
#include "collection/CollectionModel.h"
#include "collection/CustomListBoxCollection.h"
#include "instruments/MYIROModule.h"
#include "instruments/PRxxx.h"
#include "instruments/SerialSim.h"
#include "instruments/Spectrolino.h"
#include "instruments/WinInstrumentFixture.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMonitorSpec.h"
#include "support/Tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <ostream>

namespace {

// The stand-in reads a completed measurement through the driver, as the
// acquisition does, so the driver's completion is taken once.
template <typename W>
class DriverReading : public W {
public:
    void GetSpecimen() override
    {
        W::GetSpecimen();
        std::vector<double> data;
        appState()->currentInstrument->GetSpecimenEmissive(data);
    }
};

class MeasureEndToEnd : public WinInstrumentTest {
protected:
    static void SetUpTestSuite() { FillTables(); }
    void SetUp() override
    {
        WinInstrumentTest::SetUp();
        SetDevices(i1, 0, "i1Pro");
        SetDevices(i1Pro3, 0, "i1Pro3(LA)");
        MYIROModule::isMeasureCompleted = false;
        application->MeasSpecSelected = true;
    }
    void TearDown() override
    {
        for (QWidget* window : AllApplicationWindows())
            if (window->objectName().startsWith("WinMeas"))
                window->close();
        delete WinMonitorSpec::Existing();
        delete collection_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WinInstrumentTest::TearDown();
        PRxxx::SerConPR.reset();
        Spectrolino::SerConLino.reset();
        MYIROModule::isMeasureCompleted = false;
    }

    WinInstrument* Choose(const char* instrument, const char* type)
    {
        WinInstrument* w = WinInstrument::Instance();
        w->PopInstrument->setCurrentText(instrument);
        w->PopType->setCurrentText(type);
        return w;
    }
    TestSerialPort* ConnectSerial(const char* instrument, const char* type, InstrumentSimulator& sim)
    {
        TestSerialPort* port = AttachSimulator(rec, sim);
        WinInstrument* w = Choose(instrument, type);
        w->PopPort->setCurrentIndex(0);
        w->BtnConnect->click();
        return port;
    }
    // Calibrates until the connection window reports success.
    static void Calibrate(WinInstrument* w, int clicks = 1)
    {
        for (int i = 0; i < clicks; ++i)
            w->BtnCalibrate_Action();
        ASSERT_TRUE(w->FinishCalibrationLast) << w->TxtCalibrate->text().toStdString();
    }
    // One device of the library chosen and calibrated on the white tile for `type`.
    WinInstrument* CalibrateOnWhite(const SimLibrary& lib, const char* device, const char* type)
    {
        SetDevices(lib, 1, device);
        WinInstrument* c = WinInstrument::Instance();
        c->PopInstrument->setCurrentIndex(0);
        c->PopType->setCurrentText(type);
        lib.Target(kWhiteTile);
        Calibrate(c);
        return c;
    }
    // The FD-7 connected and calibrated for light at its button: the light window opens.
    WinInstrument* CalibrateFD7ForLight(const SimLibrary& fd7)
    {
        fd7.Reset();
        WinInstrument* c = Choose("FD-7", "Emissive-Light");
        c->BtnConnect->click();
        c->PopType->setCurrentText("Emissive-Light");
        fd7.Control<void (*)(int)>("Sim_PressButton")(1);
        Calibrate(c);
        return c;
    }
    // The conditions in force, in the order Conditions gives a reading's.
    std::vector<std::string> InForce() const
    {
        return {application->InstrumentGeometry, application->InstrumentFilter, application->InstrumentIlluminant,
                application->InstrumentAperture};
    }
    // The stand-in in place of the window the calibration opened, opened as
    // that window was.
    template <typename Stand, typename Real>
    Stand* StandIn(Real* opened)
    {
        EXPECT_TRUE(opened && opened->isVisible());
        delete opened;
        return OpenWindow<Stand>();
    }
    static void Click(QPushButton* b) { b->click(); }
    WinCollection* FrontCollection() { return collection_ = ShowFrontCollection(); }

private:
    QPointer<WinCollection> collection_;
};

TEST_F(MeasureEndToEnd, TransmissiveI1Pro3DrainsOnStartAndReadsAButtonPressAtTheNextTick)
{
    SetDevices(i1Pro3, 1, "i1Pro3(SA)");
    WinInstrument* c = Choose("i1Pro3(SA)", "Transmissive");
    c->PopInstrument->setCurrentIndex(0);
    c->PopType->setCurrentText("Transmissive");
    c->BtnCalibrate_Action();
    i1Pro3.Target(kLightBox);
    Calibrate(c);
    WinMeasSpecTrans* opened = WinMeasSpecTrans::Existing();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->BtnStartStop->isEnabled());
    EXPECT_FALSE(opened->BtnMeasure->isEnabled());

    auto* w = StandIn<RecordingTrans>(opened);
    w->realDrain = true;
    i1Pro3.Control<void (*)()>("Sim_PressButton")(); // pressed before Start: drained
    Click(w->BtnStartStop);
    EXPECT_EQ(w->calls, (std::vector<std::string>{"Flushi1Pro3"}));
    w->calls.clear();
    w->Timer1_Action();
    EXPECT_TRUE(w->calls.empty());
    i1Pro3.Control<void (*)()>("Sim_PressButton")();
    w->Timer1_Action();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"i1Pro3"}));
    w->calls.clear();
    w->BtnMeasure_Action();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"i1Pro3"}));
    Click(w->BtnStartStop);
    EXPECT_FALSE(w->Timer1->isActive());
}

TEST_F(MeasureEndToEnd, TransmissiveSpectrolinoReadsAfterAnAcknowledgedTrigger)
{
    InstrumentSimulator sim{InstrumentSimulator::Kind::Spectrolino};
    ConnectSerial("Spectrolino", "Transmissive", sim);
    WinInstrument* c = WinInstrument::Instance();
    c->PopType->setCurrentText("Transmissive");
    Calibrate(c, 2);
    auto* w = StandIn<RecordingTrans>(WinMeasSpecTrans::Existing());

    Click(w->BtnStartStop);
    w->BtnMeasure_Action();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"Spectrolino"}));
    sim.Misbehave = "error"; // the trigger is answered with an error code
    w->calls.clear();
    w->BtnMeasure_Action();
    EXPECT_TRUE(w->calls.empty());
    EXPECT_TRUE(rec.Messages.empty());
    sim.Misbehave = "none";
    w->Timer1_Action();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"Spectrolino"}));
}

TEST_F(MeasureEndToEnd, TransmissivePhotoResearchMeasuresOnlyByMeasureAndLeavesRemoteModeOnClose)
{
    InstrumentSimulator sim{InstrumentSimulator::Kind::PhotoResearch};
    TestSerialPort* port = ConnectSerial("Photo Research", "Transmissive", sim);
    WinInstrument* c = WinInstrument::Instance();
    c->PopType->setCurrentText("Transmissive");
    Calibrate(c);
    WinMeasSpecTrans* opened = WinMeasSpecTrans::Existing();
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->BtnStartStop->isEnabled());
    EXPECT_TRUE(opened->BtnMeasure->isEnabled());

    auto* w = StandIn<RecordingTrans>(opened);
    Click(w->BtnMeasure);
    Click(w->BtnMeasure);
    w->Timer1_Action();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"PRxxx", "PRxxx"}));
    EXPECT_FALSE(w->Timer1->isActive());

    const std::size_t before = port->Written().size();
    w->close();
    EXPECT_EQ(port->Written().substr(before), "Q");
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(MeasureEndToEnd, LightFD7ReadsAtEveryTickWithMeasureOff)
{
    SimLibrary fd7{"libfxAPI.so"};
    CalibrateFD7ForLight(fd7);
    auto* w = StandIn<RecordingEmis>(WinMeasSpecEmis::Existing());
    WinCollection* collection = FrontCollection();

    Click(w->BtnStartStop);
    EXPECT_FALSE(w->BtnMeasure->isEnabled());
    w->Timer1_Action();
    w->Timer1_Action();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"FD7", "FD7"}));
    EXPECT_TRUE(collection->EnableSaveAs);
    Click(w->BtnStartStop);
    EXPECT_FALSE(w->Timer1->isActive());
}

TEST_F(MeasureEndToEnd, LightMyiroMeasureStartsAReadingTakenOnceAtTheNextTick)
{
    SimLibrary myiro{"libFDXSDK.so"};
    myiro.Reset();
    WinInstrument* c = Choose("MYIRO-1", "Emissive-Light");
    Calibrate(c);
    ASSERT_NE(application->currentInstrument, nullptr);
    auto* w = StandIn<DriverReading<RecordingEmis>>(WinMeasSpecEmis::Existing());

    Click(w->BtnStartStop);
    Click(w->BtnMeasure);
    EXPECT_TRUE(w->calls.empty()); // the reading waits for the tick
    ASSERT_TRUE(MYIROModule::isMeasureCompleted);
    w->Timer1_Action();
    w->Timer1_Action();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"Generic"}));
}

TEST_F(MeasureEndToEnd, MonitorI1ProMeasuresThePatchShownAndNamesItByItsValues)
{
    CalibrateOnWhite(i1, "i1Pro", "Emissive-Monitor");
    ASSERT_EQ(application->SpectrumType, 1);
    WinMeasSpecEmisMon* w = WinMeasSpecEmisMon::Existing();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(WinMonitorSpec::Existing(), nullptr);
    EXPECT_TRUE(WinMonitorSpec::Existing()->isVisible());
    WinCollection* collection = FrontCollection();

    w->ChkRGBName->click();
    w->CmbSeparatorGB->setCurrentIndex(3); // "none"
    w->FldRed->setText(QStringLiteral("255"));
    w->FldRed_LostFocus();
    w->SldGrn->setValue(128);
    EXPECT_EQ(w->TxtExampleId->text(), QStringLiteral("R255-G128B0"));
    const QImage swatch = WinMonitorSpec::Existing()->CanSwatch->grab().toImage();
    EXPECT_EQ(swatch.pixelColor(10, 10), QColor(255, 128, 0));

    i1.Target(kDisplay);
    Click(w->BtnStartStop);
    w->Timer1_Action();
    EXPECT_EQ(collection->RowCount(), 0);
    i1.Control<void (*)()>("Sim_PressButton")();
    w->Timer1_Action();
    ASSERT_EQ(collection->RowCount(), 1);
    EXPECT_EQ(collection->Collection().spec[0]->Id1, "R255-G128B0");
    EXPECT_EQ(collection->Collection().spec[0]->Type, 1);
    EXPECT_TRUE(w->Timer1->isActive());

    Click(w->BtnStartStop);
    EXPECT_FALSE(w->Timer1->isActive());
    w->close();
    EXPECT_FALSE(WinMonitorSpec::Existing()->isVisible());
}

// One reflective reading under way, then a monitor calibration and Start in
// the monitor window: the reflective window stops, its reading dropped, and
// the press is the monitor's, in its mode and type, whichever started window
// would tick first.
TEST_F(MeasureEndToEnd, StartInTheMonitorWindowStopsTheReflectiveOneAndFilesThePress)
{
    WinInstrument* c = CalibrateOnWhite(i1, "i1Pro", "Reflective");
    WinMeasSpecRefl* refl = WinMeasSpecRefl::Existing();
    ASSERT_NE(refl, nullptr);
    WinCollection* collection = FrontCollection();
    auto press = [&] { i1.Control<void (*)()>("Sim_PressButton")(); };
    refl->FldNMeasure->setText("2");
    i1.Target(kSample, 2);
    Click(refl->BtnStartStop);
    press();
    refl->Timer1_Action();
    ASSERT_EQ(refl->cursample, 2);

    i1.Target(kWhiteTile);
    c->PopType->setCurrentText("Emissive-Monitor");
    Calibrate(c);
    WinMeasSpecEmisMon* mon = WinMeasSpecEmisMon::Existing();
    ASSERT_TRUE(mon && mon->isVisible());
    ASSERT_TRUE(refl->IsMeasuring());
    Click(mon->BtnStartStop);
    EXPECT_TRUE(mon->IsMeasuring());
    EXPECT_EQ(refl->BtnStartStop->text(), "Start");
    EXPECT_FALSE(refl->Timer1->isActive());
    EXPECT_EQ(refl->cursample, 1);
    EXPECT_TRUE(refl->FldNMeasure->isEnabled());
    EXPECT_TRUE(WinMonitorSpec::Existing()->isVisible());

    mon->SldRed->setValue(255);
    i1.Target(kDisplay);
    i1.Control<void (*)(double, double, double)>("Sim_SetDisplayColor")(1, 0, 0);
    i1.ClearLog();
    press();
    for (MeasureWindow* w : std::initializer_list<MeasureWindow*>{refl, mon})
        if (w->Timer1->isActive())
            w->Timer1_Action();
    ASSERT_EQ(collection->RowCount(), 1) << (rec.Messages.empty() ? "" : rec.MessageTexts().back());
    EXPECT_EQ(collection->Collection().spec[0]->Type, 1);
    for (const std::string& call : i1.Calls())
        EXPECT_EQ(call.find("ReflectanceSpot"), std::string::npos) << call;
    EXPECT_TRUE(mon->Timer1->isActive());
}

// The light window's Stop hides the swatch while the monitor is the chosen
// type; stopped by the monitor window's Start, it leaves the swatch to it.
TEST_F(MeasureEndToEnd, StartInTheMonitorWindowStopsTheLightOneAndKeepsTheSwatch)
{
    WinInstrument* c = CalibrateOnWhite(i1, "i1Pro", "Emissive-Light");
    WinMeasSpecEmis* light = WinMeasSpecEmis::Existing();
    ASSERT_NE(light, nullptr);
    c->PopType->setCurrentText("Emissive-Monitor");
    i1.Target(kWhiteTile);
    Calibrate(c);
    WinMeasSpecEmisMon* mon = WinMeasSpecEmisMon::Existing();
    ASSERT_TRUE(mon && mon->isVisible());
    Click(light->BtnStartStop);
    ASSERT_TRUE(light->IsMeasuring());
    Click(mon->BtnStartStop);
    EXPECT_TRUE(mon->IsMeasuring());
    EXPECT_FALSE(light->IsMeasuring());
    EXPECT_FALSE(light->Timer1->isActive());
    EXPECT_TRUE(WinMonitorSpec::Existing()->isVisible());
}

// The i1Pro3 opens the monitor window at once on a type change, and the
// reflective one stays: each files its readings as its own type, under
// its own mode.
TEST_F(MeasureEndToEnd, AfterATypeChangeEachOpenWindowFilesItsOwnType)
{
    WinInstrument* c = CalibrateOnWhite(i1Pro3, "i1Pro3(LA)", "Reflective");
    WinMeasSpecRefl* refl = WinMeasSpecRefl::Existing();
    ASSERT_NE(refl, nullptr);
    c->PopType->setCurrentText("Emissive-Monitor");
    WinMeasSpecEmisMon* mon = WinMeasSpecEmisMon::Existing();
    ASSERT_TRUE(mon && mon->isVisible());
    ASSERT_TRUE(refl->isVisible());
    ASSERT_EQ(application->SpectrumType, 1);
    WinCollection* collection = FrontCollection();
    auto press = [&] { i1Pro3.Control<void (*)()>("Sim_PressButton")(); };

    i1Pro3.Target(kDisplay);
    Click(mon->BtnStartStop);
    press();
    mon->Timer1_Action();
    Click(mon->BtnStartStop);
    i1Pro3.Target(kSample, 2);
    Click(refl->BtnStartStop);
    press();
    refl->Timer1_Action();
    Click(refl->BtnStartStop);
    // Back to the reflective type: the monitor window still files monitor readings.
    c->PopType->setCurrentText("Reflective");
    i1Pro3.Target(kDisplay);
    Click(mon->BtnStartStop);
    press();
    mon->Timer1_Action();

    ASSERT_EQ(collection->RowCount(), 3) << (rec.Messages.empty() ? "" : rec.MessageTexts().back());
    const Specimen& monitor = *collection->Collection().RowSpecimen(0);
    const Specimen& sample = *collection->Collection().RowSpecimen(1);
    EXPECT_EQ(monitor.Type, 1);
    EXPECT_EQ(sample.Type, 3);
    EXPECT_EQ(collection->Collection().RowSpecimen(2)->Type, 1);
    // A reflectance, computed as one: a surface colour, not a light of thousands of cd/m².
    for (int i = 0; i < sample.NumData; ++i)
        ASSERT_LE(sample.DataOriginal[static_cast<std::size_t>(i)], 1.0) << i;
    EXPECT_GT(sample.Yt, 0.0);
    EXPECT_LT(sample.Yt, 100.0);
    EXPECT_LT(sample.Derived().Lstar, 100.0);

    // Its copy names the collection's conditions, also after an illuminant change.
    for (int64_t illuminant : {application->CollIlluminant, int64_t{0}}) {
        CollectionConditions next = collection->Conditions();
        next.illuminantindex = illuminant;
        CollectionModel::PutIlluminantInForce(next);
        collection->ChangeConditions(next);
        collection->DeselectAll();
        collection->LstId->selectRow(1);
        std::vector<std::shared_ptr<Specimen>> copied;
        std::string message;
        ASSERT_TRUE(ClipboardRecord::ReadRecords(collection->ProcessCopyString().toStdString(), copied, message))
            << message;
        ASSERT_EQ(copied.size(), 1u);
        EXPECT_EQ(copied[0]->Type, 3);
        EXPECT_EQ(copied[0]->IlluminantIndex, illuminant);
        EXPECT_EQ(copied[0]->observer, collection->Conditions().observerindex);
        EXPECT_DOUBLE_EQ(copied[0]->CIECAM02La, collection->Conditions().LuminanceAmbient);
        EXPECT_EQ(sample.IlluminantIndex, illuminant);
    }
}

// The mode the i1Pro's library was last told before each trigger its log holds.
std::vector<std::string> I1ModesAtTriggers(const SimLibrary& lib)
{
    std::vector<std::string> modes;
    std::string mode;
    const std::string set = "I1_SetOption(0,MeasurementMode,";
    for (const std::string& call : lib.Calls()) {
        if (call.rfind(set, 0) == 0)
            mode = call.substr(set.size(), call.size() - set.size() - 1);
        else if (call.rfind("I1_TriggerMeasurement(", 0) == 0)
            modes.push_back(mode);
    }
    return modes;
}

// The i1Pro measures in the mode of its last calibration. After a monitor
// calibration the reflective window, still open, puts it back into its own
// mode before its reading, and the monitor window then into the monitor's.
TEST_F(MeasureEndToEnd, AnI1ProReadsInTheModeEachOpenWindowWasCalibratedFor)
{
    WinInstrument* c = CalibrateOnWhite(i1, "i1Pro", "Reflective");
    WinMeasSpecRefl* refl = WinMeasSpecRefl::Existing();
    ASSERT_NE(refl, nullptr);
    c->PopType->setCurrentText("Emissive-Monitor");
    Calibrate(c);
    WinMeasSpecEmisMon* mon = WinMeasSpecEmisMon::Existing();
    ASSERT_TRUE(mon && mon->isVisible());
    ASSERT_TRUE(refl->isVisible());
    WinCollection* collection = FrontCollection();
    auto press = [&] { i1.Control<void (*)()>("Sim_PressButton")(); };

    i1.Target(kSample, 2);
    Click(refl->BtnStartStop);
    press();
    refl->Timer1_Action();
    Click(refl->BtnStartStop);
    i1.Target(kDisplay);
    Click(mon->BtnStartStop);
    press();
    mon->Timer1_Action();
    Click(mon->BtnStartStop);

    EXPECT_EQ(I1ModesAtTriggers(i1), (std::vector<std::string>{"ReflectanceSpot", "EmissionSpot"}));
    ASSERT_EQ(collection->RowCount(), 2) << (rec.Messages.empty() ? "" : rec.MessageTexts().back());
    const Specimen& sample = *collection->Collection().RowSpecimen(0);
    EXPECT_EQ(sample.Type, 3);
    for (int i = 0; i < sample.NumData; ++i)
        ASSERT_LE(sample.DataOriginal[static_cast<std::size_t>(i)], 1.0) << i;
    EXPECT_GT(sample.Yt, 0.0);
    EXPECT_LT(sample.Yt, 100.0);
    EXPECT_EQ(collection->Collection().RowSpecimen(1)->Type, 1);
}

} // namespace

namespace {

// The conditions a reading was filed under.
std::vector<std::string> Conditions(const Specimen& s) { return {s.Geometry, s.Filter, s.InstrIlluminant, s.Aperture}; }

// A light calibration, then a reflective one: a reading of the light window
// is still filed with the light calibration's geometry, filter and (no) light
// source, and one of the reflective window with the reflective one's.
TEST_F(MeasureEndToEnd, AnFD7LightReadingKeepsItsConditionsAfterAReflectiveCalibration)
{
    SimLibrary fd7{"libfxAPI.so"};
    WinInstrument* c = CalibrateFD7ForLight(fd7);
    WinMeasSpecEmis* light = WinMeasSpecEmis::Existing();
    ASSERT_NE(light, nullptr);
    const std::vector<std::string> lightConditions = InForce();
    ASSERT_EQ(lightConditions[0], "0:d");
    ASSERT_EQ(lightConditions[1], "Ambient");
    ASSERT_EQ(lightConditions[2], "");
    c->PopType->setCurrentText("Reflective");
    fd7.Control<void (*)(int)>("Sim_PressButton")(1);
    Calibrate(c);
    WinMeasSpecRefl* refl = WinMeasSpecRefl::Existing();
    ASSERT_NE(refl, nullptr);
    const std::vector<std::string> reflectiveConditions = InForce();
    ASSERT_NE(reflectiveConditions, lightConditions);
    WinCollection* collection = FrontCollection();

    fd7.Target(kLightSource);
    Click(light->BtnStartStop);
    fd7.Control<void (*)(int)>("Sim_PressButton")(0);
    light->Timer1_Action();
    Click(light->BtnStartStop);
    fd7.Target(kSample, 1);
    Click(refl->BtnStartStop);
    fd7.Control<void (*)(int)>("Sim_PressButton")(1);
    refl->Timer1_Action();
    Click(refl->BtnStartStop);

    ASSERT_EQ(collection->RowCount(), 2) << (rec.Messages.empty() ? "" : rec.MessageTexts().back());
    const Specimen& first = *collection->Collection().RowSpecimen(0);
    const Specimen& second = *collection->Collection().RowSpecimen(1);
    EXPECT_EQ(first.Type, 0);
    EXPECT_EQ(Conditions(first), lightConditions);
    EXPECT_EQ(second.Type, 3);
    EXPECT_EQ(Conditions(second), reflectiveConditions);
}

// A light calibration, then a reflective one under M2: the light window's
// reading is neither filed as cut below 400 nm nor cut there.
TEST_F(MeasureEndToEnd, AMyiroLightReadingIsNotCutAfterAReflectiveCalibrationUnderM2)
{
    SimLibrary myiro{"libFDXSDK.so"};
    myiro.Reset();
    WinInstrument* c = Choose("MYIRO-1", "Emissive-Light");
    Calibrate(c);
    WinMeasSpecEmis* light = WinMeasSpecEmis::Existing();
    ASSERT_NE(light, nullptr);
    const std::string lightFilter = application->InstrumentFilter;
    ASSERT_NE(lightFilter, "UV-Cut");
    c->PopType->setCurrentText("Reflective");
    c->CmbIlluminant->setCurrentText("M2 (UV Cut)");
    myiro.Target(kWhiteTile);
    Calibrate(c);
    ASSERT_EQ(application->InstrumentFilter, "UV-Cut");
    WinCollection* collection = FrontCollection();

    myiro.Target(kLightSource);
    Click(light->BtnStartStop);
    Click(light->BtnMeasure);
    ASSERT_TRUE(MYIROModule::isMeasureCompleted);
    light->Timer1_Action();
    Click(light->BtnStartStop);

    ASSERT_EQ(collection->RowCount(), 1) << (rec.Messages.empty() ? "" : rec.MessageTexts().back());
    const Specimen& reading = *collection->Collection().RowSpecimen(0);
    EXPECT_EQ(reading.Type, 0);
    EXPECT_EQ(reading.Filter, lightFilter);
    EXPECT_GT(reading.DataOriginal[0], 0.0);
    EXPECT_GT(reading.DataOriginal[1], 0.0);
}

// Choosing the monitor type after a reflective calibration opens the monitor
// window at once; a reading of the reflective window keeps its geometry.
TEST_F(MeasureEndToEnd, AnI1Pro3ReflectiveReadingKeepsItsGeometryAfterTheMonitorIsChosen)
{
    WinInstrument* c = CalibrateOnWhite(i1Pro3, "i1Pro3(LA)", "Reflective");
    WinMeasSpecRefl* refl = WinMeasSpecRefl::Existing();
    ASSERT_NE(refl, nullptr);
    const std::vector<std::string> reflectiveConditions = InForce();
    ASSERT_FALSE(reflectiveConditions[0].empty());
    c->PopType->setCurrentText("Emissive-Monitor");
    ASSERT_NE(WinMeasSpecEmisMon::Existing(), nullptr);
    WinCollection* collection = FrontCollection();

    i1Pro3.Target(kSample, 2);
    Click(refl->BtnStartStop);
    i1Pro3.Control<void (*)()>("Sim_PressButton")();
    refl->Timer1_Action();
    Click(refl->BtnStartStop);

    ASSERT_EQ(collection->RowCount(), 1) << (rec.Messages.empty() ? "" : rec.MessageTexts().back());
    const Specimen& sample = *collection->Collection().RowSpecimen(0);
    EXPECT_EQ(sample.Type, 3);
    EXPECT_EQ(Conditions(sample), reflectiveConditions);
}

} // namespace

namespace {

// A window started and filing, then another type chosen in the connection
// window (and calibrated there when `calibrate`), which puts the instrument
// into that type's mode.
struct TypeChange {
    const char* first;
    const char* second;
    bool calibrate;
};

// Named by its road in the test's name, which would otherwise show the bytes of its pointers.
void PrintTo(const TypeChange& c, std::ostream* os)
{
    *os << c.first << " to " << c.second << (c.calibrate ? ", calibrated" : ", not calibrated");
}

constexpr const char* kMyiroWrongMode = "The MYIRO-1 is not set up for this kind of reading.";

// The measuring window the calibration of a type opened.
MeasureWindow* WindowOfType(const std::string& type)
{
    if (type == "Reflective")
        return WinMeasSpecRefl::Existing();
    if (type == "Emissive-Light")
        return WinMeasSpecEmis::Existing();
    return WinMeasSpecEmisMon::Existing();
}

// What the MYIRO-1 sees for a type.
SimTarget TargetOfType(const std::string& type)
{
    return type == "Reflective" ? kSample : type == "Emissive-Light" ? kLightSource : kDisplay;
}

class MyiroTypeChange : public MeasureEndToEnd, public ::testing::WithParamInterface<TypeChange> {};

// The MYIRO-1 reads only in the mode last set, which the connection window
// owns: the started window's next press is refused for its mode, so the
// window stops with the instrument's one message and files nothing.
TEST_P(MyiroTypeChange, AStartedWindowStopsAtTheNextPressWithOneMessage)
{
    const TypeChange road = GetParam();
    SimLibrary myiro{"libFDXSDK.so"};
    myiro.Reset();
    myiro.Target(kWhiteTile);
    WinInstrument* c = Choose("MYIRO-1", road.first);
    Calibrate(c);
    MeasureWindow* w = WindowOfType(road.first);
    ASSERT_TRUE(w && w->isVisible());
    WinCollection* collection = FrontCollection();
    auto press = [&] {
        myiro.Control<void (*)()>("Sim_PressButton")();
        for (int tick = 0; tick < 2 && w->Timer1->isActive(); ++tick)
            w->Timer1_Action();
    };

    myiro.Target(TargetOfType(road.first));
    Click(w->BtnStartStop);
    press();
    ASSERT_EQ(collection->RowCount(), 1) << (rec.Messages.empty() ? "" : rec.MessageTexts().back());

    c->PopType->setCurrentText(road.second);
    if (road.calibrate) {
        myiro.Target(kWhiteTile);
        Calibrate(c);
    }
    ASSERT_EQ(w->BtnStartStop->text(), "Stop");
    rec.Messages.clear();
    myiro.Target(TargetOfType(road.first));
    press();
    press();

    EXPECT_EQ(collection->RowCount(), 1);
    EXPECT_EQ(rec.MessageTexts(), (std::vector<std::string>{kMyiroWrongMode}));
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_FALSE(w->BtnMeasure->isEnabled());
    EXPECT_EQ(w->cursample, 1);

    // Started again, the window puts the instrument back into its own mode.
    if (road.calibrate) {
        rec.Messages.clear();
        Click(w->BtnStartStop);
        press();
        EXPECT_EQ(collection->RowCount(), 2) << (rec.Messages.empty() ? "" : rec.MessageTexts().back());
        EXPECT_EQ(collection->Collection().RowSpecimen(1)->Type, w->SpectrumTypeCode());
    }
}

// A press the MYIRO-1 reports as failed in the window's own mode files
// nothing and says so once; the window stays started and the next press files.
TEST_F(MeasureEndToEnd, AFailedMyiroPressInTheWindowsOwnModeIsSaidOnce)
{
    SimLibrary myiro{"libFDXSDK.so"};
    myiro.Reset();
    myiro.Target(kWhiteTile);
    WinInstrument* c = Choose("MYIRO-1", "Reflective");
    Calibrate(c);
    WinMeasSpecRefl* w = WinMeasSpecRefl::Existing();
    ASSERT_TRUE(w && w->isVisible());
    WinCollection* collection = FrontCollection();
    auto press = [&] {
        myiro.Control<void (*)()>("Sim_PressButton")();
        for (int tick = 0; tick < 3 && w->Timer1->isActive(); ++tick)
            w->Timer1_Action();
    };
    myiro.Target(kSample);
    Click(w->BtnStartStop);
    rec.Messages.clear();

    myiro.Control<void (*)()>("Sim_FailNextMeasurement")();
    press();
    EXPECT_EQ(collection->RowCount(), 0);
    EXPECT_EQ(rec.MessageTexts(), (std::vector<std::string>{"The MYIRO-1 reported a failed measurement."}));
    EXPECT_EQ(w->BtnStartStop->text(), "Stop");

    rec.Messages.clear();
    press();
    EXPECT_EQ(collection->RowCount(), 1);
    EXPECT_TRUE(rec.Messages.empty()) << rec.MessageTexts().front();
}

INSTANTIATE_TEST_SUITE_P(Roads, MyiroTypeChange,
                         ::testing::Values(TypeChange{"Reflective", "Emissive-Monitor", true},
                                           TypeChange{"Reflective", "Emissive-Monitor", false},
                                           TypeChange{"Emissive-Light", "Emissive-Monitor", true},
                                           TypeChange{"Emissive-Monitor", "Reflective", true}));

// The families that put the instrument into the window's mode with each
// reading go on filing in the started window after another type is chosen
// and calibrated.
class I1TypeChange : public MeasureEndToEnd {
protected:
    void ReflectiveFilesAfterTheMonitor(const SimLibrary& lib, const char* device)
    {
        WinInstrument* c = CalibrateOnWhite(lib, device, "Reflective");
        WinMeasSpecRefl* refl = WinMeasSpecRefl::Existing();
        ASSERT_NE(refl, nullptr);
        WinCollection* collection = FrontCollection();
        auto press = [&] {
            lib.Control<void (*)()>("Sim_PressButton")();
            refl->Timer1_Action();
        };
        lib.Target(kSample, 2);
        Click(refl->BtnStartStop);
        press();
        c->PopType->setCurrentText("Emissive-Monitor");
        lib.Target(kWhiteTile);
        Calibrate(c);
        ASSERT_TRUE(refl->IsMeasuring());
        lib.Target(kSample, 2);
        press();

        ASSERT_EQ(collection->RowCount(), 2) << (rec.Messages.empty() ? "" : rec.MessageTexts().back());
        EXPECT_EQ(collection->Collection().RowSpecimen(1)->Type, 3);
        EXPECT_TRUE(refl->IsMeasuring());
        EXPECT_TRUE(rec.Messages.empty()) << rec.MessageTexts().front();
    }
};

TEST_F(I1TypeChange, AnI1ProStartedReflectiveWindowFilesAfterTheMonitorIsCalibrated)
{
    ReflectiveFilesAfterTheMonitor(i1, "i1Pro");
}

TEST_F(I1TypeChange, AnI1Pro3StartedReflectiveWindowFilesAfterTheMonitorIsCalibrated)
{
    ReflectiveFilesAfterTheMonitor(i1Pro3, "i1Pro3(LA)");
}

TEST_F(MeasureEndToEnd, AnFD7StartedLightWindowFilesAfterTheReflectiveTypeIsCalibrated)
{
    SimLibrary fd7{"libfxAPI.so"};
    WinInstrument* c = CalibrateFD7ForLight(fd7);
    WinMeasSpecEmis* light = WinMeasSpecEmis::Existing();
    ASSERT_NE(light, nullptr);
    WinCollection* collection = FrontCollection();
    fd7.Target(kLightSource);
    Click(light->BtnStartStop);
    fd7.Control<void (*)(int)>("Sim_PressButton")(0);
    light->Timer1_Action();
    c->PopType->setCurrentText("Reflective");
    fd7.Target(kWhiteTile);
    fd7.Control<void (*)(int)>("Sim_PressButton")(1);
    Calibrate(c);
    ASSERT_TRUE(light->IsMeasuring());
    rec.Messages.clear(); // the calibration's prompts
    fd7.Target(kLightSource);
    fd7.Control<void (*)(int)>("Sim_PressButton")(0);
    light->Timer1_Action();

    ASSERT_EQ(collection->RowCount(), 2) << (rec.Messages.empty() ? "" : rec.MessageTexts().back());
    EXPECT_EQ(collection->Collection().RowSpecimen(1)->Type, 0);
    EXPECT_TRUE(light->IsMeasuring());
    EXPECT_TRUE(rec.Messages.empty()) << rec.MessageTexts().front();
}

// The Spectrolino measures at its button in the mode it was last put in:
// after a monitor calibration, a press for the started reflective window is
// an emission, not a reflectance. The window stops with one message and
// files nothing; started again, it puts the instrument back into its mode.
TEST_F(MeasureEndToEnd, ASpectrolinoStartedReflectiveWindowStopsAtAPressInTheMonitorsMode)
{
    InstrumentSimulator sim{InstrumentSimulator::Kind::Spectrolino};
    ConnectSerial("Spectrolino", "Reflective", sim);
    WinInstrument* c = WinInstrument::Instance();
    c->PopType->setCurrentText("Reflective");
    Calibrate(c);
    WinMeasSpecRefl* refl = WinMeasSpecRefl::Existing();
    ASSERT_NE(refl, nullptr);
    WinCollection* collection = FrontCollection();
    auto press = [&] {
        sim.Control("button");
        if (refl->Timer1->isActive())
            refl->Timer1_Action();
    };
    Click(refl->BtnStartStop);
    press();
    ASSERT_EQ(collection->RowCount(), 1) << (rec.Messages.empty() ? "" : rec.MessageTexts().back());
    c->PopType->setCurrentText("Emissive-Monitor");
    Calibrate(c);
    ASSERT_EQ(sim.Mode.rfind("emissive", 0), 0u) << sim.Mode;
    ASSERT_TRUE(refl->IsMeasuring());
    rec.Messages.clear();
    press();
    press();

    EXPECT_EQ(collection->RowCount(), 1);
    EXPECT_EQ(rec.MessageTexts(), (std::vector<std::string>{"The Spectrolino is not set up for this kind of reading."}));
    EXPECT_EQ(refl->BtnStartStop->text(), "Start");
    EXPECT_FALSE(refl->Timer1->isActive());

    rec.Messages.clear();
    Click(refl->BtnStartStop);
    EXPECT_EQ(sim.Mode, "reflective");
    press();
    ASSERT_EQ(collection->RowCount(), 2) << (rec.Messages.empty() ? "" : rec.MessageTexts().back());
    const Specimen& second = *collection->Collection().RowSpecimen(1);
    EXPECT_EQ(second.Type, 3);
    for (int i = 0; i < second.NumData; ++i)
        ASSERT_LE(second.DataOriginal[static_cast<std::size_t>(i)], 1.0) << i;
    EXPECT_TRUE(rec.Messages.empty()) << rec.MessageTexts().front();
}

} // namespace
