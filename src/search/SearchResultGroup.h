#pragma once
// The matches of one reference specimen of the search window: the matching
// specimens (shared with their collections, never copied), the title of the
// collection each was found in and its spectral RMSE against the reference.
// Entry k of the three arrays belongs to one match.
#include <memory>
#include <string>
#include <vector>

class Specimen;

class SearchResultGroup {
public:
    virtual ~SearchResultGroup() = default;

    std::vector<std::shared_ptr<Specimen>> Specimens;
    std::vector<std::string> CollectionName;
    std::vector<double> Metric1;

    // Appends one match. When storage cannot be had it returns false and
    // leaves the three arrays as they were; the window says kSearchStorageMessage.
    virtual bool SpecimenAdd(std::shared_ptr<Specimen> specimen, const std::string& collectionName, double metric);
    // Ascending Metric1, moving the three arrays together; equal metrics keep
    // the order in which they were added.
    virtual void Sort();
    // Empties the three arrays.
    void Clear();

    bool Empty() const { return Specimens.empty(); }
    std::size_t Count() const { return Specimens.size(); }
};

inline constexpr const char* kSearchStorageMessage = "** Error ** Unable to allocate search result specimen storage.";
