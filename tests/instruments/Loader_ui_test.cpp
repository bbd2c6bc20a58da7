// The application's own loader reaches the simulated libraries as it would the makers'.
#include "instruments/FD7Module.h"
#include "instruments/I1ProModule.h"
#include "instruments/VendorLibrary.h"
#include "instruments/SimLibrary.h"
#include "instruments/eXactModule.h"
#include "ui/QtPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(InstrumentLoader, TheQtPlatformLoadsEachLibraryOnceAndKeepsIt)
{
    QtPlatform qt;
    setPlatform(&qt);
    setenv("VANTOREL_FRAMEWORKS", VANTOREL_SIM_DIR, 1);
    // The libraries stay loaded from test to test: start them as plugged in
    // and unused, whatever ran before.
    SimLibrary("libeXact.so").Reset();
    SimLibrary("libi1Pro.so").Reset();
    EXPECT_TRUE(eXactModule::eXact_Connect());
    const LibraryHandle first = qt.OpenLibrary(VendorLibraryPath("libeXact.so"));
    EXPECT_EQ(qt.OpenLibrary(VendorLibraryPath("libeXact.so")), first);
    EXPECT_EQ(eXactModule::eXact_GetSerialNum(), "1234567"); // the connection lives on in the library

    std::array<void*, 9> list{};
    int64_t count = 0;
    EXPECT_EQ(I1ProModule::I1GetDevices(list, count), 0);
    EXPECT_EQ(count, 1);

    // A missing function ends the action with a message, not in the event loop.
    setenv("VANTOREL_FRAMEWORKS", "/nonexistent", 1);
    EXPECT_THROW(FD7Module::FD_DoMeasurement(nullptr), FunctionNotFoundError);
    unsetenv("VANTOREL_FRAMEWORKS");
    setPlatform(nullptr);
}
