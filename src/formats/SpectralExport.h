#pragma once
// What the exports of spectra share: the specimens a row walk chose, the
// wavelengths a CGATS.17 record writes, and the check that every exported
// specimen has a 1 nm spectrum at those wavelengths.
#include "specimen/Specimen.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// The wavelengths every exported record writes: from the first exported
// specimen's start every `step` nm (its own step when `step` is 0) up to its
// last sample, below 380 and above 780 nm too. Empty when it has no sample.
std::vector<int64_t> ExportWavelengths(const Specimen& first, int64_t step = 0);

// The value an export writes for `s` at `nm`: its 1 nm spectrum `grid` (from
// GridSpectrum) on 380..780 nm, beyond it the specimen's own samples, taken
// straight between the two around `nm`; 0 where it has none. A spectrum of
// one sample has that sample at its wavelength and 0 elsewhere.
double ExportSample(const Specimen& s, std::span<const double> grid, int64_t nm);

// The specimen's 1 nm spectrum: Data1nm, or, when it has not been filled,
// the spectrum resampled into `scratch` (zeros when it cannot be).
const std::vector<double>& GridSpectrum(const Specimen& s, std::vector<double>& scratch);

// Calls write(k, grid) for each specimen of `set` in order, `grid` its
// GridSpectrum; the grids of many are made a piece at a time on the pool.
// `grid` is empty when none of `wavelengths` lies on 380..780 nm, where
// ExportSample reads no grid.
void ForEachGridSpectrum(const std::vector<const Specimen*>& set, const std::vector<int64_t>& wavelengths,
                         const std::function<void(std::size_t k, std::span<const double> grid)>& write);

// True when the specimen's own samples reach from the first to the last of
// the wavelengths (none is not covered), at a step the 1 nm grid is filled
// from where they touch 380..780 nm, so ExportSample gives measured data at
// each of them.
bool CoversWavelengths(const Specimen& s, const std::vector<int64_t>& wavelengths);

// The refusal of an export for a specimen that does not cover them, or,
// when there are none, that has no sample to write.
std::string NotCoveredMessage(const Specimen& s, const std::vector<int64_t>& wavelengths);

// True when every specimen of `set` covers the wavelengths; false with
// `message` the refusal of the first that does not.
bool AllCoverWavelengths(const std::vector<const Specimen*>& set, const std::vector<int64_t>& wavelengths,
                         std::string& message);

// The specimens of `chosen` whose Type is `type`, in their order.
std::vector<const Specimen*> SpecimensOfType(const std::vector<const Specimen*>& chosen, int64_t type);

// The reference's 1 nm spectrum that relative values are divided by; null
// with `message` set when it does not cover the wavelengths or is 0 at one.
const std::vector<double>* RelativeReferenceGrid(const Specimen& reference, const std::vector<int64_t>& wavelengths,
                                                 std::vector<double>& scratch, std::string& message);

// The message of an export that has no specimen to write.
inline constexpr const char* kNothingToExport = "There is nothing to export: no specimen is selected.";
