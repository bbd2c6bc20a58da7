#pragma once
// What a collection window asks of the memory before it makes what the
// specimens do not hold (a copy's text, dropped rows' copies, a report's
// pages), so that it refuses what would not fit instead of being ended by the
// system halfway; and when the pages a large selection left in the heaps go
// back to the system.
#include "common/FreedMemory.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CollectionSession;
class Specimen;

namespace CollectionMemory {

// The specimen clipboard text of the specimens at `indices`, in that order
// (those naming none skipped), under the conditions the session shows them
// under, whatever each holds; nothing where the memory cannot hold the text
// on its way to the clipboard, after a message saying so.
std::optional<std::string> CopyText(const CollectionSession& session, const std::vector<int64_t>& indices);

// The two messages of a refusal of specimens the memory cannot hold: the
// storage message, then that the collection cannot be opened.
void RefuseStorage();

// The specimens of a text pasted into a collection (ClipboardRecord::
// ReadRecords), or false after the message of its refusal: one too large
// to hold with the two messages of RefuseStorage.
bool ReadPasted(std::string_view text, std::vector<std::shared_ptr<Specimen>>& pasted);

// Whether copies of all of `originals` fit, after the two messages of a
// refusal where they do not: dropped rows are copied all or none.
bool CopiesFit(const std::vector<std::shared_ptr<Specimen>>& originals);

// Whether a specimen report of `pages` pages fits: every page is held until
// the document is written, so one that does not is refused before its file
// is asked for.
bool ReportFits(std::size_t pages);

// The heaps keep the pages a large selection's curves and averages leave
// when it shrinks, for the next one; once the window has stayed with the
// smaller selection a while, they go back to the system.
class ShrunkSelection {
public:
    static constexpr int kWaitMs = 2000;

    // `step`: how many rows fewer than the most selected since the pages
    // last went back make them go; `giveBack` hands them back.
    explicit ShrunkSelection(std::size_t step, std::function<void()> giveBack = ReturnFreedMemory)
        : step_(step), giveBack_(std::move(giveBack))
    {
    }

    // The selection now holds `rows`. True when a wait of kWaitMs starts, in
    // place of any under way; a selection as large as the most cancels it.
    bool Sized(std::size_t rows);
    // The wait Sized last started.
    uint64_t Wait() const { return wait_; }
    // The end of `wait`: the pages go back unless another wait took its
    // place, it was cancelled, or something is still `drawing`; true when
    // the window should wait as long again for that.
    bool WaitEnded(uint64_t wait, bool drawing);

private:
    std::size_t step_;
    std::function<void()> giveBack_;
    std::size_t rows_ = 0;
    std::size_t held_ = 0;  // the most rows selected since the pages last went back
    uint64_t wait_ = 0;     // the wait under way, 0 for none
    uint64_t waits_ = 0;
};

} // namespace CollectionMemory
