#include "colour/Resampling.h"
#include "common/Dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr int kSteps[] = {2, 3, 4, 5, 10};

// What the full resampling says: it is the road the cheap answer must agree with.
bool ResampledAndClipped(const std::vector<double>& s, int64_t start, int64_t end, int64_t inc, int64_t count)
{
    std::vector<double> out(401);
    bool clipped = false;
    return ColorModule::ResampleTo1nm(s, start, end, inc, count, out, true, clipped) && clipped;
}

double Uniform(std::mt19937_64& rng, double lo, double hi)
{
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

struct Kind {
    const char* name;
    std::function<double(std::mt19937_64&, double x)> sample;  // x: 0 .. 1 over the spectrum
    bool smooth = false;  // a sum of waves of random phase rather than noise
};

std::vector<double> Make(std::mt19937_64& rng, const Kind& kind, int64_t n)
{
    std::vector<double> s(static_cast<std::size_t>(n));
    const double phase = Uniform(rng, 0, 6.3), wave = Uniform(rng, 2, 12), depth = Uniform(rng, 0, 1);
    for (int64_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n - 1);
        s[static_cast<std::size_t>(i)] =
            kind.smooth ? 0.485 + 0.465 * (depth * std::sin(wave * x + phase) + (1 - depth) * std::cos(2.7 * x - phase))
                        : kind.sample(rng, x);
    }
    return s;
}

const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {"smooth reflective", nullptr, true},
        {"rough", [](std::mt19937_64& r, double) { return Uniform(r, 0.0, 1.0); }},
        {"rough reflective", [](std::mt19937_64& r, double) { return Uniform(r, 0.02, 0.95); }},
        {"dips to 0",
         [](std::mt19937_64& r, double x) { return Uniform(r, 0, 1) < 0.3 ? 0.0 : 0.5 + 0.5 * std::cos(17 * x); }},
        {"zeros of either sign",
         [](std::mt19937_64& r, double) {
             const double u = Uniform(r, 0, 1);
             return u < 0.3 ? 0.0 : u < 0.6 ? -0.0 : 0.3 * u;
         }},
        {"a few negatives",
         [](std::mt19937_64& r, double) {
             const double u = Uniform(r, 0, 1);
             return u < 0.05 ? -1e-3 * u : 0.2 + u;
         }},
        {"tiny level with spikes",
         [](std::mt19937_64& r, double) {
             const double u = Uniform(r, 0, 1);
             return u < 0.1 ? 0.9 : 1e-3 * u;
         }},
        {"steep edge",
         [](std::mt19937_64& r, double x) { return (x < 0.5 ? 0.001 : 0.9) + 0.001 * Uniform(r, 0, 1); }},
        {"not finite here and there",
         [](std::mt19937_64& r, double) {
             const double u = Uniform(r, 0, 1);
             if (u < 0.02)
                 return std::nan("");
             if (u < 0.04)
                 return std::numeric_limits<double>::infinity();
             if (u < 0.06)
                 return -std::numeric_limits<double>::infinity();
             return 0.1 + u;
         }},
        {"huge", [](std::mt19937_64& r, double) { return Uniform(r, 0, 1) < 0.1 ? 1e306 : Uniform(r, 0, 1e299); }},
        {"near the largest double",
         [](std::mt19937_64& r, double) {
             const double u = Uniform(r, 0, 1);
             return u < 0.3 ? std::numeric_limits<double>::max() * u : u < 0.5 ? 1e300 * u : 1e-3 * u;
         }},
        {"where a weighted sample overflows",
         [](std::mt19937_64& r, double) {
             const double v = std::numeric_limits<double>::max() / Uniform(r, 6e4, 1.7e5);
             return Uniform(r, 0, 1) < 0.3 ? v * Uniform(r, 3, 9) : v;
         }},
        {"below the smallest normal", [](std::mt19937_64& r, double) { return 1e-310 * Uniform(r, -0.1, 0.9); }},
        {"small scale", [](std::mt19937_64& r, double) { return Uniform(r, 0, 1e-300); }},
    };
    return kinds;
}

