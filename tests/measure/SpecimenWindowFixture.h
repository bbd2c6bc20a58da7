#pragma once
// Window tests of the light, monitor and transmissive windows: the recording
// windows, and a fixture that also closes the light and monitor windows, the
// swatch and a collection after each test.
#include "RecordingWindows.h"

#include "MeasureWindowFixture.h"
#include "instruments/MYIROModule.h"
#include "measure/WinMonitorSpec.h"

#include <QCoreApplication>
#include <QPointer>

class SpecimenWindowTest : public MeasureWindowTest {
protected:
    void SetUp() override
    {
        MeasureWindowTest::SetUp();
        MYIROModule::isMeasureCompleted = false;
        delete WinMonitorSpec::Existing();  // the monitor swatch is built only by what a test does
    }
    void TearDown() override
    {
        for (QWidget* w : {static_cast<QWidget*>(WinMeasSpecEmis::Existing()),
                           static_cast<QWidget*>(WinMeasSpecEmisMon::Existing())})
            if (w)
                w->close();
        delete WinMonitorSpec::Existing();
        delete collection_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MYIROModule::isMeasureCompleted = false;
        MeasureWindowTest::TearDown();
    }

    void Connect(const char* name, int64_t spectrumType = 0)
    {
        application->InstrumentConnected = true;
        application->InstrumentName = name;
        application->SpectrumType = spectrumType;
        if (std::string(name) == "Spectrolino")
            SpectrolinoHoldingNothing();
    }

    template <typename W>
    W* Open()
    {
        return OpenWindow<W>();
    }

    WinCollection* FrontCollection() { return collection_ = ShowFrontCollection(); }

private:
    QPointer<WinCollection> collection_;
};
