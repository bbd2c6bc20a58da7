// Clicks given while a serial instrument's wait keeps the windows from
// answering, under a window manager: the instruments simulated by serialsim on
// a pseudo-terminal, their clock four times faster (each wait still long
// enough for the user to see the windows not answer).
#include "Desktop.h"

#include "instruments/SerialSimPty.h"
#include "support/TestApplication.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/PRxxx.h"
#include "instruments/WinInstrument.h"
#include "collection/WinCollection.h"
#include "measure/WinMeasSpecEmis.h"
#include "specimen/Specimen.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A measuring window is shown.
bool MeasuringWindowShown()
{
    for (QWidget* window : AllApplicationWindows())
        if (window->objectName().startsWith("WinMeas") && window->isVisible())
            return true;
    return false;
}

// The specimens in the collection windows, where the readings are filed.
int64_t ReadingsFiled()
{
    int64_t n = 0;
    for (QWidget* window : AllApplicationWindows())
        if (auto* collection = qobject_cast<WinCollection*>(window))
            n += collection->RowCount();
    return n;
}

class SerialWaitsOnTheDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_WINDOW_MANAGER();
        setenv("VANTOREL_FRAMEWORKS", VANTOREL_SIM_DIR, 1);
        marker.move(1190, 900);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&marker));
    }
    WinInstrument* Start(const char* instrument, int scale = 4)
    {
        sim.Start(instrument, scale);
        pty = std::make_unique<PtyPlatform>();
        pty->UseDynamicLoader = true; // the vendor libraries' simulators, which the window lists
        setPlatform(pty.get());
        application = std::make_unique<TestApplication>();
        application->MeasSpecSelected = true;
        WinInstrument* w = WinInstrument::Instance();
        w->move(40, 40);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    void TearDown() override
    {
        if (hand.joinable())
            hand.join();
        if (WinInstrument* w = WinInstrument::Existing())
            w->close();
        for (QWidget* window : AllApplicationWindows()) {
            if (window->objectName().startsWith("WinMeas"))
                window->close();
            if (auto* collection = qobject_cast<WinCollection*>(window)) {
                collection->Session().SetModified(false);
                delete collection;
            }
        }
        application.reset();
        PRxxx::SerConPR.reset();
        ColorEyeXTH::SerConXTH.reset();
        setPlatform(nullptr);
        pty.reset();
        sim.Quit();
        unsetenv("VANTOREL_FRAMEWORKS");
    }
    static void Choose(WinInstrument* w, const char* instrument)
    {
        w->PopInstrument->setCurrentText(instrument);
        w->PopPort->setCurrentIndex(w->PopPort->count() - 1);
    }
    // Clicks the middle of `button` as a user would, `afterMs` after the next
    // command to the instrument is written, from another thread: the
    // window's thread is then in the wait.
    void ClickDuringTheNextWait(QPushButton* button, int afterMs)
    {
        const QPoint at = desktop::Centre(button);
        PtyPlatform* platform = pty.get();
        const int before = platform->Writes;
        given = false;
        hand = std::thread([this, at, platform, before, afterMs] {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (platform->Writes == before && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
            desktop::FakeInput input;
            input.Click(at);
            given = true;
        });
    }
    // The step has returned: the click was given during it, and it has been
    // handled or dropped once the marker's click after it is counted.
    void ExpectTheClickGivenDuringTheStepAndPast()
    {
        const bool during = given;
        hand.join();
        EXPECT_TRUE(during) << "the step ended before the click was given";
        desktop::RunFor(100); // the waits end when the event loop is first idle
        const int writes = pty->Writes;
        ASSERT_TRUE(marker.ClickAndWait(input));
        EXPECT_EQ(pty->Writes, writes) << "a command went to the instrument after the step";
    }

    SerialSimProcess sim;
    std::unique_ptr<PtyPlatform> pty;
    std::unique_ptr<TestApplication> application;
    desktop::Marker marker;
    desktop::FakeInput input;
    std::thread hand;
    std::atomic<bool> given{false};
};

} // namespace

