// The drivers over QSerialPort, against serialsim on a pseudo-terminal, with
// the real clock running 20 times faster on both sides.
#include "instruments/ColorEyeXTH.h"
#include "instruments/InstrumentSession.h"
#include "instruments/PRxxx.h"
#include "instruments/SerialLink.h"
#include "instruments/SerialSimPty.h"
#include "instruments/Spectrolino.h"
#include "specimen/Specimen.h"
#include "ui/QtPlatform.h"

#include "ProcessWatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr int kScale = 20;

// The window platform whose clock moves only by the ticks it was asked to
// wait, each wait still as long as asked: how long a command waited on its
// answer counts in ticks, however loaded the machine.
class WaitCountingPlatform : public QtPlatform {
public:
    int64_t Ticks() override { return waited_; }
    void WaitTicks(int64_t ticks) override
    {
        QtPlatform::WaitTicks(ticks);
        waited_ += std::max<int64_t>(ticks, 0);
    }

private:
    int64_t waited_ = 0;
};

class SerialPty : public ::testing::Test {
protected:
    // Starts the simulator; returns the port's index in the platform's list.
    int64_t Start(const char* instrument, const std::string& link = {})
    {
        sim.Start(instrument, kScale, link);
        qt = std::make_unique<WaitCountingPlatform>();
        setPlatform(qt.get());
        return static_cast<int64_t>(qt->SerialPortNames().size()) - 1;
    }
    void Control(const char* line) { sim.Control(line); }
    // Runs `step`, which must fail with `message` once it has waited no more
    // than `limitTicks`.
    void ExpectMessageWithin(const std::function<void()>& step, const std::string& message, int64_t limitTicks)
    {
        const int64_t before = qt->Ticks();
        try {
            step();
            ADD_FAILURE() << "no message";
        } catch (const SerialReplyError& e) {
            EXPECT_EQ(e.what(), message);
        }
        EXPECT_LE(qt->Ticks() - before, limitTicks) << "ticks waited";
    }
    void TearDown() override
    {
        PRxxx::SerConPR.reset();
        Spectrolino::SerConLino.reset();
        ColorEyeXTH::SerConXTH.reset();
        setPlatform(nullptr);
        sim.Quit();
    }

    SerialSimProcess sim;
    std::unique_ptr<QtPlatform> qt;
    InstrumentSession app;
};

TEST_F(SerialPty, PhotoResearchConnectsCalibratesMeasuresAndCloses)
{
    const int64_t index = Start("photoresearch");
    ASSERT_TRUE(PRxxx::PRxxx_Connect(index));
    PRxxx::PRxxx_GetInstrName();
    PRxxx::PRxxx_GetSerial();
    PRxxx::PRxxx_GetAccessories();
    PRxxx::PRxxx_GetSetup();
    EXPECT_EQ(PRxxx::prname, "PR-655");
    EXPECT_EQ(PRxxx::prserial, "60123456");
    EXPECT_EQ(PRxxx::prcurraccname, "MS-75");
    app.RelSpecimen = std::make_shared<Specimen>();
    app.SpectrumType = 4;
    std::string message;
    ASSERT_TRUE(PRxxx::PRxxx_Calibrate_Trans(app, message));
    EXPECT_EQ(app.RelSpecimen->NumData, 81);

    Control("increment 10");
    Control("end 730");
    PRxxx::Reading reading;
    ASSERT_TRUE(PRxxx::ParseReading(PRxxx::PRxxx_Exchange("M5", PRxxx::kReadingLimit), reading, message));
    EXPECT_EQ(reading.Points, 36);

    Control("misbehave error");
    ASSERT_TRUE(PRxxx::ParseReading(PRxxx::PRxxx_Exchange("M5", PRxxx::kReadingLimit), reading, message));
    EXPECT_EQ(reading.Status, -8);
    Control("misbehave split");
    PRxxx::PRxxx_GetSerial();
    EXPECT_EQ(PRxxx::prserial, "60123456");
    Control("misbehave never");
    ExpectMessageWithin([] { PRxxx::PRxxx_GetSerial(); },
                        "The Photo Research instrument did not answer \"D110\" within 10 s.", 50 + PRxxx::kQueryLimit);
    Control("misbehave none");
    PRxxx::PRxxx_Close();
    EXPECT_FALSE(PRxxx::SerConPR->IsOpen());
}

// Between readings the application sits in its event loop.
void Idle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
}

// Pulled out while idle and plugged in again under the same name, with or
// without the event loop noticing in between: the port still held belongs to
// the device that went, so the next command fails at once and sends nothing;
// connecting again reaches the instrument. A port closed by the application
// fails the same way instead of waiting out the reply's limit.
TEST_F(SerialPty, APhotoResearchPortLostWhileIdleFailsTheNextCommandAtOnce)
{
    const std::string lost =
        "The Photo Research instrument is no longer connected. Check its cable, then connect it again.";
    const auto reading = [] { PRxxx::PRxxx_Exchange("M5", PRxxx::kReadingLimit); };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const int64_t index = Start("photoresearch", folder.filePath("pr").toStdString());
    for (const int idleMs : {0, 300}) {
        SCOPED_TRACE(idleMs);
        ASSERT_TRUE(PRxxx::PRxxx_Connect(index));
        Control("unplug");
        Idle(idleMs);
        Control("replug");
        Idle(idleMs);
        EXPECT_TRUE(PRxxx::SerConPR->Lost());
        Control("misbehave never");
        ExpectMessageWithin(reading, lost, 0);
        ExpectMessageWithin(reading, lost, 0);
        PRxxx::PRxxx_Close();
        Control("misbehave none");
    }

    ASSERT_TRUE(PRxxx::PRxxx_Connect(index));
    PRxxx::PRxxx_GetSerial();
    EXPECT_EQ(PRxxx::prserial, "60123456");
    PRxxx::PRxxx_Close();
    ExpectMessageWithin(reading, lost, 0);
}

