#include "collection/CollectionReadSteps.h"

#include "collection/CollectionNotFinite.h"
#include "collection/CollectionSideBySide.h"
#include "colour/Integration.h"
#include "colour/LightMetrics.h"
#include "common/AtomicFile.h"
#include "specimen/SpecimenStorage.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace CollectionFormat {

// Reads the header into `doc` and plans the reading of the records after it.
RecordsPlan ReadHeader(BinaryReader& r, CollectionDocument& doc, const CollectionConditions* conditions,
                       const CollectionReadThreads* threads)
{
    RecordsPlan plan;
    if (threads)
        plan.spread = *threads;
    doc.Version = r.ReadInt16();
    plan.count = r.ReadInt32();
    const std::size_t minRecord = MinRecordBytes(doc.Version);
    if (minRecord == 0)
        throw DocumentError("unknown version");
    if (plan.count < 0)
        throw DocumentError("negative record count");
    if (HasDescription(doc.Version))
        r.ReadPString(doc.Settings.Description);
    // A short file cannot make room for more records than it can hold; a
    // count beyond that ends in a record cut short, and the ones before it stay.
    const uint64_t room = r.remaining() / minRecord;
    plan.held = static_cast<std::size_t>(std::min<uint64_t>(static_cast<uint64_t>(plan.count), room));
    // Nor can it ask for more memory than the machine has: every record takes
    // at least a specimen's record and its row, and each is asked for what it
    // takes once computed as the read comes to it, so that a document the
    // memory cannot hold is refused, keeping none, before it outgrows it.
    // A count the file cannot hold says nothing of the records it does hold:
    // their storage grows as they are read, and those before the damage are
    // kept wherever they fit.
    plan.damagedCount = static_cast<uint64_t>(plan.count) > room;
    plan.memory = ReadMemory(plan.spread);
    plan.freed = r.size();
    if (!plan.damagedCount && !SpecimenMemory::NeededAsked(plan.held, 0, 0, true).FitsIn(plan.memory, plan.freed))
        throw StorageRefusal("not enough memory for the specimens");

    if (conditions) {
        plan.absolute = std::make_shared<CollectionConditions>(*conditions);
        CollectionConditions& absolute = *plan.absolute;
        absolute.RelCalculate = false;
        absolute.RelSpec = nullptr;
        absolute.RelRefCalculate = false;
        absolute.RelRefSpec = nullptr;
        // What depends only on the observer and the illuminant, once for the document.
        if (plan.count > 0)
            PrepareWeights(absolute);
        if (absolute.Weights
            && ColorModule::WeightsMatch(*absolute.Weights, absolute.observerindex, absolute.CurrentIlluminant))
            plan.matched = absolute.Weights.get();
    }
    // The records are read side by side, up to the first that is cut short
    // or too large; that one and any after it in turn.
    if (plan.absolute)
        plan.threads = RecordPieces::Threads(plan.held, plan.spread);
    return plan;
}

bool BeginPieces(RecordPieces& pieces, BinaryReader& r, const CollectionDocument& doc, const RecordsPlan& plan,
                 const std::function<void(std::size_t)>& progress)
{
    return pieces.BeginReading(r, doc.Version, plan.held, plan.threads, progress, plan.memory, plan.damagedCount,
                               plan.freed);
}

int64_t TakePieces(RecordPieces& pieces, CollectionDocument& doc, int64_t first, int64_t count,
                   const ReadProgress& progress)
{
    std::function<void(std::size_t)> done;
    if (progress)
        done = [&](std::size_t records) { progress(first + static_cast<int64_t>(records), count); };
    std::exception_ptr failure;
    std::vector<std::shared_ptr<Specimen>> kept = pieces.Finish(done, failure);
    if (doc.Specimens.empty())
        doc.Specimens = std::move(kept);
    else
        doc.Specimens.insert(doc.Specimens.end(), std::make_move_iterator(kept.begin()),
                             std::make_move_iterator(kept.end()));
    if (failure)
        std::rethrow_exception(failure);
    return static_cast<int64_t>(doc.Specimens.size());
}

void ReadInTurn(BinaryReader& r, CollectionDocument& doc, const RecordsPlan& plan, int64_t first,
                const ReadProgress& progress, const SpecimenMemory::Asked& asked)
{
    const int64_t count = plan.count;
    const std::size_t held = plan.held;
    const std::shared_ptr<CollectionConditions>& absolute = plan.absolute;
    SpecimenMemory::Budget memory(plan.memory, true, plan.freed);
    memory.Take(asked);
    // Where threads pay, each piece read is computed on the others while this
    // thread reads on; else each record is computed as it is read.
    const std::size_t threads = absolute && first == 0 ? RecordPieces::Threads(held, plan.spread) : 1;
    const SpecimenStorage::Handle storage = SpecimenStorage::Make(plan.damagedCount || first > 0 ? 0 : held);
    // Ends, joining its threads, before the storage handle goes.
    std::optional<RecordPieces> pieces;
    if (threads > 1) {
        pieces.emplace(absolute, plan.matched, plan.spread);
        pieces->BeginFeeding(held, threads);
    } else if (!plan.damagedCount) {
        // A count the file cannot hold sizes nothing: the specimens grow as read.
        doc.Specimens.reserve(held);
    }
    std::exception_ptr readFailure;
    for (int64_t i = first; i < count; ++i) {
        // Outside the read's own failures: a progress that throws ends the read.
        if (progress)
            progress(pieces ? static_cast<int64_t>(pieces->Done()) : i, count);
        try {
            std::shared_ptr<Specimen> s = storage->MakeSpecimen();
            // Each record whole tells the next that its texts may be compared with it.
            storage->Texts().Begin(static_cast<std::size_t>(i), 0);
            ReadRecord(r, *s, doc.Version, storage.get());
            storage->Texts().End(static_cast<std::size_t>(i));
            if (!memory.Take(*s))
                throw StorageRefusal("not enough memory for the specimens");
            if (absolute) {
                storage->LayVisibleSamples(*s);
                if (!pieces)
                    ComputeRecord(*s, absolute, plan.matched, plan.spread);
            }
            if (!pieces) {
                doc.Specimens.push_back(std::move(s));
                continue;
            }
            pieces->Feed(std::move(s));
        } catch (...) {
            if (!pieces) {
                // The records read are all there are: none of the room made for more stays.
                doc.Specimens.shrink_to_fit();
                throw;
            }
            readFailure = std::current_exception();
            break;
        }
    }
    if (pieces) {
        // The records before the earliest failure, read or computed, stay.
        pieces->EndFeeding(readFailure);
        TakePieces(*pieces, doc, 0, count, progress);
    }
    if (progress && count > 0)
        progress(count, count);
}

