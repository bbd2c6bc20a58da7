#include "difference/DifferenceCalculation.h"

#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Specimen Lab(double L, double a, double b, int64_t type = 3)
{
    Specimen s;
    s.Type = type;
    s.Yt = 20; // a colour with a chromaticity
    s.Derived().Lstar = L;
    s.Derived().astar = a;
    s.Derived().bstar = b;
    s.Derived().Cstarab = std::hypot(a, b);
    double h = std::atan2(b, a) * 180.0 / M_PI;
    s.Derived().hab = h < 0 ? h + 360.0 : h;
    return s;
}

} // namespace

TEST(DifferencePairing, OneReferenceServesEveryTestElseRowByRow)
{
    struct Case {
        int64_t Row, Refs, Expected;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{7, 1, 0}, Case{0, 0, -1}, Case{1, 2, 1}, Case{2, 2, -1},
                          Case{4, 5, 4}, Case{-1, 1, -1}})
        EXPECT_EQ(PairedReferenceRow(c.Row, c.Refs), c.Expected) << c.Row << " of " << c.Refs;
}

TEST(DifferencePass, SlotsFollowRowsAndUnpairedOrMismatchedSlotsHoldNoValue)
{
    const Specimen r0 = Lab(50, 10, 0), r1 = Lab(60, 0, 0);
    const Specimen t0 = Lab(52, 0, 10), t1 = Lab(61, 3, 4, 4), t2 = Lab(70, 0, 0);
    DifferenceState d;
    d.PassFail = "dE(ab)";
    CalculateDeltas(d, {&r0, &r1}, {&t0, &t1, &t2});
    ASSERT_EQ(d.dEab.size(), 3u);
    EXPECT_EQ(d.Mismatch, (std::vector<bool>{false, true, false}));
    EXPECT_DOUBLE_EQ(d.dLstar[0], 2.0);
    EXPECT_TRUE(std::isnan(d.dLstar[1]));  // two spectrum types
    EXPECT_TRUE(std::isnan(d.dEab[1]));
    EXPECT_TRUE(std::isnan(d.dEab[2]));    // no reference of its own
    EXPECT_FALSE(d.Mismatch[2]);

    // With one reference every row is paired with it.
    CalculateDeltas(d, {&r1}, {&t0, &t2});
    EXPECT_EQ(d.dEab.size(), 2u);
    EXPECT_DOUBLE_EQ(d.dLstar[1], 10.0);
    EXPECT_EQ(d.Mismatch, (std::vector<bool>{false, false}));
}

TEST(DifferencePass, HueDifferencesCarryTheSenseOfTheTest)
{
    DifferenceState d;
    const Specimen red = Lab(50, 10, 0), yellow = Lab(50, 0, 10);
    CalculateDeltas(d, {&red}, {&yellow});
    EXPECT_NEAR(d.dhab[0], std::sqrt(200.0), 1e-9);  // the test's hue angle is the larger
    CalculateDeltas(d, {&yellow}, {&red});
    EXPECT_NEAR(d.dhab[0], -std::sqrt(200.0), 1e-9);

    // ∆Ec from a neutral reference is the test's chroma.
    const Specimen grey = Lab(50, 0, 0), chromatic = Lab(50, 3, 4);
    CalculateDeltas(d, {&grey}, {&chromatic});
    EXPECT_DOUBLE_EQ(d.dEc[0], 5.0);
    EXPECT_DOUBLE_EQ(d.dhab[0], 0.0);

    // CIECAM02 hue angles are differenced on the circle: 359° to 1° is +2°.
    Specimen a = Lab(50, 1, 1), b = Lab(50, 1, 1);
    a.Derived().HCAM02 = 359;
    b.Derived().HCAM02 = 1;
    CalculateDeltas(d, {&a}, {&b});
    EXPECT_NEAR(d.dhCIE[0], 2.0, 1e-12);

    // A black specimen has no chromaticity: its chromatic differences are not available.
    b.Yt = 0;
    CalculateDeltas(d, {&a}, {&b});
    EXPECT_TRUE(std::isnan(d.dhCIE[0]));
    EXPECT_TRUE(std::isnan(d.dhuv[0]));
    EXPECT_TRUE(std::isnan(d.dxc[0]));
    EXPECT_DOUBLE_EQ(d.dLstar[0], 0.0);
}

