#pragma once
// Tests of the instrument drivers against the simulated vendor libraries,
// loaded by the dynamic loader from the build's Frameworks folder.
#include "SimTargets.h"
#include "testing/RecordingPlatform.h"
#include "instruments/SimLibrary.h"
#include "instruments/InstrumentSession.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>


class SimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec.UseDynamicLoader = true;
        setPlatform(&rec);
        setenv("VANTOREL_FRAMEWORKS", VANTOREL_SIM_DIR, 1);
        app.RelSpecimen = std::make_shared<Specimen>();
    }
    void TearDown() override
    {
        unsetenv("VANTOREL_FRAMEWORKS");
        setPlatform(nullptr);
    }

    RecordingPlatform rec;
    InstrumentSession app;
};
