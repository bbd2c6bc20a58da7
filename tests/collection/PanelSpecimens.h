/*
 * Builds four specimens from typed-in numbers, and the text table a panel should show for the
 * first of them. The builders share no state: each fills a new Specimen and returns it by value,
 * and nothing here is computed from a spectrum or from another field. A change to one number, say
 * Xt, is therefore not carried into the chromaticity, L*a*b* or u'v' values that belong with it.
 * The table is literal too and does not call the builder, so it has to be edited together with the
 * red specimen.
 */
#pragma once
// Specimens with known colorimetry for the list-column and panel tests. The
// reflective and transmissive ones are the sRGB red and blue primaries under
// D65 and the 2° observer (IEC 61966-2-1 values), the emissive light is CIE
// illuminant A (CIE 15: x 0.44757, y 0.40745, 2856 K), the monitor patch the
// sRGB magenta secondary, whose chromaticity has no correlated colour
// temperature.
#include "specimen/Specimen.h"

#include <array>
#include <string>
#include <vector>

namespace panel_test {

// The fullest of the four: only this one assigns the descriptive texts beyond Id1, and the
// expected panel below is written for its numbers.
inline Specimen ReflectiveRed()
{
    Specimen s;
    s.Type = 3;
    s.NumData = 36;  // measured: the values below stand for its spectrum's
    s.Id1 = "Red tile";
    s.Id2 = "R-01";
    s.Material = "Ceramic";
    s.Manufacturer = "Acme";
    s.Model = "M1";
    s.ProductionDate = "2024-03-01";
    s.SerialNumber = "SN 7";
    s.Originator = "QA";
    s.AcquireDate = "2026-12-17 10:00:00";
    s.Surface = "Gloss";
    s.Instrument = "i1Pro";
    s.Geometry = "45/0";
    s.Aperture = "4.5 mm";
    s.Filter = " M1 ";  // blanks are shown as they are
    // These fix the chromaticity on the next line: the sum is 64.44632, and 41.24564 / 64.44632
    // gives x = 0.64.
    s.Xt = 41.24564; s.Yt = 21.26729; s.Zt = 1.93339;
    s.Derived().xc = 0.64; s.Derived().yc = 0.33;
    s.Derived().SumSpectrum = 123.456;
    // The peak is held twice with different numbers, 0.91234 at 700 and, for the 1 nm data,
    // 0.91876 at 703. The panel expects 0.9188 and 703, so one that read the first pair would show
    // 0.9123 and 700 and be caught. Keep the pairs apart.
    s.Derived().MaxVal = 0.91234; s.Derived().NmMax = 700;
    s.MaxVal1nm = 0.91876; s.NmMax1nm = 703;
    // C* is the length of (a*, b*), sqrt(80.0925² + 67.2032²) = 104.55, and the hue their angle.
    // At 39.9990 the hue rounds up across the whole number, to "40.00" in the panel.
    s.Derived().Lstar = 53.2408; s.Derived().astar = 80.0925; s.Derived().bstar = 67.2032; s.Derived().Cstarab = 104.5518; s.Derived().hab = 39.9990;
    // suv is C*uv over L*: 179.0414 / 53.2408 = 3.3629. The panel has no cell for it.
    s.Derived().ustar = 175.0151; s.Derived().vstar = 37.7564; s.Derived().Cstaruv = 179.0414; s.Derived().huv = 12.1740; s.Derived().suv = 3.3629;
    s.Derived().JCAM02 = 46.4266; s.Derived().CCAM02 = 104.0321; s.Derived().HCAM02 = 32.1585; s.Derived().aCAM02 = 88.0742; s.Derived().bCAM02 = -55.3648;
    s.Derived().domwave = 611.34; s.Derived().pe = 0.9134;
    s.Derived().uprime = 0.450704; s.Derived().vprime = 0.522887;
    s.SpecColor = Color(255, 0, 0);
    s.Derived().SNI = 87.3456;
    s.Derived().Photometric = 21.26729; s.Derived().Radiometric = 12.3456;
    s.Derived().CCT = 0;  // never computed for a surface colour
    s.Derived().Vdens = 0.6723; s.Derived().ISO1dens = 0.8; s.Derived().ISO2dens = 0.81;
    // A density below zero keeps its sign in the panel, -0.0412 becoming "-0.041", while 1.2346
    // rounds up to "1.235".
    s.Derived().AdensR = -0.0412; s.Derived().AdensG = 1.5; s.Derived().AdensB = 1.2346;
    s.Derived().EdensR = 0.05; s.Derived().EdensG = 1.6; s.Derived().EdensB = 1.3;
    s.Derived().IdensR = 0.06; s.Derived().IdensG = 1.7; s.Derived().IdensB = 1.4;
    // No row of the expected panel carries these three; their numbers differ from the Status T
    // ones below, so a mix-up of the two would show.
    s.Derived().MdensR = 0.07; s.Derived().MdensG = 1.8; s.Derived().MdensB = 1.5;
    s.Derived().TdensR = 0.08; s.Derived().TdensG = 1.9; s.Derived().TdensB = 1.6;
    // Both indices hold plausible numbers while the flag is false. The panel expects "oor" for
    // each, so 12.5 and -3.25 must not reach the text.
    s.Derived().CIEWI = 12.5; s.Derived().CIETI = -3.25; s.Derived().CIEWIAvailable = false;
    return s;
}

// Of the texts only Id1 is assigned, and CCT is not assigned at all; those fields stay as a new
// Specimen has them.
inline Specimen TransmissiveBlue()
{
    Specimen s;
    s.Type = 4;
    s.NumData = 36;  // measured: the values below stand for its spectrum's
    s.Id1 = "Blue filter";
    s.Xt = 18.04375; s.Yt = 7.21750; s.Zt = 95.03041;
    s.Derived().xc = 0.15; s.Derived().yc = 0.06;
    s.Derived().SumSpectrum = 98.7654;
    s.Derived().MaxVal = 0.8; s.Derived().NmMax = 450; s.MaxVal1nm = 0.81; s.NmMax1nm = 451;
    // With a* positive and b* negative the hue lies in the last quadrant: 360 - 53.7151 =
    // 306.2849, not a negative angle.
    s.Derived().Lstar = 32.2970; s.Derived().astar = 79.1875; s.Derived().bstar = -107.8602; s.Derived().Cstarab = 133.8076; s.Derived().hab = 306.2849;
    s.Derived().ustar = -9.4054; s.Derived().vstar = -130.3423; s.Derived().Cstaruv = 130.6812; s.Derived().huv = 265.8727; s.Derived().suv = 4.0463;
    s.Derived().JCAM02 = 25.5; s.Derived().CCAM02 = 110.25; s.Derived().HCAM02 = 282.75; s.Derived().aCAM02 = 24.1; s.Derived().bCAM02 = -107.6;
    s.Derived().domwave = 464.5; s.Derived().pe = 0.9512;
    s.Derived().uprime = 0.175439; s.Derived().vprime = 0.157894737;
    s.SpecColor = Color(0, 0, 255);
    s.Derived().SNI = 40.1254;
    s.Derived().Photometric = 7.2175; s.Derived().Radiometric = 9.87654;
    s.Derived().Vdens = 1.1416; s.Derived().ISO1dens = 1.2; s.Derived().ISO2dens = 1.3;
    s.Derived().AdensR = 2.1; s.Derived().AdensG = 1.9; s.Derived().AdensB = 0.35;
    s.Derived().EdensR = 2.2; s.Derived().EdensG = 2.0; s.Derived().EdensB = 0.36;
    s.Derived().IdensR = 2.3; s.Derived().IdensG = 2.1; s.Derived().IdensB = 0.37;
    s.Derived().MdensR = 2.4; s.Derived().MdensG = 2.2; s.Derived().MdensB = 0.38;
    s.Derived().TdensR = 2.5; s.Derived().TdensG = 2.3; s.Derived().TdensB = 0.39;
    s.Derived().CIEWI = 50; s.Derived().CIETI = 1; s.Derived().CIEWIAvailable = false;  // whiteness is for reflective specimens
    return s;
}

inline Specimen LightA()
{
    Specimen s;
    s.Type = 0;
    s.NumData = 36;  // measured: the values below stand for its spectrum's
    s.Id1 = "Tungsten";
    // Y is scaled to 100, which makes L* exactly 100, whereas Photometric below is 1000. The two
    // differ here, unlike in the red tile, so a test can tell which one was read.
    s.Xt = 109.850; s.Yt = 100.0; s.Zt = 35.585;
    s.Derived().xc = 0.44757; s.Derived().yc = 0.40745;
    s.Derived().SumSpectrum = 3.1234;
    s.Derived().MaxVal = 0.0123; s.Derived().NmMax = 780; s.MaxVal1nm = 0.012351; s.NmMax1nm = 780;
    // Equal and opposite a* and b* put the hue at exactly 315, with C* = 3.456 × √2 = 4.8875.
    s.Derived().Lstar = 100.0; s.Derived().astar = 3.456; s.Derived().bstar = -3.456; s.Derived().Cstarab = 4.8875; s.Derived().hab = 315.0;
    s.Derived().ustar = 1.5; s.Derived().vstar = -2.5; s.Derived().Cstaruv = 2.9155; s.Derived().huv = 300.9638; s.Derived().suv = 0.0292;
    s.Derived().JCAM02 = 100.0; s.Derived().CCAM02 = 3.2; s.Derived().HCAM02 = 310.0; s.Derived().aCAM02 = 2.06; s.Derived().bCAM02 = -2.45;
    s.Derived().domwave = 582.94; s.Derived().pe = 0.5512;
    s.Derived().uprime = 0.255963; s.Derived().vprime = 0.524295;
    s.SpecColor = Color(255, 170, 87);
    // The only builder that sets this flag.
    s.RGBClipped = true;
    s.Derived().SNI = 55.5;  // left from before: lights have no SNI
    s.Derived().Photometric = 1000.0; s.Derived().Radiometric = 3.1234;
    s.Derived().CCT = 2856;
    s.Derived().Vdens = 0.9; s.Derived().AdensR = 0.9; s.Derived().EdensR = 0.9; s.Derived().MdensR = 0.9; s.Derived().TdensR = 0.9;  // stale, never shown
    return s;
}

// Assigns no SNI, density or whiteness value, so those stay as a new Specimen has them.
inline Specimen MonitorMagenta()
{
    Specimen s;
    s.Type = 1;
    s.NumData = 36;  // measured: the values below stand for its spectrum's
    s.Id1 = "Magenta patch";
    s.Xt = 59.28808; s.Yt = 28.48479; s.Zt = 96.96380;
    s.Derived().xc = 0.32095; s.Derived().yc = 0.15420;
    s.Derived().SumSpectrum = 0.5678;
    s.Derived().MaxVal = 0.0021; s.Derived().NmMax = 452; s.MaxVal1nm = 0.00212; s.NmMax1nm = 451;
    s.Derived().Lstar = 60.3199; s.Derived().astar = 98.2542; s.Derived().bstar = -60.8431; s.Derived().Cstarab = 115.5668; s.Derived().hab = 328.2351;
    s.Derived().ustar = 84.0711; s.Derived().vstar = -108.6984; s.Derived().Cstaruv = 137.4164; s.Derived().huv = 307.7164; s.Derived().suv = 2.2781;
    s.Derived().JCAM02 = 51.25; s.Derived().CCAM02 = 99.8751; s.Derived().HCAM02 = 342.5; s.Derived().aCAM02 = 95.25; s.Derived().bCAM02 = -30.0;
    s.Derived().domwave = -495.27; s.Derived().pe = 0.6543;  // purple: complementary wavelength
    s.Derived().uprime = 0.2968; s.Derived().vprime = 0.3207;
    s.SpecColor = Color(255, 0, 255);
    s.Derived().Photometric = 120.0; s.Derived().Radiometric = 0.5678;
    // A second way of having no temperature: the red tile holds 0, so a check for 0 alone would
    // let -1 through as a number.
    s.Derived().CCT = -1;  // outside the isotemperature table
    return s;
}

// The colour-value panel of ReflectiveRed under the 1 nm data, each value
// the specimen's own rounded by its mask; `rgbTitle` heads the RGB row.
inline std::vector<std::array<std::string, 7>> ReflectiveRedPanel(const std::string& rgbTitle)
{
    // Each row is a heading followed by three label and value pairs, with empty strings where a
    // pair is unused, so all rows keep seven cells. Status V leaves its label empty and still puts
    // its value in the third cell. Row order matters to a comparison by position.
    return {
        {"Colorimetry", "", "", "", "", "", ""},
        {"", "", "", "", "", "", ""},
        {"Spectrum", "\u2211", "123.46", "Max.", "0.9188", "nm", "703"},
        {"XYZ", "X", "41.25", "Y", "21.27", "Z", "1.93"},
        {"xyY", "x", "0.64000", "y", "0.33000", "Y", "21.27"},
        {"L*a*b*", "L*", "53.24", "a*", "80.09", "b*", "67.20"},
        {"L*C*h(ab)", "L*", "53.24", "C*", "104.55", "h", "40.00"},
        {"L*u*v*", "L*", "53.24", "u*", "175.02", "v*", "37.76"},
        {"L*C*h(uv)", "L*", "53.24", "C*", "179.04", "h", "12.17"},
        {"CAM02 JCh", "J", "46.43", "C", "104.03", "h", "32.16"},
        {"CAM02 Jab", "J", "46.43", "ac", "88.07", "bc", "-55.36"},
        {"Dom. wl.", "nm", "611.3", "pe", "0.91", "", ""},
        {"UCS 1976", "u'", "0.45070", "v'", "0.52289", "", ""},
        {rgbTitle, "R", "255", "G", "0", "B", "0"},
        {"Indices", "SNI", "87.35", "WI", "oor", "TI", "oor"},
        {"Status V", "", "0.672", "", "", "", ""},
        {"Status A", "R/C", "-0.041", "G/M", "1.500", "B/Y", "1.235"},
        {"Status E", "R/C", "0.050", "G/M", "1.600", "B/Y", "1.300"},
        {"Status I", "R/C", "0.060", "G/M", "1.700", "B/Y", "1.400"},
        {"Status T", "R/C", "0.080", "G/M", "1.900", "B/Y", "1.600"},
    };
}

} // namespace panel_test