TEST(DifferencePass, TotalsTakeTheReferenceAsTheStandard)
{
    // Hand-worked CMC(1:1) with the neutral reference as standard: SL = 0.040975·50/(1 + 0.01765·50)
    // = 1.088313, SC = SH = 0.638, ∆L* = 2, ∆C* = 5, ∆H* = 0.
    DifferenceState d;
    const Specimen ref = Lab(50, 0, 0), test = Lab(52, 3, 4);
    CalculateDeltas(d, {&ref}, {&test});
    EXPECT_NEAR(d.dECMC[0], 8.049572, 1e-5);
    EXPECT_NEAR(d.dEab[0], std::sqrt(29.0), 1e-12);
    // CIE94: the geometric mean chroma is 0, so SC = SH = 1.
    EXPECT_NEAR(d.dE94[0], std::sqrt(29.0), 1e-9);
    // The other way round the test is no longer the standard.
    CalculateDeltas(d, {&test}, {&ref});
    EXPECT_GT(std::fabs(d.dECMC[0] - 8.049572), 0.1);

    // CIEDE2000, Sharma, Wu and Dalal (2005), pair 1: 2.0425.
    const Specimen s1 = Lab(50.0, 2.6772, -79.7751), s2 = Lab(50.0, 0.0, -82.7485);
    CalculateDeltas(d, {&s1}, {&s2});
    EXPECT_NEAR(d.dE2000[0], 2.0425, 5e-5);

    // A weight scales its term: kL = 2 halves a lightness-only difference.
    const Specimen l1 = Lab(50, 0, 0), l2 = Lab(54, 0, 0);
    d.kL94 = 2;
    CalculateDeltas(d, {&l1}, {&l2});
    EXPECT_NEAR(d.dE94[0], 2.0, 1e-12);
}

TEST(DifferencePass, TemperaturesAndIntensitiesOfLightSources)
{
    Specimen ref = Lab(50, 0, 0, 0), test = Lab(50, 0, 0, 0);
    ref.Derived().CCT = 6500;
    test.Derived().CCT = 6350;
    ref.Derived().Photometric = 100;
    test.Derived().Photometric = 112.34;
    ref.Derived().Radiometric = 1;
    test.Derived().Radiometric = 1.5;
    DifferenceState d;
    CalculateDeltas(d, {&ref}, {&test});
    EXPECT_DOUBLE_EQ(d.dCCT[0], -150);
    EXPECT_NEAR(d.dPhoto[0], 12.34, 1e-12);
    d.LightUnits = 1;
    CalculateDeltas(d, {&ref}, {&test});
    EXPECT_DOUBLE_EQ(d.dPhoto[0], 0.5);
    // A temperature that was not found never enters a difference.
    test.Derived().CCT = Specimen::kCCTNone;
    CalculateDeltas(d, {&ref}, {&test});
    EXPECT_TRUE(std::isnan(d.dCCT[0]));
}

