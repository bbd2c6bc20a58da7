#pragma once
// Resampling of equally spaced spectra onto the 380..780 nm 1 nm grid by Sprague
// interpolation (CIE 167:2005): a fifth-degree polynomial through the six samples
// around each interval, with two end-point extrapolated values (209ths) beyond
// each end of the measured range. Interpolated values below 0 become 0; the last
// sample is stored as it is.
//
// Every member writes indices 0..400 of result1nm (0 outside the resampled range)
// and returns true. Arguments that cannot describe a spectrum on the grid - fewer
// than six samples, more samples than the array holds, a step other than the
// member's, a range that leaves 380..780 nm or positions that would fall off the
// grid, a result array shorter than 401 - are refused: the member returns false
// and leaves result1nm exactly as it was. Spectra reach these from files and
// instruments, so nothing here may trust the counts.
#include <cstdint>
#include <span>

namespace ColorModule {

// sample i at startNm + i * 10 nm; endNm is the wavelength of the last sample.
bool Interpolate10To1nm(std::span<const double> spectrum, int64_t startNm, int64_t endNm,
                        int64_t incNm, int64_t count, std::span<double> result1nm);
bool Interpolate5To1nm(std::span<const double> spectrum, int64_t startNm, int64_t endNm,
                       int64_t incNm, int64_t count, std::span<double> result1nm);
bool Interpolate4To1nm(std::span<const double> spectrum, int64_t startNm, int64_t endNm,
                       int64_t incNm, int64_t count, std::span<double> result1nm);
bool Interpolate3To1nm(std::span<const double> spectrum, int64_t startNm, int64_t endNm,
                       int64_t incNm, int64_t count, std::span<double> result1nm);
bool Interpolate2To1nm(std::span<const double> spectrum, int64_t startNm, int64_t endNm,
                       int64_t incNm, int64_t count, std::span<double> result1nm);

// The member for a step of 2, 3, 4, 5 or 10 nm (any other is refused). With
// `clip` false no value is raised to 0, which makes the result a linear map of
// the samples; `clipped` says whether a value was raised.
bool ResampleTo1nm(std::span<const double> spectrum, int64_t startNm, int64_t endNm, int64_t incNm, int64_t count,
                   std::span<double> result1nm, bool clip, bool& clipped);

// Whether ResampleTo1nm(spectrum, startNm, endNm, incNm, count, out, true,
// clipped) would set `clipped`, to the bit, without making the grid: false
// where it would refuse the arguments. A value that is not a number or a zero
// of either sign is not below 0, and the last sample is never raised.
bool ResampleClips(std::span<const double> spectrum, int64_t startNm, int64_t endNm, int64_t incNm, int64_t count);

// Whether ResampleTo1nm takes these arguments (with a result array of 401),
// so that a false from ResampleClips can be told from a refusal.
bool ResampleTakes(std::span<const double> spectrum, int64_t startNm, int64_t endNm, int64_t incNm, int64_t count);

// What ResampleTo1nm with `clip` would write, not kept: only the sum over
// i = 0 .. 400, in that order, of d * d, d = other[i] - v[i] (otherFirst) or
// v[i] - other[i], into `sum`, taken as each interval's values are made so
// that the resampling runs while the sum waits on its own last step. False,
// with `sum` untouched, where ResampleTo1nm would refuse the arguments or
// its intervals would not follow on from one another.
bool ResampledSquaredDifferences(std::span<const double> spectrum, int64_t startNm, int64_t endNm, int64_t incNm,
                                 int64_t count, std::span<const double, 401> other, bool otherFirst, double& sum);

// Samples taken to lie at 380.0 + 1.3 * i nm whatever startNm, endNm and incNm say
// (StellarNet spectrometer files); 6 to 309 samples. Grid points past the last
// sample's wavelength are 0.
bool Interpolate1_3To1nm(std::span<const double> spectrum, int64_t startNm, int64_t endNm,
                         double incNm, int64_t count, std::span<double> result1nm);

// A spectrum too short for Sprague's six samples (1 to 5 of them, sample i at
// startNm + i * incNm): every grid value cleared, then each sample at its own
// wavelength and the values between two samples on the straight line between
// them; as above, values below 0 become 0 and the last sample is stored as it
// is. Refused (false, result1nm untouched) for more than five samples, more
// than the array holds, a step below 1, samples off the grid or a result
// array shorter than 401.
bool LinearTo1nm(std::span<const double> spectrum, int64_t startNm, int64_t incNm, int64_t count,
                 std::span<double> result1nm);

} // namespace ColorModule