// The builds of the processor's widest extension and the plain ones.
template <class F>
void InEveryBuild(F&& body)
{
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain build" : "widest build");
        const bool before = Dispatch::SetPlainCode(plain);
        body();
        Dispatch::SetPlainCode(before);
    }
}

} // namespace

// Random spectra of every kind, every step, ranges over the whole grid and
// short ones: the same answer as the full resampling for each.
TEST(ResampleClips, AgreesWithTheResamplingOnRandomSpectra)
{
    InEveryBuild([] {
        std::mt19937_64 rng(20270103);
        int clips = 0, clean = 0;
        for (const int S : kSteps) {
            for (const Kind& kind : Kinds()) {
                SCOPED_TRACE(testing::Message() << S << " nm, " << kind.name);
                for (int round = 0; round < 1500; ++round) {
                    const int64_t maxCount = 400 / S + 1;
                    const int64_t count =
                        round % 4 == 0 ? maxCount : std::uniform_int_distribution<int64_t>(6, maxCount)(rng);
                    const int64_t start = std::uniform_int_distribution<int64_t>(380, 780 - S * (count - 1))(rng);
                    const int64_t end = start + S * (count - 1);
                    const std::vector<double> s = Make(rng, kind, count);
                    const bool expected = ResampledAndClipped(s, start, end, S, count);
                    (expected ? clips : clean) += 1;
                    ASSERT_EQ(ColorModule::ResampleClips(s, start, end, S, count), expected)
                        << "round " << round << ", " << count << " samples from " << start;
                }
            }
        }
        // Both answers come up often, or the draw shows little.
        EXPECT_GT(clips, 2000);
        EXPECT_GT(clean, 2000);
    });
}

// A spike on a level: the level at which the deepest dip beside the spike
// just reaches 0, found on the resampling's own values, and the levels a few
// units in the last place either side of it, where only the values' exact
// rounding decides.
TEST(ResampleClips, AgreesToTheLastBitWhereAValueJustReachesZero)
{
    InEveryBuild([] {
        for (const int S : kSteps) {
            for (const int at : {1, 2, 3, 7}) {  // near the start the extension takes part
                for (const double height : {0.9, 1.0, 3e-7, 1e-200}) {
                    SCOPED_TRACE(testing::Message() << S << " nm, spike at " << at << " of " << height);
                    const int64_t count = 12;
                    const int64_t end = 400 + S * (count - 1);
                    std::vector<double> s(count);
                    const auto spectrum = [&](double level) {
                        std::fill(s.begin(), s.end(), level);
                        s[static_cast<std::size_t>(at)] = height;
                        return s;
                    };
                    double lo = 0, hi = height;  // clipped at lo, not at hi
                    ASSERT_TRUE(ResampledAndClipped(spectrum(lo), 400, end, S, count));
                    ASSERT_FALSE(ResampledAndClipped(spectrum(hi), 400, end, S, count));
                    for (int i = 0; i < 200 && std::nextafter(lo, hi) < hi; ++i) {
                        const double mid = lo + (hi - lo) / 2;
                        (ResampledAndClipped(spectrum(mid), 400, end, S, count) ? lo : hi) = mid;
                    }
                    double level = lo;
                    for (int u = 0; u < 8; ++u)
                        level = std::nextafter(level, 0.0);
                    for (int u = 0; u < 16; ++u, level = std::nextafter(level, 1.0)) {
                        spectrum(level);
                        ASSERT_EQ(ColorModule::ResampleClips(s, 400, end, S, count),
                                  ResampledAndClipped(s, 400, end, S, count))
                            << level;
                    }
                }
            }
        }
    });
}