TEST(DifferencePassFail, TheMetricDecidesAndTheStatisticsCoverThePairs)
{
    DifferenceState d;
    d.ResizeResults(4);
    d.PassFail = "dCCT";
    d.ThreshdCCT = 100;
    d.dCCT = {-300, 50, 100, std::nan("")};
    d.Mismatch = {false, false, false, false};
    PassFailStatistics s = CalculatePassFail(d);
    EXPECT_EQ(d.testpf, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(s.Pairs, 3);
    EXPECT_NEAR(s.Mean, -50.0, 1e-12);
    EXPECT_NEAR(s.StdDev, std::sqrt(((250.0 * 250) + 100 * 100 + 150 * 150) / 3), 1e-9);
    EXPECT_DOUBLE_EQ(s.Maximum, 300);  // the largest absolute difference

    d.PassFail = "dE94";
    d.ThreshdE94 = 1.0;
    d.dE94 = {1.2, 1.0, 0.5, 0.3};
    d.Mismatch = {false, false, false, true};
    s = CalculatePassFail(d);
    EXPECT_EQ(d.testpf, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(s.Pairs, 3);  // the mismatched slot counts for nothing
    EXPECT_DOUBLE_EQ(s.Maximum, 1.2);
    EXPECT_NEAR(s.Mean, 2.7 / 3, 1e-12);

    DifferenceState none;
    none.PassFail = "dE(ab)";
    EXPECT_EQ(CalculatePassFail(none).Pairs, 0);
}

TEST(DifferenceDisplay, LabelsJudgeTheFullValue)
{
    EXPECT_TRUE(WithinThreshold(-0.2, 0.2, false));
    EXPECT_FALSE(WithinThreshold(0.2004, 0.2, false));
    EXPECT_TRUE(WithinThreshold(0.0, 0.0, false));
    EXPECT_FALSE(WithinThreshold(std::nan(""), 5, true));
    EXPECT_EQ(DifferenceText(-3.04, "-#0.0"), "-3.0");
    EXPECT_EQ(DifferenceText(0.00123, "-#0.0000"), "0.0012");
    EXPECT_EQ(DifferenceText(-0.0456, "-#0.000"), "-0.046");
    EXPECT_EQ(DifferenceText(std::nan(""), "-#0.0"), kNotAvailable);
    EXPECT_EQ(DensityPage(0), 1);
    EXPECT_EQ(DensityPage(2), 0);
    EXPECT_EQ(DensityPage(4), 3);
    EXPECT_EQ(PageLabels(1, 1)[0].Threshold, &DifferenceState::Threshdcd);
    EXPECT_EQ(PageLabels(1, 0)[0].Threshold, &DifferenceState::Threshdlux);
}

TEST(DifferencePass, Ciede2000MatchesSharmaWuDalalTestData)
{
    // G. Sharma, W. Wu, E. N. Dalal, "The CIEDE2000 color-difference formula:
    // implementation notes, supplementary test data and mathematical
    // observations", Color Res. Appl. 30 (2005), table 1 (kL = kC = kH = 1).
    struct Pair {
        double L1, a1, b1, L2, a2, b2, dE00;
    };
    const Pair pairs[] = {
        {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425},
        {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615},
        {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412},
        {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000},
        {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461},
        {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065},
        {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492},
        {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644},
        {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},
        {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
    };
    DifferenceState d;
    for (const Pair& p : pairs) {
        const Specimen ref = Lab(p.L1, p.a1, p.b1), test = Lab(p.L2, p.a2, p.b2);
        CalculateDeltas(d, {&ref}, {&test});
        EXPECT_NEAR(d.dE2000[0], p.dE00, 5e-5) << p.L1 << " " << p.a1 << " " << p.b1;
        // The formula is symmetric: either specimen may be the reference.
        CalculateDeltas(d, {&test}, {&ref});
        EXPECT_NEAR(d.dE2000[0], p.dE00, 5e-5);
    }
}

TEST(DifferencePass, Cie94CmcAndMetricHueDifferencesWorkedByHand)
{
    // Reference L* 50, a* 20, b* 0 (C*ab 20, hab 0°); test L* 52, a* 16, b* 12
    // (C*ab 20, hab 36.87°). ∆L* = 2, ∆C*ab = 0, ∆E*ab = √164 = 12.806248,
    // ∆H*ab = √(∆E*ab² − ∆L*² − ∆C*ab²) = √160 = 12.649111, positive: the test's hue is the larger.
    // CIE 116 (CIE94), C*ab the geometric mean 20: SC = 1.9, SH = 1.3,
    //   ∆E94 = √(2² + 160/1.3²) = 9.933507.
    // CMC(l:c) with the reference as standard: SL = 0.040975·50/(1 + 0.01765·50) = 1.088313,
    //   SC = 0.0638·20/(1 + 0.0131·20) + 0.638 = 1.649094, F = √(20⁴/(20⁴ + 1900)) = 0.994115,
    //   T = 0.36 + |0.4·cos(35°)| = 0.687661, SH = SC·(F·T + 1 − F) = 1.137049,
    //   CMC(1:1) = 11.275283, CMC(2:1) = 11.162398.
    Specimen ref = Lab(50, 20, 0), test = Lab(52, 16, 12);
    // The same geometry in CIELUV.
    ref.Derived().ustar = 20;
    ref.Derived().vstar = 0;
    test.Derived().ustar = 16;
    test.Derived().vstar = 12;
    DifferenceState d;
    CalculateDeltas(d, {&ref}, {&test});
    EXPECT_NEAR(d.dEab[0], 12.806248, 1e-6);
    EXPECT_NEAR(d.dhab[0], 12.649111, 1e-6);
    EXPECT_NEAR(d.dhuv[0], 12.649111, 1e-6);
    EXPECT_NEAR(d.dEc[0], 12.649111, 1e-6);
    EXPECT_NEAR(d.dCstarab[0], 0.0, 1e-12);
    EXPECT_NEAR(d.dE94[0], 9.933507, 1e-6);
    EXPECT_NEAR(d.dECMC[0], 11.275283, 1e-6);
    d.CMCl = 2;
    CalculateDeltas(d, {&ref}, {&test});
    EXPECT_NEAR(d.dECMC[0], 11.162398, 1e-6);
}

TEST(DifferencePass, PlainDifferencesAreTestMinusReference)
{
    // Every quantity read straight from the two specimens, status densities included.
    Specimen ref = Lab(50, 0, 0), test = Lab(50, 0, 0);
    struct Field {
        SpecimenQuantity Value;
        std::vector<double> DifferenceState::*Difference;
    };
    const Field fields[] = {
        {&Specimen::Xt, &DifferenceState::dXt},         {&Specimen::Yt, &DifferenceState::dYt},
        {&Specimen::Zt, &DifferenceState::dZt},         {&SpecimenValues::xc, &DifferenceState::dxc},
        {&SpecimenValues::yc, &DifferenceState::dyc},         {&SpecimenValues::SumSpectrum, &DifferenceState::dSum},
        {&SpecimenValues::Lstar, &DifferenceState::dLstar},   {&SpecimenValues::ustar, &DifferenceState::dustar},
        {&SpecimenValues::vstar, &DifferenceState::dvstar},   {&SpecimenValues::Cstaruv, &DifferenceState::dCstaruv},
        {&SpecimenValues::suv, &DifferenceState::dsuv},       {&SpecimenValues::JCAM02, &DifferenceState::dJCIE},
        {&SpecimenValues::CCAM02, &DifferenceState::dCCIE},   {&SpecimenValues::aCAM02, &DifferenceState::dacCIE},
        {&SpecimenValues::bCAM02, &DifferenceState::dbcCIE},  {&SpecimenValues::Vdens, &DifferenceState::dVdens},
        {&SpecimenValues::ISO1dens, &DifferenceState::dISO1}, {&SpecimenValues::ISO2dens, &DifferenceState::dISO2},
        {&SpecimenValues::AdensR, &DifferenceState::dAdensR}, {&SpecimenValues::EdensG, &DifferenceState::dEdensG},
        {&SpecimenValues::IdensB, &DifferenceState::dIdensB}, {&SpecimenValues::MdensR, &DifferenceState::dMdensR},
        {&SpecimenValues::TdensB, &DifferenceState::dTdensB},
    };
    double k = 1;
    for (const Field& f : fields) {
        f.Value.Of(ref) = 10 * k;
        f.Value.Of(test) = 10 * k + k / 8;  // a difference exact in binary
        k += 1;
    }
    DifferenceState d;
    CalculateDeltas(d, {&ref}, {&test});
    k = 1;
    for (const Field& f : fields) {
        EXPECT_DOUBLE_EQ((d.*f.Difference)[0], k / 8) << k;
        k += 1;
    }
}
