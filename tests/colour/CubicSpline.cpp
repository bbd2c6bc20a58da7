/*
 * Fits a natural cubic spline in the constructor, which checks the knots and solves for the second
 * derivative at each one, then evaluates it from the stored knots, values and derivatives without
 * altering them.
 */
#include "colour/CubicSpline.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace ColorModule {

NaturalCubicSpline::NaturalCubicSpline(std::vector<double> x, std::vector<double> y)
    : x_(std::move(x)), y_(std::move(y)), m_(x_.size(), 0.0)
{
    const std::size_t n = x_.size();
    if (n < 2 || y_.size() != n)
        throw std::invalid_argument("NaturalCubicSpline: needs two or more knots with values");
    // The comparison is negated so that a NaN knot is rejected along with equal or descending
    // ones.
    for (std::size_t i = 1; i < n; ++i)
        if (!(x_[i] > x_[i - 1]))
            throw std::invalid_argument("NaturalCubicSpline: knots must ascend");
    // With two knots both second derivatives stay 0, and the curve is a straight line.
    if (n < 3)
        return;

    // Tridiagonal system for the inner second derivatives, solved by the Thomas algorithm.
    const std::size_t inner = n - 2;
    std::vector<double> c(inner), d(inner);
    for (std::size_t k = 0; k < inner; ++k) {
        const std::size_t i = k + 1;
        const double h0 = x_[i] - x_[i - 1];
        const double h1 = x_[i + 1] - x_[i];
        const double sub = h0 / 6.0;
        const double diag = (h0 + h1) / 3.0;
        const double sup = h1 / 6.0;
        // The right side is the change of slope at the knot. Knots 0, 1, 2 with values 0, 1, 0
        // give rhs -2 and diag 2/3, hence a second derivative of -3.
        const double rhs = (y_[i + 1] - y_[i]) / h1 - (y_[i] - y_[i - 1]) / h0;
        if (k == 0) {
            c[k] = sup / diag;
            d[k] = rhs / diag;
        } else {
            const double den = diag - sub * c[k - 1];
            c[k] = sup / den;
            d[k] = (rhs - sub * d[k - 1]) / den;
        }
    }
    m_[inner] = d[inner - 1];
    for (std::size_t k = inner - 1; k-- > 0;)
        m_[k + 1] = d[k] - c[k] * m_[k + 2];
}

double NaturalCubicSpline::operator()(double x) const
{
    const auto upper = std::upper_bound(x_.begin(), x_.end(), x);
    std::size_t i = upper == x_.begin() ? 0 : static_cast<std::size_t>(upper - x_.begin()) - 1;
    // At or beyond the last knot the search yields the last index, which has no right neighbour.
    i = std::min(i, x_.size() - 2);
    const double h = x_[i + 1] - x_[i];
    const double t = x - x_[i];
    const double u = x_[i + 1] - x;
    return (m_[i] * u * u * u + m_[i + 1] * t * t * t) / (6.0 * h)
        + (y_[i] / h - m_[i] * h / 6.0) * u
        + (y_[i + 1] / h - m_[i + 1] * h / 6.0) * t;
}

} // namespace ColorModule
