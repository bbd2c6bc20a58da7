#include "specimen/SpecimenMemory.h"

#include "specimen/Specimen.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif
#if defined(__linux__)
#include <sys/resource.h>
#include <string>
#endif

namespace SpecimenMemory {

namespace {

std::atomic<uint64_t> testAvailable{0};

constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

// What the C library's heap takes for a block of `bytes`: a size word before
// it, in steps of two words, four words at least.
constexpr uint64_t HeapBlock(uint64_t bytes)
{
    constexpr uint64_t word = sizeof(std::size_t);
    return std::max(4 * word, (bytes + word + 2 * word - 1) / (2 * word) * (2 * word));
}

// The record with its shared-pointer block: in a document's storage its
// virtual table, two counts and the storage's pointer; on the heap one block
// with the first two.
constexpr uint64_t kLaidRecord = sizeof(Specimen) + 4 * sizeof(void*);
constexpr uint64_t kHeapRecord = HeapBlock(sizeof(Specimen) + 2 * sizeof(void*));
// Its place in the document's array and in the window's, and its list row.
constexpr uint64_t kListed = 2 * sizeof(std::shared_ptr<Specimen>) + kListRowBytes;

// What the ordinary steps on a window of them take beside the rows, for each
// row, as the window takes them: selected (Select All), its curve and its
// share of the averages; then computed again under other conditions, its new
// values made beside the old before they take their place. A light's curve
// and values are fewer than a reflective specimen's.
constexpr uint64_t kStepsLight = 400 + 450;
constexpr uint64_t kStepsOther = 600 + 750;
// For callers that know only how many samples and text bytes there are: a
// raw sample is held at most three times (the spectrum, its visible part
// and, outside a document's storage, the grid's own copy of those), a text
// byte at most twice over.
constexpr uint64_t kPerSample = 3 * sizeof(double);
constexpr uint64_t kPerLaidSample = 2 * sizeof(double);
constexpr uint64_t kPerTextByte = 2;
constexpr uint64_t kTextFields = 21;

// A light's metrics, each array held whole, and its two TM-30 spectra made
// from what they keep (the test spectrum's copy of the grid aside).
constexpr uint64_t ArrayBlock(std::size_t n) { return HeapBlock(SampleArray<Specimen::kRawSize>::BlockBytes(n)); }
uint64_t LightMetricsBytes()
{
    return 2 * ArrayBlock(Specimen::kCRISamples) + 2 * ArrayBlock(Specimen::kTMSamples)
           + Specimen::kTMBinArrays * ArrayBlock(Specimen::kTMBins) + 2 * HeapBlock(TMSpectrum::MadeBytes());
}

// The block of the texts that repeat across a document, where a record holds
// any of them and shares no block with the record before.
constexpr uint64_t kRepeatedBlock = HeapBlock(sizeof(SpecimenTexts::RepeatedBlock));

// The block of derived values a specimen's colorimetry makes when first asked.
constexpr uint64_t kDerivedBlock = HeapBlock(sizeof(SpecimenValues));

#if defined(__linux__)
// "MemAvailable:" and "SwapFree:" of /proc/meminfo, in bytes.
bool ReadMeminfo(uint64_t& available)
{
    FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f)
        return false;
    char line[256];
    uint64_t memAvailable = 0, swapFree = 0;
    bool found = false;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long long kib = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) {
            memAvailable = Mul(kib, 1024);
            found = true;
        } else if (std::sscanf(line, "SwapFree: %llu kB", &kib) == 1) {
            swapFree = Mul(kib, 1024);
        }
    }
    std::fclose(f);
    available = Add(memAvailable, swapFree);
    return found;
}

// What the address-space limit leaves: the limit less the address space the
// process already has (the first field of /proc/self/statm, in pages).
uint64_t AddressSpaceLeft()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kMax;
    uint64_t used = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        unsigned long long pages = 0;
        if (std::fscanf(f, "%llu", &pages) == 1)
            used = Mul(pages, static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)));
        std::fclose(f);
    }
    const auto cap = static_cast<uint64_t>(limit.rlim_cur);
    return used >= cap ? 0 : cap - used;
}

// A number from a control-group file; false for "max" or anything unreadable.
bool ReadNumberFile(const std::string& path, uint64_t& value)
{
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return false;
    unsigned long long v = 0;
    const bool read = std::fscanf(f, "%llu", &v) == 1;
    std::fclose(f);
    value = v;
    return read;
}

// What the process maps and holds resident of files, its code and libraries
// among them, and of shared memory (RssFile and RssShmem), in bytes.
uint64_t OwnMappedPages()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    uint64_t bytes = 0;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long long kib = 0;
        if (std::sscanf(line, "RssFile: %llu kB", &kib) == 1 || std::sscanf(line, "RssShmem: %llu kB", &kib) == 1)
            bytes = Add(bytes, Mul(kib, 1024));
    }
    std::fclose(f);
    return bytes;
}

