#pragma once
// Whether a paste of specimens fits, counted before any of them is made: the
// one count every window's paste of specimen clipboard text asks, so that a
// copy accepted in a small memory is refused with a message where it cannot
// be pasted instead of having the program ended by the system.
#include "specimen/SpecimenMemory.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace SpecimenMemory {

// What a window keeps of each specimen pasted into it, beside the specimen.
struct PasteKeeper {
    // Its row, results and points, as the window makes them.
    uint64_t rowBytes = 0;
    // The window stores its own copy of each pasted specimen, letting the
    // pasted one go once copied.
    bool copies = false;
};

// The records of one paste, added one by one as the text is looked over.
class PasteCount {
public:
    void Add(const RecordShape& record);
    uint64_t Records() const { return records_; }
    // What the paste holds at its height: every specimen computed and listed
    // with its row and, while a copy is made, the largest pasted one beside
    // it. The text adds nothing: it is read where it lies.
    uint64_t Needed(const PasteKeeper& keeper) const;
    // Needed(keeper) <= AvailableBytes().
    bool Fits(const PasteKeeper& keeper) const;

private:
    uint64_t records_ = 0;
    uint64_t computed_ = 0;
    uint64_t largest_ = 0;
};

// Another program's text, held once in one array as it comes in: each size
// is counted against the memory left before its bytes are held, so a text
// that cannot be held is let go whole instead of ending the program. The
// array is a mapping of its own that grows where it lies or is moved by the
// kernel's page tables: what is held is never copied to make room, told its
// size or not.
class IncomingText {
public:
    // `through`: only the text up to and with the first such character is
    // kept (a paste that reads one record); what comes after is passed over.
    explicit IncomingText(std::optional<char> through = std::nullopt) : through_(through) {}
    // A text not held here but handed to `sink` piece by piece as it comes,
    // so that its reader counts each piece before it keeps it; `sink`
    // answers whether it wants the rest.
    explicit IncomingText(std::function<bool(std::string_view)> sink) : sink_(std::move(sink)) {}
    ~IncomingText();
    IncomingText(const IncomingText&) = delete;
    IncomingText& operator=(const IncomingText&) = delete;
    // The text takes at least `bytes`, as told before they come: room for
    // them at once (unless it is cut at `through`). False, with everything
    // let go, when they cannot be held.
    bool Expect(uint64_t bytes);
    // More of the text, as UTF-8; Latin-1 bytes are held as UTF-8. False,
    // with everything let go, when they cannot be held.
    bool Append(std::string_view more);
    bool AppendLatin1(std::string_view more);
    // The text cannot be held: nothing is.
    bool Refused() const { return refused_; }
    // Everything wanted has come (the `through` character).
    bool Complete() const { return complete_; }
    std::string_view Text() const { return {data_, size_}; }
    // Some of the text came: held, or handed to the sink.
    bool Received() const { return size_ > 0 || sunk_; }
    // The sink wanted no more: the rest was not read.
    bool Stopped() const { return stopped_; }
    // Lets the text go, giving its memory back.
    void Clear();

private:
    bool Room(uint64_t size);
    // Of `more`, what is wanted: up to the `through` character, once it comes.
    std::string_view Wanted(std::string_view more);
    bool Refuse();
    bool Sink(std::string_view more);

    std::optional<char> through_;
    std::function<bool(std::string_view)> sink_;
    bool sunk_ = false;
    bool stopped_ = false;
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
    // Of the mapping, what was counted against the memory left.
    uint64_t counted_ = 0;
    // What was left when the text first asked for room, shared out as it grows.
    uint64_t budget_ = 0;
    bool budgeted_ = false;
    bool refused_ = false;
    bool complete_ = false;
};

} // namespace SpecimenMemory
