// Every value of a light source's metrics (CCT, Duv, the CIE 13.3 indices and
// the TM-30 values) for lights across the range the rendering accepts and
// beyond it, on and off the Planckian locus, compared bit for bit with the
// values of the code before its search and sums were reworked for speed (a
// digest per field names the field that moved).
#include "colour/ColorModule.h"
#include "support/Illuminants.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// FNV-1a over the bit patterns of the values, in order.
struct Digest {
    uint64_t h = 0xcbf29ce484222325ull;
    void Add(double v)
    {
        const auto bits = std::bit_cast<uint64_t>(v);
        for (int b = 0; b < 8; ++b) {
            h ^= (bits >> (8 * b)) & 0xff;
            h *= 0x100000001b3ull;
        }
    }
    template <class A>
    void AddAll(const A& a)
    {
        if constexpr (requires { a.Read(); }) {
            AddAll(a.Read());
        } else {
            for (std::size_t i = 0; i < a.size(); ++i)
                Add(static_cast<double>(a[i]));
        }
    }
};

using Digests = std::map<std::string, Digest>;

void AddLight(Digests& d, const Specimen& s)
{
#define VALUE(name) d[#name].Add(static_cast<double>(s.Derived().name))
    VALUE(xc); VALUE(yc); VALUE(uprime); VALUE(vprime); VALUE(CCT); VALUE(duv);
    VALUE(CRIAvailable); VALUE(CRI8); VALUE(CRI14);
    VALUE(TMAvailable); VALUE(TMRf); VALUE(TMRg); VALUE(TMSPDRefMax); VALUE(TMSPDTstMax);
#undef VALUE
#define VALUES(name) d[#name].AddAll(s.Derived().name)
    VALUES(CRIR); VALUES(CRIdEab); VALUES(TMRfces); VALUES(TMdEJab);
    VALUES(TMhbinaref); VALUES(TMhbinbref); VALUES(TMhbinatest); VALUES(TMhbinbtest); VALUES(TMxref); VALUES(TMyref);
    VALUES(TMxtst); VALUES(TMytst); VALUES(TMrcs); VALUES(TMrhs); VALUES(TMlcf); VALUES(TMSPDRef); VALUES(TMSPDTst);
#undef VALUES
}

// A green excess (k > 0) lifts a light above the locus, a deficit drops it below.
std::vector<double> Tinted(std::vector<double> spd, double k)
{
    for (int i = 0; i < 401; ++i) {
        const double g = (380.0 + i - 540.0) / 40.0;
        spd[i] *= 1.0 + k * std::exp(-g * g);
    }
    return spd;
}

std::vector<double> Planckian(double T)
{
    std::vector<double> spd(401);
    ColorModule::CreatePlanckianIlluminant(T, spd);
    return spd;
}

// Blackbodies and daylights on both sides of every temperature where the
// references change (4000, 5000 K), the daylight locus its polynomial (7000 K)
// and the rendering its range (1000, 25000 K), each also off the locus; the
// standard illuminants; white LEDs of a blue pump and a phosphor.
std::vector<std::vector<double>> Lights()
{
    std::vector<std::vector<double>> lights;
    for (double T : {1000.0, 1200.0, 1667.0, 1700.0, 2000.0, 2500.0, 2856.0, 3000.0, 3500.0, 3999.0, 4000.0,
                     4001.0, 4500.0, 4999.0, 5000.0, 5001.0, 5500.0, 6504.0, 7000.0, 7001.0, 8000.0, 10000.0,
                     15000.0, 20000.0, 24999.0, 25000.0, 25001.0, 40000.0}) {
        for (double k : {0.0, 0.12, -0.12, 0.4})
            lights.push_back(Tinted(Planckian(T), k));
    }
    for (double T : {4000.0, 4999.0, 5000.0, 6504.0, 7000.0, 7001.0, 9000.0, 12000.0, 20000.0, 25000.0}) {
        std::vector<double> spd(401);
        ColorModule::CreateDIlluminant(T, spd);
        lights.push_back(spd);
        lights.push_back(Tinted(spd, -0.2));
    }
    for (int code = 0; code < 30; ++code)
        lights.push_back(Illuminant(code));
    for (double phosphor : {550.0, 565.0, 580.0, 595.0, 610.0}) {
        for (double blue : {0.4, 1.0, 1.6}) {
            std::vector<double> spd(401);
            for (int i = 0; i < 401; ++i) {
                const double nm = 380.0 + i;
                const double p = (nm - 452.0) / 9.5, q = (nm - phosphor) / 55.0;
                spd[i] = blue * std::exp(-0.5 * p * p) + std::exp(-0.5 * q * q);
            }
            lights.push_back(spd);
        }
    }
    return lights;
}

Digests LightValues()
{
    FillTables();
    Digests d;
    for (const auto& spd : Lights()) {
        for (const int64_t observer : {0, 1}) {
            Specimen light = LightOnTheGrid(spd);
            light.ComputeColorimetry(observer, Illuminant(2), false, nullptr, false, nullptr, 64.0, 0.69, 1.0, 1.0,
                                     IdentityMatrix(), 1.0, 0);
            AddLight(d, light);
        }
        // The search from starting guesses off its own temperature, some of
        // them partly or wholly outside the temperatures it usually searches.
        double cct, up, vp;
        Describe(spd, cct, up, vp);
        for (const double guess : {cct, 1e6 / 1030.0, 900.0, 70000.0, 1e6})
            d["PlanckianDuv"].Add(ColorModule::PlanckianDuv(up, vp, guess));
    }
    // Blackbody spectra asked for in turn and again.
    for (const double T : {2856.0, 2856.0, 6500.0, 2856.0, 1000.0, 25000.0, 6500.0})
        d["CreatePlanckianIlluminant"].AddAll(Planckian(T));
    return d;
}

// Printed by VANTOREL_PRINT_DIGESTS=1 test_colour --gtest_filter=LightMetrics.* from the code as it was
// before (commit 6b2eaf9), on x86-64.
const std::map<std::string, uint64_t>& Expected()
{
    static const std::map<std::string, uint64_t> expected = {
#include "LightMetrics_expected.inc"
    };
    return expected;
}

TEST(LightMetrics, EveryValueIsTheSameToTheLastBit)
{
    const Digests got = LightValues();
    if (std::getenv("VANTOREL_PRINT_DIGESTS")) {
        for (const auto& [name, digest] : got)
            std::printf("    {\"%s\", 0x%016" PRIx64 "ull},\n", name.c_str(), digest.h);
    }
    ASSERT_EQ(got.size(), Expected().size());
    for (const auto& [name, digest] : got) {
        const auto it = Expected().find(name);
        ASSERT_NE(it, Expected().end()) << name;
        EXPECT_EQ(digest.h, it->second) << name << " differs";
    }
}

} // namespace
