#pragma once
// The binary collection document: reading every version (1, 2, 3, 31, 32, 5,
// 50, 51) into specimens, and writing versions 50, 32 and 2.
//
// A document is a big-endian header (Int16 version, Int32 record count, then
// for versions 3 and later the collection's description) followed by one
// record per specimen in list order. Nothing computed from a spectrum is
// stored: a reader's caller computes the colorimetry under its own conditions
// (or passes them here, see CollectionReadOptions).
//
// A document damaged part-way (cut short, a record over the sample arrays)
// still yields the records completed before the damage; an unknown version or
// a negative count yields none. No count from the file makes the reader
// reserve more than the file can hold.
#include "common/Array2D.h"
#include "specimen/CollectionConditions.h"
#include "specimen/Specimen.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct CollectionReadThreads;

// The collection's own data that travels in the document besides its specimens.
struct CollectionSettings {
    std::string Description;  // the collection note; versions 1 and 2 have none
};

// What a document held.
struct CollectionDocument {
    int64_t Version = 0;  // as read; the collection keeps no memory of it
    CollectionSettings Settings;
    std::vector<std::shared_ptr<Specimen>> Specimens;  // in record (list) order
    // The specimens (indices into Specimens) whose file held sample values
    // that are not finite numbers: a damaged or foreign file's. Each such
    // value is read as 0 and the rest of the record as it stands.
    std::vector<std::size_t> NotFinite;
};

// The one message after a read that found values not finite, naming the
// first specimens concerned; empty when it found none.
std::string NotFiniteReadMessage(const CollectionDocument& doc);

struct CollectionReadOptions {
    // When set, each specimen takes these conditions and has its colorimetry
    // computed without a reference (resampling it to the 1 nm grid first) as it is read. A spectrum
    // the colorimetry refuses (no sample, a step below 1 nm) then fails the
    // read like any other index out of range.
    const CollectionConditions* Conditions = nullptr;
    // Called on the reading thread before each record it reads, at least once
    // a frame while it waits for others, and at the end of a complete read,
    // with the records done (read and, with Conditions, computed) and the
    // record count; with Conditions, records may be read and computed on
    // other threads too.
    std::function<void(int64_t done, int64_t count)> Progress;
    // The threads it reads and computes on and the memory it may count on
    // (CollectionReadThreads.h); null for as many threads as the process may
    // use, from the shared pool, and the machine's memory.
    const CollectionReadThreads* Threads = nullptr;
};

// The reader's one message for a document it cannot read.
inline constexpr const char* kCollectionReadError = "An error was encountered reading the file";
// The message for a document file that is not there.
inline constexpr const char* kCollectionMissingFile = "The spectral file does not exist";
// The messages for a path that is there but cannot be read as a document.
inline constexpr const char* kCollectionNotADocument = "** Error ** The file is not a collection document.";
inline constexpr const char* kCollectionNoPermission =
    "** Error ** The file cannot be read: you do not have permission to read it.";

// Why the document file at `path` cannot be read, found before anything reads
// it: one of the three messages above, or empty when it can be opened. Only a
// regular file is ever opened, so that a FIFO never waits for a writer and a
// device is never read.
std::string CollectionFileProblem(const std::string& path);

// Reads a whole document. True with `result` filled; false with `error` set and
// `result` holding what was read before the failure: the version, the
// description and the complete records. Bytes after the last counted record
// are ignored. A document whose specimens need more memory than the machine
// has is refused before any is made, with SpecimenMemory::kStorageMessage;
// one whose count is more than the file can hold, at the first record the
// memory has no room for, keeping none.
bool ReadCollectionDocument(std::span<const uint8_t> bytes, CollectionDocument& result,
                            std::string& error, const CollectionReadOptions& options = {});
bool ReadCollectionDocumentFile(const std::string& path, CollectionDocument& result,
                                std::string& error, const CollectionReadOptions& options = {});

// A document file's read begun on the pool's threads while the thread that
// will finish it does other work: they read the file and, for a document the
// read takes side by side, begin its records. Finish, called once, joins them
// on its thread and gives what ReadCollectionDocumentFile gives under the same
// conditions. One never finished is abandoned by its end, which waits for
// its threads. Whatever leaves Finish, no thread of the read runs after it.
class BegunCollectionRead {
public:
    // `threads` as CollectionReadOptions says.
    static std::unique_ptr<BegunCollectionRead> Begin(const std::string& path, const CollectionConditions& conditions,
                                                      const CollectionReadThreads* threads = nullptr);
    ~BegunCollectionRead();
    BegunCollectionRead(const BegunCollectionRead&) = delete;
    BegunCollectionRead& operator=(const BegunCollectionRead&) = delete;

    const std::string& Path() const;
    // What the records are computed under, as the window that finishes the read reads.
    const CollectionConditions& Conditions() const;
    // `progress` is called on this thread only, as CollectionReadOptions says.
    bool Finish(CollectionDocument& result, std::string& error,
                const std::function<void(int64_t done, int64_t count)>& progress = {});

private:
    struct State;
    explicit BegunCollectionRead(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// The first specimen record of a document alone, whatever its record count
// says (0 included). Read: `first` holds the record. UnknownVersion: a
// version without a record layout, nothing after the header read. Damaged:
// the document is cut short or the record holds more samples than a
// specimen; `first` is then left as it was.
enum class FirstRecord { Read, UnknownVersion, Damaged };
FirstRecord ReadFirstCollectionRecord(std::span<const uint8_t> bytes, Specimen& first);

// The versions a writer exists for.
inline constexpr int kCollectionVersionCurrent = 50;  // SaveCollectionV5
inline constexpr int kCollectionVersion3 = 32;        // SaveCollectionV3
inline constexpr int kCollectionVersion2 = 2;         // SaveCollectionV2

// Builds the exact bytes of a document of `version` (50, 32 or 2) from the
// specimens in list order. A value the document cannot store (an integer
// outside its field, more samples than a specimen holds) refuses the whole
// document with an "** Error ** ..." message in `error` and `bytes` untouched.
// `warnings` (optional) receives one line per kind of value that the chosen
// version cannot keep, naming the first specimens it touches; the document is
// still made. Texts longer than 255 bytes are cut at a UTF-8 character
// boundary, one line for each field (and the collection note) it cuts.
bool WriteCollectionDocument(int version, const std::vector<std::shared_ptr<Specimen>>& specimens,
                             const CollectionSettings& settings, std::vector<uint8_t>& bytes,
                             std::string& error, std::vector<std::string>* warnings = nullptr);

// Handed the lines of what a save cannot keep, before its file replaces the old one.
using SaveLossesSaid = std::function<void(const std::vector<std::string>&)>;

// Writes the document to `path` as WriteCollectionDocument lays it out,
// piece by piece as it goes, into a temporary file beside it that replaces
// the old file only once it is complete; on failure (a value refused
// included) the old file is left byte for byte, no temporary file remains
// and `error` says why. `losses`, when there are any, is called with the
// lines of `warnings` while the old file is still in place. Memory that runs
// out throws std::bad_alloc, with the old file kept all the same.
bool SaveCollectionDocument(const std::string& path, int version,
                            const std::vector<std::shared_ptr<Specimen>>& specimens,
                            const CollectionSettings& settings, std::string& error,
                            std::vector<std::string>* warnings = nullptr, const SaveLossesSaid& losses = {});
