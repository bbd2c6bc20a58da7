#pragma once
// The spectral search over the open collections: every reference against
// every listed specimen of every checked collection, matched by the RMSE of
// their 1 nm spectra.
#include "search/SearchResultGroup.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class Specimen;

// One open collection window, in the window order (front-most first): its
// title and the specimens of its list rows, top to bottom.
struct SearchSource {
    std::string Title;
    std::vector<std::shared_ptr<Specimen>> Specimens;
};

// One row of the search window's collection list.
struct SearchCollectionRow {
    std::string Title;
    bool Checked = true;
};

// Empties every group of `matches` (one per reference; missing groups are
// added), then for each checked row, each source whose title equals the
// row's (ignoring case) and each of its specimens c: c matches reference i
// when RMSE(reference, c) is strictly below `tolerance` and the two Id1
// differ (ignoring case). Matches are added in that found order and each
// group is then sorted by ascending RMSE. Null specimens are skipped.
// Returns how many matches could not be stored (the window says
// kSearchStorageMessage for each).
std::size_t SpectralSearch(const std::vector<std::shared_ptr<Specimen>>& references,
                    const std::vector<SearchCollectionRow>& rows, const std::vector<SearchSource>& sources,
                    double tolerance, std::vector<SearchResultGroup>& matches);
