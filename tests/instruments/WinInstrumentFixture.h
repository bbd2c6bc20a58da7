#pragma once
// The instrument connection window against the simulated vendor libraries:
// a fresh application object per test, the window closed after it.
#include "app/App.h"
#include "instruments/WinInstrument.h"

#include "SimFixture.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QStringList>

#include <memory>

class WinInstrumentTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        rec.SerialPorts = {"ttyS0", "ttyUSB0"};
        i1.Reset();
        i1Pro3.Reset();
        application = std::make_unique<App>();
    }
    void TearDown() override
    {
        CloseWindow();
        application.reset();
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

    SimLibrary i1{"libi1Pro.so"};
    SimLibrary i1Pro3{"libi1Pro3.so"};
    std::unique_ptr<App> application;
};
