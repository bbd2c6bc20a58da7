#pragma once
// Acquisition tests against the simulated vendor libraries, loaded by name as
// the application loads them; the measuring windows they opened closed again.
#include "FilingFixture.h"
#include "instruments/FD7Module.h"
#include "instruments/I1Pro3.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "instruments/MYIROModule.h"
#include "instruments/SimLibrary.h"
#include "instruments/VendorLibrary.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "measure/WinMonitorSpec.h"
#include "specimen/Specimen.h"
#include "support/SimulatedI1Pro.h"

#include <array>
#include <cstdlib>
#include <map>
#include <string>

class AcquisitionTest : public FilingTest {
protected:
    void SetUp() override
    {
        FilingTest::SetUp();
        rec.UseDynamicLoader = true;
        setenv("VANTOREL_FRAMEWORKS", VANTOREL_SIM_DIR, 1);
        application->InstrumentConnected = true;
        application->RelSpecimen = std::make_shared<Specimen>();
    }
    void TearDown() override
    {
        for (QWidget* w : {static_cast<QWidget*>(WinMeasSpecRefl::Existing()),
                           static_cast<QWidget*>(WinMeasSpecTrans::Existing()),
                           static_cast<QWidget*>(WinMeasSpecEmis::Existing()),
                           static_cast<QWidget*>(WinMeasSpecEmisMon::Existing()),
                           static_cast<QWidget*>(WinMonitorSpec::Existing())})
            delete w;
        unsetenv("VANTOREL_FRAMEWORKS");
        FilingTest::TearDown();
    }

    // The vendor-library session state the FD-7, eXact and MYIRO-1 tests share:
    // no MYIRO-1 event left from an earlier test, no FD-7 left open after one.
    static void ClearMyiroEvents()
    {
        for (auto* flag : {&MYIROModule::isMeasureCompleted, &MYIROModule::isMeasureFailed,
                           &MYIROModule::isDisConnect})
            *flag = false;
    }
    void EndVendorSession()
    {
        if (FD7Module::FDDevice)
            FD7Module::FD_CloseDevice(FD7Module::FDDevice);
        application->currentInstrument.reset();
    }

    // The simulated i1Pro, reset, found and opened as the connection opens it.
    void OpenI1Pro()
    {
        application->i1Device = OpenSimulatedI1Pro();
        ASSERT_NE(application->i1Device, nullptr);
    }
    // The simulated i1Pro library as installed, less one function.
    void WithoutI1ProFunction(const std::string& missing)
    {
        InstallLibraryWithout(rec, "libi1Pro.so",
                              {"I1_TriggerMeasurement", "I1_GetButtonStatusD", "I1_GetNumberOfAvailableSamples",
                               "I1_GetSpectrum", "I1_GetOption", "I1_SetOption"},
                              missing);
    }
    void WithoutI1ProTrigger() { WithoutI1ProFunction("I1_TriggerMeasurement"); }
    // The simulated i1Pro3 of the given kind, opened and calibrated in every
    // mode it lists, then left in `mode`, as calibration leaves it.
    void OpenI1Pro3(const char* kind, const char* mode = "ReflectanceSpot")
    {
        const SimLibrary pro3("libi1Pro3.so");
        pro3.Reset();
        pro3.Control<void (*)(int, const char*)>("Sim_SetDevices")(1, kind);
        std::array<void*, 9> list{};
        uint32_t count = 0;
        I1Pro3Module::I1Pro3GetDevices(list, count);
        application->i1Pro3Device = list[0];
        ASSERT_EQ(I1Pro3Module::I1Pro3OpenDevice(list[0]), 0);
        ASSERT_TRUE(I1Pro3::Calibrate_i1Pro3_AllModes(*application));
        ASSERT_EQ(I1Pro3Module::I1Pro3SetOption(list[0], "MeasurementMode", mode), 0);
    }
};
