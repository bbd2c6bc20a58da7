#pragma once
// The specimens a reader made for a collection, computed under its reading
// conditions, and what the file says of the collection.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Specimen;

struct CollectionRead {
    std::vector<std::shared_ptr<Specimen>> Specimens;
    bool DescriptionRead = false;
    std::string Description;
    int64_t IlluminantIndex = -1;  // the file's illuminant (0 to 29) or -1
};