TEST_F(SerialPty, SpectrolinoConnectsCalibratesMeasures)
{
    const int64_t index = Start("spectrolino");
    ASSERT_EQ(Spectrolino::Spectrolino_Initialize(index), 9600);
    EXPECT_EQ(Spectrolino::Spectrolino_GetSerialNumber(), "123456");
    app.SpectrumType = 4;
    std::string message;
    ASSERT_TRUE(Spectrolino::Spectrolino_Calibrate(app, message)) << message;
    app.RelSpecimen = std::make_shared<Specimen>();
    ASSERT_TRUE(Spectrolino::Spectrolino_CalibrateTrans(app));
    EXPECT_EQ(app.RelSpecimen->NumData, 36);

    EXPECT_EQ(Spectrolino::Spectrolino_IsMeasurementAvailable(), 0);
    Control("button");
    EXPECT_EQ(Spectrolino::Spectrolino_IsMeasurementAvailable(), 1);
    std::vector<double> spectrum(36);
    EXPECT_EQ(Spectrolino::Spectrolino_GetSpectrum(spectrum), 0);
    EXPECT_GT(spectrum[0], 0.0);

    Control("misbehave garbled");
    EXPECT_EQ(Spectrolino::Spectrolino_GetSpectrum(spectrum), -1);
    Control("misbehave never");
    ExpectMessageWithin([] { Spectrolino::Spectrolino_Reset(); },
                        "The Spectrolino did not answer \"; 90 1 4 5\" within 3 s.", 30 + Spectrolino::kAnswerLimit);
}

TEST_F(SerialPty, ColorEyeConnectsCalibratesMeasuresAndDisconnects)
{
    const int64_t index = Start("coloreye");
    ASSERT_EQ(ColorEyeXTH::ColorEyeXTH_Initialize(index), "XTH0001234");
    EXPECT_TRUE(ColorEyeXTH::ColorEyeXTH_CalibrateW());
    EXPECT_TRUE(ColorEyeXTH::ColorEyeXTH_CalibrateB());
    ColorEyeXTH::ColorEyeXTH_Measure(3);
    EXPECT_TRUE(ColorEyeXTH::xthdataavailable);

    ColorEyeXTH::xthbuf.clear();
    ColorEyeXTH::ColorEyeXTH_Trigger(12);
    Control("button");
    bool complete = false;
    for (int tick = 0; tick < 600 && !complete; ++tick) {
        qt->WaitTicks(1);
        complete = ColorEyeXTH::ColorEyeXTH_CollectTrigger();
    }
    ASSERT_TRUE(complete);
    EXPECT_EQ(ColorEyeXTH::ColorEyeXTH_GetTriggerData(12), 80);

    Control("misbehave never");
    ExpectMessageWithin([] { ColorEyeXTH::ColorEyeXTH_Measure(2); },
                        "The ColorEye XTH did not answer \"M 2\" within 20 s.", ColorEyeXTH::kReplyLimit);
    ColorEyeXTH::ColorEyeXTH_Disconnect();
    EXPECT_FALSE(ColorEyeXTH::SerConXTH->IsOpen());
}

// Unplugged while connected and left alone, the event loop running: the
// port closes itself, whatever the application does next.
TEST_F(SerialPty, APortWhoseDeviceWentIsClosedWithNobodyAsking)
{
    struct Case {
        const char* instrument;
        std::function<bool(int64_t)> connect;
        const std::unique_ptr<SerialTransport>& link;
    } cases[] = {
        {"photoresearch", [](int64_t i) { return PRxxx::PRxxx_Connect(i); }, PRxxx::SerConPR},
        {"spectrolino", [](int64_t i) { return Spectrolino::Spectrolino_Initialize(i) > 0; },
         Spectrolino::SerConLino},
        {"coloreye", [](int64_t i) { return !ColorEyeXTH::ColorEyeXTH_Initialize(i).empty(); },
         ColorEyeXTH::SerConXTH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument);
        const int64_t index = Start(c.instrument);
        const std::string device = std::getenv("VANTOREL_SERIAL_PORTS");
        ASSERT_TRUE(c.connect(index));
        ASSERT_EQ(DescriptorsOn(device), 1);
        Control("unplug");
        ExpectThePortLetGo(device, Idle);
        EXPECT_FALSE(c.link->IsOpen());
        EXPECT_TRUE(c.link->Lost());
        sim.Quit();
    }
}

} // namespace
