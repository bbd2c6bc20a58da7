#include "search/SearchResultGroup.h"

#include "specimen/Specimen.h"

#include <algorithm>
#include <new>
#include <stdexcept>

bool SearchResultGroup::SpecimenAdd(std::shared_ptr<Specimen> specimen, const std::string& collectionName,
                                    double metric)
{
    try {
        // Room first, so the three appends below cannot fail half-way; room
        // that doubles, so a group of n matches is not copied n times.
        auto roomForOneMore = [](auto& v) {
            if (v.size() == v.capacity())
                v.reserve(std::max<std::size_t>(8, 2 * v.size()));
        };
        roomForOneMore(Specimens);
        roomForOneMore(CollectionName);
        roomForOneMore(Metric1);
        std::string name = collectionName;
        Specimens.push_back(std::move(specimen));
        CollectionName.push_back(std::move(name));
        Metric1.push_back(metric);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

void SearchResultGroup::Sort()
{
    // Insertion from the back: a held entry passes only strictly smaller
    // metrics, so equal ones keep their order and a NaN stays where it is.
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(Specimens.size()) - 1;
    for (std::ptrdiff_t n = last - 1; n >= 0; --n) {
        const auto held = static_cast<std::size_t>(n);
        const double m = Metric1[held];
        std::shared_ptr<Specimen> s = std::move(Specimens[held]);
        std::string name = std::move(CollectionName[held]);
        std::size_t i = held + 1;
        while (static_cast<std::ptrdiff_t>(i) <= last && m > Metric1[i]) {
            Metric1[i - 1] = Metric1[i];
            Specimens[i - 1] = std::move(Specimens[i]);
            CollectionName[i - 1] = std::move(CollectionName[i]);
            ++i;
        }
        Metric1[i - 1] = m;
        Specimens[i - 1] = std::move(s);
        CollectionName[i - 1] = std::move(name);
    }
}

void SearchResultGroup::Clear()
{
    Specimens.clear();
    CollectionName.clear();
    Metric1.clear();
}