// Which values count: a sample below 0 does, wherever it lies in the range;
// zeros of either sign and values that are not numbers do not, nor does a
// level, whose values are the level to the bit.
TEST(ResampleClips, CountsWhatTheResamplingRaises)
{
    struct Case {
        const char* what;
        std::vector<double> s;
        bool clips;
    };
    const Case cases[] = {
        {"level", std::vector<double>(8, 0.5), false},
        {"a sample below 0", {0.5, 0.5, 0.5, -0.1, 0.5, 0.5, 0.5, 0.5}, true},
        {"the first sample below 0", {-1e-300, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, true},
        {"the last sample not a number", {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, std::nan("")}, false},
        {"negative zeros", std::vector<double>(8, -0.0), false},
        {"zeros", std::vector<double>(8, 0.0), false},
        {"not numbers", std::vector<double>(8, std::nan("")), false},
        {"a spike between zeros", {0, 0, 0, 0.8, 0, 0, 0, 0}, true},
        {"rising steeply into the end", {0, 0, 0, 0, 0, 0, 0.2, 0.9}, true},
    };
    InEveryBuild([&] {
        for (const int S : kSteps)
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << S << " nm, " << c.what);
                const int64_t n = static_cast<int64_t>(c.s.size());
                const int64_t end = 420 + S * (n - 1);
                EXPECT_EQ(ResampledAndClipped(c.s, 420, end, S, n), c.clips);
                EXPECT_EQ(ColorModule::ResampleClips(c.s, 420, end, S, n), c.clips);
            }
    });
}

// Arguments drawn around and beyond what the resampling takes: counts from
// none to more than the array, ranges off the grid, ends that do not follow
// from the count, other steps. The same answer wherever it answers, false
// wherever it refuses, and ResampleTakes tells which.
TEST(ResampleClips, RefusesWhatTheResamplingRefuses)
{
    std::mt19937_64 rng(7);
    std::vector<double> s(340);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = i % 9 == 4 ? 0.9 : 0.004;  // clips wherever enough of it is taken
    int taken = 0;
    for (int round = 0; round < 100000; ++round) {
        const int64_t inc = round % 7 == 0 ? std::uniform_int_distribution<int64_t>(-1, 12)(rng)
                                           : kSteps[std::uniform_int_distribution<int>(0, 4)(rng)];
        const int64_t count = std::uniform_int_distribution<int64_t>(-2, 320)(rng);
        const int64_t start = std::uniform_int_distribution<int64_t>(360, 800)(rng);
        const int64_t end = round % 2 == 0 ? start + inc * (count - 1) : std::uniform_int_distribution<int64_t>(360, 800)(rng);
        const std::size_t size = round % 5 == 0 ? std::uniform_int_distribution<std::size_t>(0, 340)(rng) : s.size();
        const std::vector<double> in(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(size));
        std::vector<double> out(401);
        bool clipped = false;
        const bool takes = ColorModule::ResampleTo1nm(in, start, end, inc, count, out, true, clipped);
        taken += takes;
        ASSERT_EQ(ColorModule::ResampleTakes(in, start, end, inc, count), takes)
            << inc << " nm, " << count << " of " << size << " samples, " << start << ".." << end;
        ASSERT_EQ(ColorModule::ResampleClips(in, start, end, inc, count), takes && clipped)
            << inc << " nm, " << count << " of " << size << " samples, " << start << ".." << end;
    }
    EXPECT_GT(taken, 1000);  // the draw reaches the accepted arguments too
    // The smallest and largest counts each step takes.
    for (const int S : kSteps) {
        SCOPED_TRACE(S);
        EXPECT_TRUE(ColorModule::ResampleClips(s, 400, 400 + 5 * S, S, 6));
        EXPECT_FALSE(ColorModule::ResampleClips(s, 400, 400 + 4 * S, S, 5));
        const int64_t most = (400 + 1) / S + 3;  // the last two intervals placed back from 780 nm
        EXPECT_EQ(ColorModule::ResampleClips(s, 380, 780, S, most), ResampledAndClipped(s, 380, 780, S, most));
        EXPECT_FALSE(ColorModule::ResampleClips(s, 380, 780, S, most + 1));
        EXPECT_FALSE(ResampledAndClipped(s, 380, 780, S, most + 1));
    }
}
