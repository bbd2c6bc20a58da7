#pragma once
// Natural cubic spline (second derivative 0 at both end knots) through a set of
// knots with strictly ascending abscissae.
#include <vector>

namespace ColorModule {

class NaturalCubicSpline {
public:
    // Needs at least two knots of equal count; throws std::invalid_argument otherwise.
    NaturalCubicSpline(std::vector<double> x, std::vector<double> y);

    // Value at x; outside the knots the end segments' cubics are continued.
    double operator()(double x) const;

private:
    std::vector<double> x_, y_, m_;   // m_: second derivatives at the knots
};

} // namespace ColorModule