// White Calibrate, and the same button clicked again during the white step:
// that click does not become a Black Calibrate on the white tile.
TEST_F(SerialWaitsOnTheDesktop, AClickDuringTheColorEyeWhiteStepIsNotABlackCalibrate)
{
    WinInstrument* w = Start("coloreye");
    Choose(w, "ColorEye XTH");
    w->BtnConnect->click();
    ASSERT_EQ(w->BtnCalibrate->text(), "White Calibrate") << w->TxtConnect->text().toStdString();
    desktop::RunFor(200);

    ClickDuringTheNextWait(w->BtnCalibrate, 300);
    w->BtnCalibrate->click();
    ASSERT_EQ(w->BtnCalibrate->text(), "Black Calibrate");
    ExpectTheClickGivenDuringTheStepAndPast();

    EXPECT_EQ(w->BtnCalibrate->text(), "Black Calibrate");
    EXPECT_TRUE(w->BtnCalibrate->isEnabled());
    EXPECT_FALSE(MeasuringWindowShown());
    EXPECT_TRUE(pty->Messages.empty()) << pty->MessageTexts()[0];
    // The button answers a click given now.
    input.Click(desktop::Centre(w->BtnCalibrate));
    ASSERT_TRUE(desktop::RunUntil([&] { return w->BtnCalibrate->text() == "White Calibrate"; }, 10000));
}

// Connect, and the same button (Disconnect once connected) clicked during the
// connection: the instrument stays connected.
TEST_F(SerialWaitsOnTheDesktop, AClickDuringThePhotoResearchConnectionDoesNotDisconnect)
{
    WinInstrument* w = Start("photoresearch");
    Choose(w, "Photo Research");
    desktop::RunFor(200);

    ClickDuringTheNextWait(w->BtnConnect, 1000);
    w->BtnConnect->click();
    ASSERT_EQ(w->BtnConnect->text(), "Disconnect") << w->TxtConnect->text().toStdString();
    ExpectTheClickGivenDuringTheStepAndPast();

    EXPECT_EQ(w->BtnConnect->text(), "Disconnect");
    EXPECT_FALSE(w->GrpOptions->isHidden());
    EXPECT_TRUE(pty->Messages.empty()) << pty->MessageTexts()[0];
}

// Calibrate on the light box, and Disconnect clicked during the calibration:
// the instrument stays connected, its measuring window open.
TEST_F(SerialWaitsOnTheDesktop, AClickDuringThePhotoResearchCalibrationDoesNotDisconnect)
{
    WinInstrument* w = Start("photoresearch", 10);
    application->RelSpecimen = std::make_shared<Specimen>(); // the light box's reference
    Choose(w, "Photo Research");
    w->BtnConnect->click();
    ASSERT_EQ(w->BtnConnect->text(), "Disconnect") << w->TxtConnect->text().toStdString();
    w->PopType->setCurrentText("Transmissive");
    desktop::RunFor(200);

    ClickDuringTheNextWait(w->BtnConnect, 1000);
    w->BtnCalibrate->click();
    ASSERT_TRUE(MeasuringWindowShown()) << w->TxtCalibrate->text().toStdString();
    ExpectTheClickGivenDuringTheStepAndPast();
    EXPECT_EQ(w->BtnConnect->text(), "Disconnect");
    EXPECT_TRUE(MeasuringWindowShown());
    EXPECT_TRUE(pty->Messages.empty()) << pty->MessageTexts()[0];
}

// Measure in the light window, and Measure clicked again during the reading:
// one reading is counted.
TEST_F(SerialWaitsOnTheDesktop, AClickDuringAPhotoResearchReadingTakesNoSecondReading)
{
    WinInstrument* w = Start("photoresearch", 2);
    sim.Control("accessory CR-70");
    Choose(w, "Photo Research");
    w->BtnConnect->click();
    desktop::RunFor(200);
    WinMeasSpecEmis* m = nullptr;
    for (QWidget* window : AllApplicationWindows())
        if (auto* light = qobject_cast<WinMeasSpecEmis*>(window); light && light->isVisible())
            m = light;
    ASSERT_NE(m, nullptr) << w->TxtConnect->text().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    desktop::RunFor(200);
    ClickDuringTheNextWait(m->BtnMeasure, 300);
    m->BtnMeasure->click();
    ASSERT_EQ(ReadingsFiled(), 1) << (pty->Messages.empty() ? "" : pty->MessageTexts()[0]);
    ExpectTheClickGivenDuringTheStepAndPast();
    EXPECT_EQ(ReadingsFiled(), 1);
}
