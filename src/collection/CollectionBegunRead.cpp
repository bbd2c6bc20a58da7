#include "collection/CollectionDocument.h"

#include "collection/CollectionReadSteps.h"
#include "collection/CollectionSideBySide.h"
#include "common/ThreadPool.h"

#include <optional>

using namespace CollectionFormat;


struct BegunCollectionRead::State {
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
    uint64_t asked = 0;  // the memory the records begun are asked for
    ThreadPool::Task opening;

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
                records.emplace(*plan.absolute, plan.matched, plan.spread);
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
    ThreadPool& pool = s->threads.Pool ? *s->threads.Pool : ThreadPool::Shared();
    s->opening = pool.Start([s](std::stop_token stop) { s->Open(stop); });
    return read;
}

BegunCollectionRead::BegunCollectionRead(std::unique_ptr<State> state) : state_(std::move(state)) {}

BegunCollectionRead::~BegunCollectionRead()
{
    // Not begun yet, the opening never runs; begun, it is waited for, then
    // the records' threads.
    state_->opening.RequestStop();
    try {
        if (state_->opening.Joinable())
            state_->opening.Join();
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
    s.opening.Join();
    if (s.fileFailure)
        std::rethrow_exception(s.fileFailure);
    if (!s.fileRead) {
        error = s.fileError;
        return false;
    }
    return SettleRead(result, error, [&](CollectionDocument& doc) {
        if (s.parseFailure) {
            s.records.reset();
            doc = std::move(s.doc);
            std::rethrow_exception(s.parseFailure);
        }
        doc = std::move(s.doc);
        int64_t first = 0;
        if (s.records)
            first = TakePieces(*s.records, doc, 0, s.plan.count, progress);
        ReadInTurn(*s.reader, doc, s.plan, first, progress, s.asked);
    });
}