// The page cache a group holds that the kernel takes back when the group
// needs memory: its clean file pages, used lately or not (a document the
// group has just read is as much cache as one read elsewhere), less those
// still to be written out and those other programs map: taking them back
// would cost them their code. This process's own mapped pages, up to `own`,
// count as cache: read elsewhere they are no charge of the group's, and read
// in it (after the caches were dropped) they must weigh no more. Shared
// memory (which version 2's "file" counts too) lies outside the file lists
// and stays counted. Version 2's kernel memory is set in `kernel`.
uint64_t ReclaimableCache(const std::string& statFile, bool version1, uint64_t own, uint64_t& kernel)
{
    FILE* f = std::fopen(statFile.c_str(), "r");
    if (!f)
        return 0;
    const char* const activeName = version1 ? "total_active_file" : "active_file";
    const char* const inactiveName = version1 ? "total_inactive_file" : "inactive_file";
    const char* const dirtyName = version1 ? "total_dirty" : "file_dirty";
    const char* const writebackName = version1 ? "total_writeback" : "file_writeback";
    const char* const mappedName = version1 ? "total_mapped_file" : "file_mapped";
    uint64_t file = 0, kept = 0, mapped = 0;
    char name[64];
    unsigned long long value = 0;
    while (std::fscanf(f, "%63s %llu", name, &value) == 2) {
        const std::string key(name);
        if (key == activeName || key == inactiveName)
            file = Add(file, value);
        else if (key == dirtyName || key == writebackName)
            kept = Add(kept, value);
        else if (key == mappedName)
            mapped = value;
        else if (!version1 && key == "kernel")
            kernel = value;
    }
    std::fclose(f);
    kept = Add(kept, mapped > own ? mapped - own : 0);
    return file > kept ? file - kept : 0;
}

// What the memory limits of the process's control group and of the groups
// above it leave (version 2), or of its memory group (version 1), exact
// where it is below `bound`: a group whose limit leaves `bound` even with
// all its page cache and kernel reserve counted as used cannot bring the
// figure below it, and is not asked for its cache (its memory.stat costs
// more than the rest).
uint64_t ControlGroupLeft(uint64_t bound)
{
    uint64_t left = kMax;
    std::optional<uint64_t> own;
    FILE* f = std::fopen("/proc/self/cgroup", "r");
    if (!f)
        return left;
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        std::string entry(line);
        while (!entry.empty() && (entry.back() == '\n' || entry.back() == '\r'))
            entry.pop_back();
        const std::size_t first = entry.find(':');
        const std::size_t second = first == std::string::npos ? first : entry.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = entry.substr(first + 1, second - first - 1);
        std::string group = entry.substr(second + 1);
        std::string root;
        std::string maxName, currentName;
        if (controllers.empty()) {
            root = "/sys/fs/cgroup";
            maxName = "memory.max";
            currentName = "memory.current";
        } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
            root = "/sys/fs/cgroup/memory";
            maxName = "memory.limit_in_bytes";
            currentName = "memory.usage_in_bytes";
        } else {
            continue;
        }
        if (group.find("..") != std::string::npos)
            continue;
        // Each group up to the root may set a limit of its own.
        while (true) {
            const std::string dir = root + (group == "/" ? "" : group);
            uint64_t max = 0, current = 0;
            if (ReadNumberFile(dir + "/" + maxName, max) && ReadNumberFile(dir + "/" + currentName, current)) {
                const uint64_t reserve = KernelReserve(max);
                const uint64_t mostUsed = Add(current, reserve);
                if ((max > mostUsed ? max - mostUsed : 0) < std::min(left, bound)) {
                    if (!own)
                        own = OwnMappedPages();
                    uint64_t kernel = 0;
                    const bool version1 = !controllers.empty();
                    const uint64_t cache = ReclaimableCache(dir + "/memory.stat", version1, *own, kernel);
                    if (version1 && !ReadNumberFile(dir + "/memory.kmem.usage_in_bytes", kernel))
                        kernel = 0;
                    uint64_t used = current > cache ? current - cache : 0;
                    used = Add(used - std::min(used, kernel), std::max(kernel, reserve));
                    left = std::min(left, max > used ? max - used : 0);
                }
            }
            if (group.empty() || group == "/")
                break;
            const std::size_t slash = group.rfind('/');
            group = slash == 0 || slash == std::string::npos ? "/" : group.substr(0, slash);
        }
    }
    std::fclose(f);
    return left;
}
#endif

} // namespace

