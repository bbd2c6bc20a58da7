#include "collection/CollectionSideBySide.h"

namespace CollectionFormat {

std::atomic<std::size_t> gTestReadCores{0};
std::atomic<bool> gTestHelpersHeld{false};
std::atomic<std::atomic<std::size_t>*> gTestComputed{nullptr};
std::atomic<std::atomic<int>*> gTestRunning{nullptr};

void ComputeCounted(Specimen& s, const CollectionConditions& c, const ColorModule::IlluminantWeights* matched)
{
    ApplyConditions(s, c, matched);
    if (std::atomic<std::size_t>* counted = gTestComputed.load(std::memory_order_relaxed))
        counted->fetch_add(1, std::memory_order_relaxed);
}

// Threads for reading `records` beside the window's, the reader's among them:
// 1 where one is better.
std::size_t ReadingThreads(std::size_t records, std::size_t chunk, std::size_t least, std::size_t most)
{
    const std::size_t testCores = gTestReadCores.load();
    const std::size_t cores = testCores ? testCores : UsableCores();
    const std::size_t threads = std::min({cores, most, (records + chunk - 1) / chunk});
    return records < least ? 1 : std::max<std::size_t>(threads, 1);
}

} // namespace CollectionFormat

using namespace CollectionFormat;

void SetReadCoresForTesting(std::size_t cores) { gTestReadCores.store(cores); }

void SetReadHelpersForTesting(const ReadHelpersForTesting& hooks)
{
    gTestHelpersHeld.store(hooks.Held);
    gTestComputed.store(hooks.Computed);
    gTestRunning.store(hooks.Running);
}
