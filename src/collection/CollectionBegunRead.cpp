#include "collection/CollectionDocument.h"

#include "collection/CollectionNotFinite.h"
#include "collection/CollectionReadSteps.h"
#include "collection/CollectionSideBySide.h"
#include "common/FreedMemory.h"
#include "common/ThreadPool.h"

#include <optional>
#include <system_error>
#include <thread>

using namespace CollectionFormat;


struct BegunCollectionRead::State {
    // The read's threads give back what they free as they go, and what lies
    // free once it is over goes back too (the opening thread's heap keeps the
    // plan's and the document's blocks otherwise); first, so it ends last.
    GivingBackFreedHeapEnds givingBack{true};
    std::string path;
    CollectionConditions conditions;
    CollectionReadThreads threads;
    // Written by the opening task, read once Finish has joined it.
    bool fileRead = false;
    std::string fileError;
    std::exception_ptr fileFailure, parseFailure;
    FileBytes bytes;
    std::optional<BinaryReader> reader;
    CollectionDocument doc;
    RecordsPlan plan;
    std::optional<RecordPieces> records;  // ends before the plan its conditions lie in
    SpecimenMemory::Asked asked;  // the memory the records begun are asked for
    // The opening runs on a thread of its own, at the window's thread's
    // priority: the window's thread waits for it, and the pool's threads give
    // way to every other process, so on busy cores the Progress bar stood
    // still for seconds while one of them got to read the file. A pool given
    // by the caller (tests) runs it as a task instead.
    std::jthread openingThread;
    ThreadPool::Task opening;

    void JoinOpening()
    {
        if (openingThread.joinable())
            openingThread.join();
        else if (opening.Joinable())
            opening.Join();
    }

    void Open(const std::stop_token& stop)
    {
        const RunningTask running(threads);
        try {
            fileRead = ReadDocumentBytes(path, bytes, fileError, threads);
        } catch (...) {
            fileFailure = std::current_exception();
            return;
        }
        if (!fileRead || stop.stop_requested())
            return;
        try {
            reader.emplace(bytes.data(), bytes.size());
            plan = ReadHeader(*reader, doc, &conditions, &threads);
            if (plan.threads > 1 && !stop.stop_requested()) {
                records.emplace(plan.absolute, plan.matched, plan.spread);
                if (BeginPieces(*records, *reader, doc, plan, {}))
                    asked = records->Asked();
                else
                    records.reset();
            }
        } catch (...) {
            parseFailure = std::current_exception();
        }
    }
};

std::unique_ptr<BegunCollectionRead> BegunCollectionRead::Begin(const std::string& path,
                                                                const CollectionConditions& conditions,
                                                                const CollectionReadThreads* threads)
{
    auto state = std::make_unique<State>();
    state->path = path;
    state->conditions = conditions;
    if (threads)
        state->threads = *threads;
    State* s = state.get();
    auto read = std::unique_ptr<BegunCollectionRead>(new BegunCollectionRead(std::move(state)));
    if (!s->threads.Pool) {
        try {
            s->openingThread = std::jthread([s](std::stop_token stop) { s->Open(stop); });
            return read;
        } catch (const std::system_error&) {
            // No thread to be had: the pool's, as a test's.
        }
    }
    ThreadPool& pool = s->threads.Pool ? *s->threads.Pool : ThreadPool::Shared();
    s->opening = pool.Start([s](std::stop_token stop) { s->Open(stop); });
    return read;
}

BegunCollectionRead::BegunCollectionRead(std::unique_ptr<State> state) : state_(std::move(state)) {}

BegunCollectionRead::~BegunCollectionRead()
{
    // Not begun yet, the opening never runs; begun, it is waited for, then
    // the records' threads.
    state_->openingThread.request_stop();
    state_->opening.RequestStop();
    try {
        state_->JoinOpening();
    } catch (...) {
    }
    state_->records.reset();
}

const std::string& BegunCollectionRead::Path() const { return state_->path; }

const CollectionConditions& BegunCollectionRead::Conditions() const { return state_->conditions; }

bool BegunCollectionRead::Finish(CollectionDocument& result, std::string& error, const ReadProgress& progress)
{
    State& s = *state_;
    result = CollectionDocument{};
    s.JoinOpening();
    if (s.fileFailure)
        std::rethrow_exception(s.fileFailure);
    if (!s.fileRead) {
        error = s.fileError;
        return false;
    }
    const ReadProgress carried = CarriedProgress(progress);
    const bool whole = SettleRead(result, error, [&](CollectionDocument& doc) {
        if (s.parseFailure) {
            s.records.reset();
            doc = std::move(s.doc);
            std::rethrow_exception(s.parseFailure);
        }
        doc = std::move(s.doc);
        int64_t first = 0;
        if (s.records)
            first = TakePieces(*s.records, doc, 0, s.plan.count, carried);
        ReadInTurn(*s.reader, doc, s.plan, first, carried, s.asked);
    });
    SettleNotFinite(result, &s.conditions);
    if (whole)
        RemoveKilledSaveTemps(s.path);
    return whole;
}
