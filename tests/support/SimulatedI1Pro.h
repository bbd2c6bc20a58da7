#pragma once
// The simulated vendor libraries as a test program reaches them: loaded by the
// system's dynamic loader from the build's folder (VANTOREL_SIM_DIR), and the
// simulated i1Pro reset, found and opened as the connection window leaves it.
#include "testing/RecordingPlatform.h"
#include "instruments/I1ProModule.h"
#include "instruments/SimLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

// For the length of a test: the platform loads the simulated libraries.
class SimulatedLibraries {
public:
    explicit SimulatedLibraries(RecordingPlatform& rec)
    {
        rec.UseDynamicLoader = true;
        setenv("VANTOREL_FRAMEWORKS", VANTOREL_SIM_DIR, 1);
    }
    ~SimulatedLibraries() { unsetenv("VANTOREL_FRAMEWORKS"); }
    SimulatedLibraries(const SimulatedLibraries&) = delete;
    SimulatedLibraries& operator=(const SimulatedLibraries&) = delete;
};

// The simulated i1Pro with its state from earlier tests cleared, found and
// opened; its device handle (null, and the test failed, when it did not open).
inline void* OpenSimulatedI1Pro()
{
    SimLibrary("libi1Pro.so").Reset();
    std::array<void*, 9> list{};
    int64_t count = 0;
    EXPECT_EQ(I1ProModule::I1GetDevices(list, count), 0);
    EXPECT_EQ(count, 1);
    if (count < 1 || I1ProModule::I1OpenDevice(list[0]) != 0) {
        ADD_FAILURE() << "the simulated i1Pro did not open";
        return nullptr;
    }
    return list[0];
}
