#pragma once
// The instrument connection window against the simulated vendor libraries:
// fresh running settings per test, the window closed after it.
#include "support/TestApplication.h"
#include "collection/WinCollection.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/PRxxx.h"
#include "instruments/Spectrolino.h"
#include "instruments/WinInstrument.h"
#include "ui/WindowRegistry.h"

#include "SerialSim.h"
#include "SimFixture.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <memory>
#include <vector>

// The window of that class when it is shown, or null.
inline QWidget* ShownWindow(const char* className)
{
    for (QWidget* window : AllApplicationWindows())
        if (window->inherits(className) && window->isVisible())
            return window;
    return nullptr;
}

// The window as a disconnection leaves it: Connect, another instrument to
// choose with no port picked, the groups hidden, the status line empty and
// no measuring window left.
// The first measuring window on show, or none.
inline QWidget* OpenMeasuringWindow()
{
    for (const char* window : {"WinMeasSpecRefl", "WinMeasSpecTrans", "WinMeasSpecEmis", "WinMeasSpecEmisMon"})
        if (QWidget* shown = ShownWindow(window))
            return shown;
    return nullptr;
}

inline void ExpectDisconnected(const WinInstrument* w)
{
    EXPECT_EQ(w->BtnConnect->text(), "Connect");
    EXPECT_TRUE(w->PopInstrument->isEnabled());
    EXPECT_EQ(w->PopInstrument->currentIndex(), -1);
    EXPECT_EQ(w->PopPort->currentIndex(), -1);
    EXPECT_TRUE(w->GrpConnection->isHidden());
    EXPECT_TRUE(w->GrpOptions->isHidden());
    EXPECT_TRUE(w->GrpCalibration->isHidden());
    EXPECT_EQ(w->TxtConnect->text(), "");
    for (const char* window : {"WinMeasSpecRefl", "WinMeasSpecTrans", "WinMeasSpecEmis", "WinMeasSpecEmisMon"})
        EXPECT_EQ(ShownWindow(window), nullptr) << window;
}

// Closes the measuring windows and lets the collections the readings were
// filed in go unasked, so that no test finds another's.
inline void CloseMeasuringWindowsAndCollections()
{
    for (QWidget* window : AllApplicationWindows())
        if (window->objectName().startsWith("WinMeas"))
            window->close();
    for (QWidget* window : AllApplicationWindows())
        if (auto* collection = qobject_cast<WinCollection*>(window)) {
            collection->Session().SetModified(false);
            delete collection;
        }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class WinInstrumentTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        rec.SerialPorts = {"ttyS0", "ttyUSB0"};
        i1.Reset();
        i1Pro3.Reset();
        // No device attached unless a test attaches some.
        SetDevices(i1, 0, "i1Pro");
        SetDevices(i1Pro3, 0, "i1Pro3(LA)");
        application = std::make_unique<TestApplication>();
    }
    void TearDown() override
    {
        CloseWindow();
        CloseMeasuringWindowsAndCollections();
        application.reset();
        PRxxx::SerConPR.reset();
        Spectrolino::SerConLino.reset();
        ColorEyeXTH::SerConXTH.reset();
        SimTest::TearDown();
    }
    // Closes the window and lets it go, so the next Instance() is a fresh one.
    static void CloseWindow()
    {
        if (WinInstrument* w = WinInstrument::Existing())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void SetDevices(const SimLibrary& lib, int n, const char* type) const
    {
        lib.Control<void (*)(int, const char*)>("Sim_SetDevices")(n, type);
    }
    static QStringList Rows(const QComboBox* list)
    {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->itemText(i);
        return rows;
    }

    // A simulated serial instrument on the next port handed out. It outlives
    // the window, whose closing may still talk to it.
    InstrumentSimulator& NewSim(InstrumentSimulator::Kind kind)
    {
        sims_.push_back(std::make_unique<InstrumentSimulator>(kind));
        AttachSimulator(rec, *sims_.back());
        return *sims_.back();
    }

    SimLibrary i1{"libi1Pro.so"};
    SimLibrary i1Pro3{"libi1Pro3.so"};
    std::unique_ptr<TestApplication> application;

private:
    std::vector<std::unique_ptr<InstrumentSimulator>> sims_;
};
