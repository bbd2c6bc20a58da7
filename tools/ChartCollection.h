#pragma once
// A large, realistic, reproducible collection for tests and benchmarks: the
// patches of a printed CMYK chart as a spectrophotometer reads them (380..730
// nm at 10 nm) followed by light sources (incandescent, daylight and white LED
// spectra, 380..780 nm at 5 nm). The same options always give the same bytes.
#include "specimen/CollectionConditions.h"
#include "specimen/Specimen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ChartCollection {

struct Options {
    int64_t Reflective = 10000;  // chart patches (spectrum type 3)
    int64_t Emissive = 500;      // light sources (spectrum type 0)
    uint64_t Seed = 20240506;
    int Version = 50;            // of the document SaveDocument writes
};

// The specimens in list order: every patch, then every light source.
std::vector<std::shared_ptr<Specimen>> MakeSpecimens(const Options& options = {});

// MakeSpecimens with the colorimetry of a collection under the CIE 1931
// observer, D65 and sRGB (fills the standard tables first).
std::vector<std::shared_ptr<Specimen>> MakeSpecimensWithColorimetry(const Options& options = {});

// A collection's conditions under observer `observer`, the illuminant of
// table row `illuminant` and sRGB (the tables filled).
CollectionConditions Conditions(int64_t observer, int64_t illuminant);

// The collection's description line.
std::string Description(const Options& options = {});

// The document of MakeSpecimens in options.Version, written through the
// collection writer; false with `error` set when it cannot be written.
bool SaveDocument(const std::string& path, const Options& options, std::string& error);

} // namespace ChartCollection
