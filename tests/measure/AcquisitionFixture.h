#pragma once
// Acquisition tests against the simulated vendor libraries, loaded by name as
// the application loads them; the measuring windows they opened closed again.
#include "FilingFixture.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "specimen/Specimen.h"

#include <cstdlib>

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
                           static_cast<QWidget*>(WinMeasSpecEmisMon::Existing())})
            delete w;
        unsetenv("VANTOREL_FRAMEWORKS");
        FilingTest::TearDown();
    }
};
