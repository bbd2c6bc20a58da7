#pragma once
// What the simulated instruments look at and how they keep their books: the
// target under the instrument, the call log that tests read, and failures a
// test asks for. Each simulator library holds its own copy.
#include <cstdint>
#include <deque>
#include <string>

#define SIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace sim {

enum Target { Nothing = 0, WhiteTile = 1, LightBox = 2, Sample = 3, LightSource = 4, Display = 5 };

struct World {
    int target = WhiteTile;
    int variant = 0;
    double red = 1, green = 1, blue = 1;
    bool noiseFree = false;
    int64_t readings = 0;
    // Factors of the next readings, one per measurement, before any variation:
    // a test knows each press's spectrum exactly.
    std::deque<double> queuedFactors;
};

World& world();
void ResetWorld();

// Reflectance factor (0..1) of the target under condition 0 M0, 1 M1, 2 M2, 3 M3.
double Reflectance(double nm, int condition);
// Transmittance factor (0..1) of the sample of the current variant.
double Transmittance(double nm);
// Relative radiance of what the instrument sees in emission (about 1 at its peak):
// a sample lies on the light box, so it passes the box's light times its transmittance.
double Emission(double nm);
// The factor of the next reading: the next queued factor when a test queued
// one, else a small deterministic variation, 1 when noise-free.
double NextVariation();

void Log(const std::string& call);
std::string LogText();
void ClearLog();

// Counts a call of the function; true with the code when a test asked it to fail.
bool Fail(const char* function, int64_t& code);
void SetFailure(const char* function, int64_t nth, int64_t code);

} // namespace sim

// The controls every simulator library exports for tests.
#define SIM_COMMON_CONTROLS(ResetLibrary)                                                     \
    SIM_EXPORT void Sim_Reset() { sim::ResetWorld(); ResetLibrary(); }                       \
    SIM_EXPORT void Sim_SetTarget(int kind, int variant)                                     \
    {                                                                                         \
        sim::world().target = kind;                                                           \
        sim::world().variant = variant;                                                       \
    }                                                                                         \
    SIM_EXPORT void Sim_SetDisplayColor(double r, double g, double b)                        \
    {                                                                                         \
        sim::world().target = sim::Display;                                                   \
        sim::world().red = r;                                                                 \
        sim::world().green = g;                                                               \
        sim::world().blue = b;                                                                \
    }                                                                                         \
    SIM_EXPORT void Sim_SetNoiseFree(int on) { sim::world().noiseFree = on != 0; }           \
    SIM_EXPORT void Sim_QueueFactor(double f) { sim::world().queuedFactors.push_back(f); }   \
    SIM_EXPORT void Sim_FailCall(const char* function, int64_t nth, int64_t code)            \
    {                                                                                         \
        sim::SetFailure(function, nth, code);                                                 \
    }                                                                                         \
    SIM_EXPORT int64_t Sim_CallLog(char* buffer, int64_t size)                               \
    {                                                                                         \
        const std::string text = sim::LogText();                                              \
        if (buffer && size > 0) {                                                             \
            const std::size_t n = std::min<std::size_t>(text.size(), size - 1);               \
            text.copy(buffer, n);                                                             \
            buffer[n] = '\0';                                                                 \
        }                                                                                     \
        return static_cast<int64_t>(text.size());                                             \
    }                                                                                         \
    SIM_EXPORT void Sim_ClearLog() { sim::ClearLog(); }
