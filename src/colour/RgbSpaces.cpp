// RGB working spaces: XYZ-to-RGB matrices from primary and white chromaticities,
// and companding to 8-bit display values (power law, IEC 61966-2-1 sRGB, CIE L*).
#include "colour/RgbSpaces.h"
#include "common/TextCompare.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace ColorModule {
namespace {

// Chromaticity coordinates x, y of the three primaries and the white; z is never stored because
// BuildMatrix derives it as 1 - x - y. The member order must match the table rows, which are
// filled by position.
struct RgbSpace {
    const char* name;
    double xr, yr, xg, yg, xb, yb, xw, yw, gamma;
};

// Names are compared in this order.
constexpr std::array<RgbSpace, 15> kSpaces = {{
    {"Adobe 1998", 0.64, 0.33, 0.21, 0.71, 0.15, 0.06, 0.3127, 0.329, 2.2},
    {"Apple", 0.625, 0.34, 0.28, 0.595, 0.155, 0.07, 0.3127, 0.329, 1.8},
    {"Beta", 0.6888, 0.3112, 0.1986, 0.7551, 0.1265, 0.0352, 0.3457, 0.3585, 2.2},
    {"CIE", 0.735, 0.265, 0.274, 0.717, 0.167, 0.009, 0.3333, 0.3333, 2.2},
    {"ColorMatch", 0.63, 0.34, 0.295, 0.605, 0.15, 0.075, 0.3457, 0.3585, 1.8},
    {"e-sRGB", 0, 0.3193, 0.0033, 0.9967, 0, 0.0001, 0.3127, 0.329, 1.86},
    {"eciRGB v2", 0.67, 0.33, 0.21, 0.71, 0.14, 0.08, 0.3457, 0.3585, 2.43},
    {"HDTV", 0.64, 0.33, 0.3, 0.6, 0.15, 0.06, 0.3127, 0.329, 1.88},
    {"LCD", 0.6147, 0.3489, 0.3041, 0.5366, 0.1309, 0.0729, 0.2806, 0.2958, 1.8},
    {"NTSC", 0.67, 0.33, 0.21, 0.71, 0.14, 0.08, 0.3101, 0.3162, 2.2},
    {"ProPhoto", 0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001, 0.3457, 0.3585, 1.8},
    {"ProStar", 0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001, 0.3457, 0.3585, 2.43},
    {"SMPTE-C", 0.63, 0.34, 0.31, 0.595, 0.155, 0.07, 0.3127, 0.329, 2.2},
    {"sRGB", 0.64, 0.33, 0.3, 0.6, 0.15, 0.06, 0.3127, 0.329, 2.4},
    {"Wide Gamut", 0.735, 0.265, 0.115, 0.826, 0.157, 0.018, 0.3457, 0.3585, 2.2},
}};

// The matrix rows Q(c, ·) of the inverse primaries matrix, scaled so the white maps
// to R = G = B = 1; also returns the determinant and scale factors for checking.
struct MatrixBuild {
    double m[3][3]; // m[k][c]: tristimulus k in channel c
    double det;
    double scale[3];
};

// Divides without testing, so yw = 0, collinear primaries or a zero scale give infinities or NaN
// instead of an error. CheckCustomRGBSpace reads det and scale afterwards to find such input.
MatrixBuild BuildMatrix(double xr, double yr, double xg, double yg, double xb, double yb,
                        double xw, double yw)
{
    const double zr = 1.0 - xr - yr, zg = 1.0 - xg - yg, zb = 1.0 - xb - yb;
    MatrixBuild out{};
    // Determinant of the matrix whose columns are the primaries' (x, y, z). As each column sums to
    // 1, it is twice the signed area of the primaries' triangle: about 0.2241 for the sRGB row, 0
    // when the three points are collinear.
    const double d = xr * (yg * zb - yb * zg) + xg * (yb * zr - yr * zb) + xb * (yr * zg - yg * zr);
    out.det = d;
    const double q[3][3] = {
        {(yg * zb - yb * zg) / d, (xb * zg - xg * zb) / d, (xg * yb - xb * yg) / d},
        {(yb * zr - yr * zb) / d, (xr * zb - xb * zr) / d, (xb * yr - xr * yb) / d},
        {(yr * zg - yg * zr) / d, (xg * zr - xr * zg) / d, (xr * yg - xg * yr) / d},
    };
    // The white is put at Y = 100, so the matrix expects XYZ on that scale. For x = 0.3127, y =
    // 0.329 this gives Xw of about 95.05 and Zw of about 108.91.
    const double Xw = 100.0 * xw / yw;
    const double Zw = 100.0 / yw - 100.0 - Xw;
    for (int c = 0; c < 3; ++c) {
        out.scale[c] = q[c][0] * Xw + q[c][1] * 100.0 + q[c][2] * Zw;
        for (int k = 0; k < 3; ++k)
            out.m[k][c] = q[c][k] / out.scale[c];
    }
    return out;
}

} // namespace