Asked NeededAsked(uint64_t count, uint64_t samples, uint64_t textBytes, bool laid)
{
    const uint64_t steps = Mul(count, kDerivedBlock + std::min(kStepsLight, kStepsOther));
    // Each of a record's texts is an object of its own: at most one for each
    // text byte, at most kTextFields a record.
    const uint64_t texts = std::min(textBytes, Mul(count, kTextFields));
    // A record with a text may hold a block of repeated texts of its own.
    const uint64_t blocks = Mul(std::min(count, textBytes), kRepeatedBlock);
    return {Add(Add(Add(Add(Mul(count, (laid ? kLaidRecord : kHeapRecord) + kListed), Add(steps, blocks)),
                        Mul(samples, laid ? kPerLaidSample : kPerSample)),
                    Mul(textBytes, kPerTextByte)),
                Mul(texts, SharedText::HeapBytesOf(SharedText::kInline + 1))),
            steps};
}

uint64_t NeededBytes(uint64_t count, uint64_t samples, uint64_t textBytes, bool laid)
{
    return NeededAsked(count, samples, textBytes, laid).bytes;
}

uint64_t RepeatedTextsBytes() { return kRepeatedBlock; }

// The derived values, a light's metrics among them, are computed when a
// window first asks for them, as one of its steps.
uint64_t StepsBytes(int64_t type)
{
    return kDerivedBlock + (Specimen::GetsLightMetrics(type) ? kStepsLight + LightMetricsBytes() : kStepsOther);
}

void Asked::Add(const Asked& more)
{
    bytes = SpecimenMemory::Add(bytes, more.bytes);
    steps = SpecimenMemory::Add(steps, more.steps);
}

uint64_t Asked::Least(uint64_t freed) const { return bytes - std::min({bytes, steps, freed}); }

uint64_t RecordBytes(const RecordShape& r, bool laid)
{
    const auto block = [laid](uint64_t bytes) { return laid ? bytes : HeapBlock(bytes); };
    uint64_t bytes = Add((laid ? kLaidRecord : kHeapRecord) + kListed + StepsBytes(r.Type), r.Texts);
    // Singles only where laid: every other array is written as doubles.
    const auto arrayBytes = [laid](uint64_t n, bool singles) {
        return laid && singles ? Specimen::RawArray::SingleBlockBytes(n) : Specimen::RawArray::BlockBytes(n);
    };
    for (std::size_t k = 0; k < std::size(r.Held); ++k)
        if (r.Held[k] > 0)
            bytes = Add(bytes, block(arrayBytes(std::min<uint64_t>(r.Held[k], Specimen::kRawSize), r.Singles[k])));
    if (r.NumData <= 0)
        return bytes;

    const auto n = static_cast<uint64_t>(std::min<int64_t>(r.NumData, Specimen::kRawSize));
    const uint64_t visible = std::min<uint64_t>(n, Specimen::kGridSize);
    // The visible part is the raw samples themselves where all of them are
    // visible and laid, else a copy of them.
    const __int128 last = static_cast<__int128>(r.DataStart) + static_cast<__int128>(n - 1) * r.DataInc;
    const bool allVisible = r.DataInc > 0 && r.DataStart >= Spectrum1nm::kFirstNm
                            && last <= std::min<int64_t>(r.DataEnd, Spectrum1nm::kLastNm);
    if (!(laid && allVisible && r.Held[0] == n))
        bytes = Add(bytes, block(arrayBytes(visible, r.Singles[0])));
    // The grid is made from the visible part: where it lies when laid, else
    // from a copy. A grid of a 1 nm step that covers less than the whole
    // range is held whole once computed again.
    uint64_t grid = 0;
    if (r.DataInc == 1 && visible < Spectrum1nm::kSize)
        grid = HeapBlock(Spectrum1nm::kSize * sizeof(double));
    else if (!laid)
        grid = HeapBlock(visible * sizeof(double) + Spectrum1nm::kOwnedSamplesExtra);
    bytes = Add(bytes, grid);
    // The TM-30 test spectrum copies a grid that keeps values of its own
    // (its metrics are among the steps).
    if (Specimen::GetsLightMetrics(r.Type))
        bytes = Add(bytes, grid);
    return bytes;
}

// What a group under `limit` counts for its kernel memory in place of what
// it is charged: once the caches were dropped it is also charged the dentries
// and inodes of every file this program opens, which weigh nothing where
// another program read them first, so the charge as it stands gave one file
// two verdicts. The reserve covers the page tables for all the group's memory
// and a process's kernel stacks, dentries and inodes; a group charged more
// counts its charge.
uint64_t KernelReserve(uint64_t limit) { return Add(limit / 512, uint64_t{4} << 20); }