void ParseDocument(BinaryReader& r, CollectionDocument& doc, const CollectionReadOptions& options)
{
    const RecordsPlan plan = ReadHeader(r, doc, options.Conditions, options.Threads);
    int64_t first = 0;
    SpecimenMemory::Asked asked;
    if (plan.threads > 1) {
        RecordPieces records(plan.absolute, plan.matched, plan.spread);
        std::function<void(std::size_t)> passing;
        if (options.Progress)
            passing = [&](std::size_t done) { options.Progress(static_cast<int64_t>(done), plan.count); };
        if (BeginPieces(records, r, doc, plan, passing)) {
            asked = records.Asked();
            first = TakePieces(records, doc, 0, plan.count, options.Progress);
        }
    }
    ReadInTurn(r, doc, plan, first, options.Progress, asked);
}

// Each thread's cache of locus points, and the pages it faults in ahead of
// its storage.
const uint64_t kReadThreadsKeep =
    RecordPieces::kMostThreads
    * (ColorModule::kPlanckianCachePoints * ColorModule::kPlanckianCachePointBytes + (uint64_t{1} << 20));

uint64_t ReadMemory(const CollectionReadThreads& threads)
{
    if (threads.MemoryBytes)
        return threads.MemoryBytes;
    const uint64_t machine = SpecimenMemory::MachineBytes();
    return machine > kReadThreadsKeep ? machine - kReadThreadsKeep : 0;
}

bool ReadDocumentBytes(const std::string& path, FileBytes& bytes, std::string& error, CollectionReadThreads& threads)
{
    error = CollectionFileProblem(path);
    if (!error.empty())
        return false;
    // Asked before the bytes come in: what reading them charges beside them
    // (the page cache a file read cold brings, the kernel's own pages for it)
    // is given back before the memory runs out, however the file was cached.
    const uint64_t memory = ReadMemory(threads);
    std::error_code ec;
    // The file's bytes are all held while they are read.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > memory) {
        error = SpecimenMemory::kStorageMessage;
        return false;
    }
    try {
        // Far above any real collection (10,000 specimens of 3001 samples with
        // statistics take under 500 MB), and keeps a stray huge file out.
        bytes = FileBytes::Read(path, std::size_t{1} << 30);
    } catch (const BinaryReadError&) {
        error = kCollectionReadError;
        return false;
    } catch (const std::bad_alloc&) {
        error = SpecimenMemory::kStorageMessage;
        return false;
    }
    // The records count on what is left beside the bytes; 0 would be asked anew.
    if (!threads.MemoryBytes)
        threads.MemoryBytes = std::max<uint64_t>(memory > bytes.size() ? memory - bytes.size() : 0, 1);
    return true;
}

void RemoveKilledSaveTemps(const std::string& path)
{
    RemoveStaleTemps(std::filesystem::path(path));
}

} // namespace CollectionFormat

using namespace CollectionFormat;

bool ReadCollectionDocument(std::span<const uint8_t> bytes, CollectionDocument& result,
                            std::string& error, const CollectionReadOptions& options)
{
    CollectionReadOptions carried = options;
    carried.Progress = CarriedProgress(options.Progress);
    const bool whole = SettleRead(result, error, [&](CollectionDocument& doc) {
        BinaryReader r(bytes.data(), bytes.size());
        ParseDocument(r, doc, carried);
    });
    SettleNotFinite(result, options.Conditions);
    return whole;
}

FirstRecord ReadFirstCollectionRecord(std::span<const uint8_t> bytes, Specimen& first)
{
    try {
        BinaryReader r(bytes.data(), bytes.size());
        const int64_t version = r.ReadInt16();
        r.ReadInt32(); // the record count: the first record is read whatever it says
        if (MinRecordBytes(version) == 0)
            return FirstRecord::UnknownVersion;
        if (HasDescription(version))
            r.ReadPString();
        Specimen s;
        ReadRecord(r, s, version, nullptr);
        first = std::move(s);
        return FirstRecord::Read;
    } catch (const BinaryReadError&) {
    } catch (const DocumentError&) {
    } catch (const std::out_of_range&) {
    }
    return FirstRecord::Damaged;
}

bool ReadCollectionDocumentFile(const std::string& path, CollectionDocument& result,
                                std::string& error, const CollectionReadOptions& options)
{
    result = CollectionDocument{};
    FileBytes bytes;
    CollectionReadThreads threads = options.Threads ? *options.Threads : CollectionReadThreads{};
    if (!ReadDocumentBytes(path, bytes, error, threads))
        return false;
    CollectionReadOptions counted = options;
    counted.Threads = &threads;
    const bool whole = ReadCollectionDocument({bytes.data(), bytes.size()}, result, error, counted);
    if (whole)
        RemoveKilledSaveTemps(path);
    return whole;
}