// The table is searched first, so the chromaticity and gamma arguments count only for the name
// "Custom". A name that matches nothing keeps the zeros, which makes invGamma infinite, and
// UsableSpace rejects that. The matrix is not resized here.
void CreateXYZtoRGBMatrix(const std::string& name, double xr, double yr, double xg, double yg,
                          double xb, double yb, double xw, double yw, double gamma,
                          Array2D<double>& matrix, double& invGamma)
{
    RgbSpace space{"", 0, 0, 0, 0, 0, 0, 0, 0, 0};
    bool known = false;
    for (const RgbSpace& s : kSpaces) {
        if (EqualsIgnoringCase(name, s.name)) {
            space = s;
            known = true;
            break;
        }
    }
    if (!known && EqualsIgnoringCase(name, "Custom"))
        space = {"Custom", xr, yr, xg, yg, xb, yb, xw, yw, gamma};

    invGamma = 1.0 / space.gamma;
    const MatrixBuild built = BuildMatrix(space.xr, space.yr, space.xg, space.yg,
                                          space.xb, space.yb, space.xw, space.yw);
    // Rows are tristimulus values and columns are channels; XYZtoRGB reads the elements in this
    // same layout, so both must change together.
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            matrix.at(k, c) = built.m[k][c];
}

// Returns true when the channels were scaled down to fit 255. Negative channels become 0 without
// affecting the result, so false does not mean that the colour was inside the space. `mode` takes
// the values CompandOf gives.
bool XYZtoRGB(double X, double Y, double Z, const Array2D<double>& matrix, double invGamma,
              int64_t mode, int64_t& R, int64_t& G, int64_t& B)
{
    double v[3];
    for (int c = 0; c < 3; ++c)
        v[c] = matrix.at(0, c) * X + matrix.at(1, c) * Y + matrix.at(2, c) * Z;

    double V[3];
    for (int c = 0; c < 3; ++c) {
        const double lin = v[c];
        // Written as a negated test so that NaN also lands here, and so that pow never sees a
        // negative base.
        if (!(lin > 0.0)) {
            V[c] = 0.0;
        } else if (mode == 0) {
            V[c] = 255.0 * std::pow(lin, invGamma);
        } else if (mode == 1) {
            // The two branches meet at about 10.31 on the 255 scale when invGamma is 1 / 2.4.
            V[c] = lin <= 0.0031308 ? 3294.6 * lin : 255.0 * (1.055 * std::pow(lin, invGamma) - 0.055);
        } else {
            // invGamma plays no part in this mode. Both branches give 255 * 0.08 = 20.4 at the
            // threshold.
            V[c] = lin <= 216.0 / 24389.0 ? 255.0 * (24389.0 * lin / 2700.0)
                                          : 255.0 * (1.16 * std::cbrt(lin) - 0.16);
        }
    }

    double largest = 0.0;
    for (double value : V)
        if (value > largest)
            largest = value;

    // Values up to this limit still round to 255, so they need no scaling. Above it all channels
    // shrink by one factor, after companding: 510, 255, 0 becomes 255, 127.5, 0 and is stored as
    // 255, 128, 0.
    const bool scaled = largest > 255.4999999999;
    int64_t out[3];
    for (int c = 0; c < 3; ++c) {
        double value = scaled ? V[c] / largest * 255.0 : V[c];
        // A non-finite value (an infinite linear value) has no display value.
        if (!std::isfinite(value))
            value = 0.0;
        out[c] = std::clamp<int64_t>(static_cast<int64_t>(std::floor(value + 0.5)), 0, 255);
    }
    R = out[0];
    G = out[1];
    B = out[2];
    return scaled;
}

// An empty string means the space is accepted. The finite and yw tests must come before
// BuildMatrix, which divides by yw.
std::string CheckCustomRGBSpace(double xr, double yr, double xg, double yg, double xb, double yb,
                                double xw, double yw, double gamma)
{
    const double values[9] = {xr, yr, xg, yg, xb, yb, xw, yw, gamma};
    for (double v : values)
        if (!std::isfinite(v))
            return "Every chromaticity and the gamma must be a number.";
    if (yw == 0.0)
        return "The white point's y must not be 0.";
    if (!(gamma > 0.0))
        return "The gamma must be greater than 0.";

    const MatrixBuild built = BuildMatrix(xr, yr, xg, yg, xb, yb, xw, yw);
    // Collinear primaries leave the primaries matrix singular; a white on the line
    // through two primaries gives the third a scale of 0. Neither builds a matrix.
    if (std::fabs(built.det) < 1e-9)
        return "The red, green and blue primaries must not lie on one line.";
    // Huge finite inputs can overflow to a NaN determinant, which passes the comparison above; the
    // scales are then NaN too and stop here.
    for (double s : built.scale)
        if (!std::isfinite(s) || std::fabs(s) < 1e-9)
            return "The white point must not lie on the line through two of the primaries.";
    for (const auto& row : built.m)
        for (double v : row)
            if (!std::isfinite(v))
                return "These primaries and white point do not give a usable RGB space.";
    return {};
}

// Gives the `mode` for XYZtoRGB. Every other name, "e-sRGB" and "Custom" included, gets the plain
// power law.
int64_t CompandOf(std::string_view name)
{
    if (EqualsIgnoringCase(name, "sRGB"))
        return 1;
    if (EqualsIgnoringCase(name, "eciRGB v2"))
        return 2;
    return 0;
}

// Tests the values only, not the matrix's shape.
bool UsableSpace(const Array2D<double>& matrix, double invGamma)
{
    if (!std::isfinite(invGamma) || invGamma <= 0.0)
        return false;
    return std::all_of(matrix.data().begin(), matrix.data().end(), [](double v) { return std::isfinite(v); });
}

// Resizes only when the shape differs; the source must already hold 3 by 3 elements.
void CopyInto(Array2D<double>& target, const Array2D<double>& source)
{
    if (target.rows() != 3 || target.cols() != 3)
        target.resize(3, 3);
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            target.at(r, c) = source.at(r, c);
}

} // namespace ColorModule
