#pragma once
// The CRI export file of the Lighting window: CGATS-like blocks with one data
// set per light source (identifiers, CCT, Ra, the mean of R1 to R14 and, when
// asked for, each test colour sample's Rnn and colour difference).
#include <memory>
#include <string>
#include <vector>

class Specimen;

inline constexpr const char* kCRIExportFailed = "** Error ** Unable to open the CRI export file.";

// The whole file, every line ended by CR LF.
std::string CRIExportText(const std::vector<std::shared_ptr<Specimen>>& sources, bool withSamples);

// Writes the file through a temporary file. False with `message` (the
// failure message and a line saying what failed) and no file left behind.
bool WriteCRIExport(const std::string& path, const std::vector<std::shared_ptr<Specimen>>& sources,
                    bool withSamples, std::string& message);
