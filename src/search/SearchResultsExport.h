#pragma once
// The search-results file: a title line, the tolerance, then for every
// reference its Id1 and its matches (Id1, collection, RMSE) in the order of
// its group, or "No matches found". CR LF lines, TAB-separated, no quotes;
// written only, never read back.
#include "search/SearchResultGroup.h"

#include <memory>
#include <string>
#include <vector>

class Specimen;

// The whole file as text. Group i belongs to reference i; a missing group
// counts as empty.
std::string SearchResultsText(const std::vector<std::shared_ptr<Specimen>>& references,
                              const std::vector<SearchResultGroup>& matches, double tolerance);

// Writes that text to `path` through a temporary file. False, with
// `message` set and no file left behind, when it cannot be written.
bool WriteSearchResults(const std::string& path, const std::vector<std::shared_ptr<Specimen>>& references,
                        const std::vector<SearchResultGroup>& matches, double tolerance, std::string& message);

inline constexpr const char* kSearchExportOpenMessage = "** Error ** Unable to open the spectral search export file.";