uint64_t AvailableBytes()
{
    if (const uint64_t forced = testAvailable.load())
        return forced;
    return MachineBytes();
}

uint64_t MachineBytes()
{
#if defined(__linux__)
    uint64_t available = 0;
    if (ReadMeminfo(available)) {
        const uint64_t bound = std::min(available, AddressSpaceLeft());
        return std::min(bound, ControlGroupLeft(bound));
    }
    const uint64_t addressSpace = AddressSpaceLeft();
    const uint64_t limited = std::min(addressSpace, ControlGroupLeft(addressSpace));
    if (limited != kMax)
        return limited;
#endif
#if defined(_SC_AVPHYS_PAGES) && defined(_SC_PAGESIZE)
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long page = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && page > 0)
        return Mul(static_cast<uint64_t>(pages), static_cast<uint64_t>(page));
#endif
    return kMax;
}

bool Fits(uint64_t count, uint64_t samples, uint64_t textBytes)
{
    return NeededBytes(count, samples, textBytes) <= AvailableBytes();
}

bool FitsIn(uint64_t available, uint64_t count, uint64_t samples, uint64_t textBytes, bool laid)
{
    return NeededBytes(count, samples, textBytes, laid) <= available;
}

bool FitsBytes(uint64_t bytes) { return bytes <= AvailableBytes(); }

void SetAvailableBytesForTesting(uint64_t bytes) { testAvailable.store(bytes); }

bool Budget::Take(const Asked& asked)
{
    if (!started_) {
        available_ = AvailableBytes();
        started_ = true;
    }
    used_.Add(asked);
    return used_.FitsIn(available_, freed_);
}

bool Budget::TakeBytes(uint64_t bytes) { return Take(Asked{bytes, 0}); }

namespace {

// Asked for every record a document read: the texts are taken where they
// lie, a specimen's own first and then its block's, in the order of
// SpecimenTexts, which `last` keeps too.
static_assert(SpecimenTexts::kOwn + SpecimenTexts::kRepeated == kTextFields);

// The shape of `s`; with `last`, a text that shares its object with the
// same field of the specimen counted before (`last` names those) is not
// counted again, and `last` becomes this one's.
uint64_t BytesOf(const Specimen& s, bool laid, const void** last)
{
    RecordShape shape;
    shape.Type = s.Type;
    shape.DataStart = s.DataStart;
    shape.DataEnd = s.DataEnd;
    shape.DataInc = s.DataInc;
    shape.NumData = s.NumData;
    shape.Held[0] = s.DataOriginal.held();
    shape.Held[1] = s.DataMin.held();
    shape.Held[2] = s.DataMax.held();
    shape.Held[3] = s.DataStdDev.held();
    shape.Singles[0] = s.DataOriginal.Singles();
    shape.Singles[1] = s.DataMin.Singles();
    shape.Singles[2] = s.DataMax.Singles();
    shape.Singles[3] = s.DataStdDev.Singles();
    const auto count = [&](const SharedText& text, std::size_t k) {
        if (last && text.Identity() == last[k])
            return;
        shape.Texts = Add(shape.Texts, TextBytes(text.size()));
        if (last)
            last[k] = text.Identity();
    };
    for (std::size_t k = 0; k < SpecimenTexts::kOwn; ++k)
        count(s.own_[k], k);
    const SpecimenTexts::RepeatedBlock* block = s.repeated_.get();
    if (!block) {
        // Every repeated text is empty, and held by none.
        if (last)
            std::fill(last + SpecimenTexts::kOwn, last + kTextFields, nullptr);
    } else if (!last || block != last[kTextFields]) {
        for (std::size_t k = 0; k < SpecimenTexts::kRepeated; ++k)
            count(block->texts[k], SpecimenTexts::kOwn + k);
        shape.Texts = Add(shape.Texts, kRepeatedBlock);
    }
    // else the block counted last: its texts are the ones counted with it
    if (last)
        last[kTextFields] = block;
    return RecordBytes(shape, laid);
}

} // namespace

uint64_t SpecimenBytes(const Specimen& s, bool laid) { return BytesOf(s, laid, nullptr); }

uint64_t SpecimenBytes(const Specimen& s, bool laid, const Specimen& before)
{
    const void* last[kTextFields + 1] = {};
    (void)BytesOf(before, laid, last);
    return BytesOf(s, laid, last);
}

bool Budget::Take(const Specimen& s)
{
    if (counted_++ % kSharedTextRun == 0)
        std::fill(std::begin(lastTexts_), std::end(lastTexts_), nullptr);
    return Take(Asked{BytesOf(s, laid_, lastTexts_), StepsBytes(s.Type)});
}

} // namespace SpecimenMemory
