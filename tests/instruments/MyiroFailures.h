#pragma once
// The ways a started MYIRO-1 measurement can end badly on the simulated
// library, with the message each one gives.
#include "instruments/SimLibrary.h"

#include <array>

struct MyiroFailure {
    const char* what;
    void (*cause)(const SimLibrary&);
    const char* message;
};

inline const std::array<MyiroFailure, 3>& MyiroFailures()
{
    static const std::array<MyiroFailure, 3> failures = {{
        {"failed event", [](const SimLibrary& s) { s.Control<void (*)()>("Sim_FailNextMeasurement")(); },
         "The MYIRO-1 reported a failed measurement."},
        {"disconnected event", [](const SimLibrary& s) { s.Control<void (*)(int)>("Sim_SetMeasureOutcome")(6); },
         "The MYIRO-1 has been disconnected."},
        {"no event", [](const SimLibrary& s) { s.Control<void (*)(int)>("Sim_SetMeasureOutcome")(0); },
         "The MYIRO-1 did not finish the measurement in time."},
    }};
    return failures;
}
