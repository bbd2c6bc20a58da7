/*
 * Computes what a simulated instrument would see, and keeps the call log and the requested
 * failures. Reflectance and Emission turn the current target and variant into a value per
 * wavelength; NextVariation supplies the factor by which a reading is scaled. The file's mutex
 * guards the log and the failure list, which the exported functions reach through Log and Fail.
 */
#include "SimWorld.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace sim {
namespace {

struct Failure {
    std::string function; // empty: any function
    // Matching calls still to come, including the one that fails: 1 means the next.
    int64_t left;
    int64_t code;
};

std::mutex mutex;
std::string log;
std::vector<Failure> failures;

double Bell(double nm, double centre, double width)
{
    const double x = (nm - centre) / width;
    return std::exp(-x * x);
}

double Planck(double nm, double kelvin)
{
    const double c2 = 1.4388e7; // nm K
    // Constant factors are left out; Emission divides by the value at 560 nm, where they cancel.
    return std::pow(nm, -5.0) / (std::exp(c2 / (nm * kelvin)) - 1.0);
}

} // namespace

double Transmittance(double nm)
{
    return 0.05 + 0.8 * Bell(nm, 500 + 60 * world().variant, 70);
}

World& world()
{
    static World w;
    return w;
}

void ResetWorld()
{
    world() = World{};
    std::lock_guard<std::mutex> lock(mutex);
    log.clear();
    failures.clear();
}

double Reflectance(double nm, int condition)
{
    const World& w = world();
    double r = 0.0;
    double glow = 0.0; // the sample's brightener, excited by the UV in the light
    switch (w.target) {
    case WhiteTile: r = 0.88 + 0.04 * (nm - 380) / 400; break;
    case Sample:
        r = 0.1 + 0.6 * Bell(nm, 450 + 80 * w.variant, 60);
        glow = Bell(nm, 440, 20);
        break;
    default: return 0.01; // nothing under the aperture
    }
    switch (condition) {
    case 1: return r + 0.03 * glow;            // D50: more UV, more glow
    case 2: return nm < 400 ? r * 0.5 : r;     // UV cut: no glow, less light below 400 nm
    case 3: return r * 0.92 + 0.01 * glow;     // the polariser removes the surface gloss
    default: return r + 0.01 * glow;           // illuminant A: a little UV
    }
}

double Emission(double nm)
{
    const World& w = world();
    const double box = 0.5 + (nm - 360) / 370;
    switch (w.target) {
    case LightBox: return box;
    case Sample: return box * Transmittance(nm);
    case LightSource:
        if (w.variant == 1)
            return 0.9 * Bell(nm, 450, 12) + 0.7 * Bell(nm, 570, 60);
        return Planck(nm, 2856) / Planck(560, 2856);
    case Display:
        return w.red * Bell(nm, 610, 20) + w.green * Bell(nm, 545, 25) + w.blue * Bell(nm, 450, 15);
    default: return 0.001; // dark
    }
}

double NextVariation()
{
    World& w = world();
    // Counted for queued factors too. The variation depends on this number alone: the first
    // reading after a reset gives 1 + 0.002 * sin(1.7), about 1.002, on each run.
    const int64_t n = ++w.readings;
    if (!w.queuedFactors.empty()) {
        const double f = w.queuedFactors.front();
        w.queuedFactors.pop_front();
        return f;
    }
    return w.noiseFree ? 1.0 : 1.0 + 0.002 * std::sin(1.7 * static_cast<double>(n));
}

void Log(const std::string& call)
{
    std::lock_guard<std::mutex> lock(mutex);
    log += call;
    log += '\n';
}

std::string LogText()
{
    std::lock_guard<std::mutex> lock(mutex);
    return log;
}

void ClearLog()
{
    std::lock_guard<std::mutex> lock(mutex);
    log.clear();
}

bool Fail(const char* function, int64_t& code)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = failures.begin(); it != failures.end(); ++it) {
        if (!it->function.empty() && it->function != function)
            continue;
        // Each matching entry met on the way is counted down until one reaches zero. With left at
        // 2 the first call passes and the second fails; that entry is then erased, and entries
        // behind it do not count the call.
        if (--it->left > 0)
            continue;
        code = it->code;
        failures.erase(it);
        return true;
    }
    return false;
}

void SetFailure(const char* function, int64_t nth, int64_t code)
{
    std::lock_guard<std::mutex> lock(mutex);
    // A null name is stored as empty and so matches any function; a count below 1 becomes 1, the
    // next call.
    failures.push_back({function ? function : "", nth < 1 ? 1 : nth, code});
}

} // namespace sim
