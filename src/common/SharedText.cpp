/*
 * Lets equal texts share one copy, held in a word or a counted heap block and found again through
 * hash tables. A TextRun that reads alone looks in its own TextSlots; when a second one joins, the
 * first one's texts move to SharedTextTable and the runs look there. Lookups in that table take no
 * lock, while adding a text locks one shard. Slots and keys stay in place until the table is
 * cleared, so by then no run may be searching or hold a borrowed text.
 */
#include "common/SharedText.h"

#include "common/MappedMemory.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <chrono>
#include <thread>

// The word is 0 for an empty text, odd for a text inside it, and else a block's address, whose
// lowest bit is 0 by alignment. For "abc" the low byte is (3 << 1) | 1 = 7 and the letters follow
// it.
uint64_t SharedText::Make(std::string_view text)
{
    if (text.empty())
        return 0;
    if (text.size() <= kInline) {
        uint64_t word = (text.size() << 1) | 1;
        std::memcpy(reinterpret_cast<char*>(&word) + 1, text.data(), text.size());
        return word;
    }
    // The size must stay below kTaken, which in a Rep marks a block made by Take.
    if (text.size() >= kTaken - kTextAt - 1)
        throw std::length_error("SharedText: text too long");
    void* block = ::operator new(kTextAt + text.size() + 1);
    Rep* rep = ::new (block) Rep{{1}, static_cast<uint32_t>(text.size())};
    char* chars = static_cast<char*>(block) + kTextAt;
    std::memcpy(chars, text.data(), text.size());
    chars[text.size()] = '\0';
    return reinterpret_cast<uintptr_t>(rep);
}

// A long text keeps the buffer its string already has; a shorter one is copied by Make.
uint64_t SharedText::Take(std::string&& text)
{
    if (text.size() < kTakenFrom)
        return Make(text);
    auto* taken = new Taken;
    taken->refs.store(1, std::memory_order_relaxed);
    taken->size = kTaken;
    taken->text = std::move(text);
    return reinterpret_cast<uintptr_t>(static_cast<Rep*>(taken));
}

std::size_t SharedText::HeapBytes() const
{
    return HeapBytesOf(size());
}

// The length seeds the hash, since the last chunk is padded with zeros. Chunks are read in the
// machine's byte order, so a hash is good within the process, not for a file.
uint64_t TextSlots::HashOf(std::string_view text)
{
    const char* p = text.data();
    std::size_t n = text.size();
    uint64_t h = n * 0x9e3779b97f4a7c15u;
    const auto mix = [&h](uint64_t chunk) {
        h = (h ^ chunk) * 0xff51afd7ed558ccdu;
        h ^= h >> 32;
    };
    for (; n >= 8; n -= 8, p += 8) {
        uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        mix(chunk);
    }
    if (n > 0) {
        uint64_t chunk = 0;
        std::memcpy(&chunk, p, n);
        mix(chunk ^ 0xff);
    }
    return (h ^ (h >> 29)) * 0xc4ceb9fe1a85ec53u;
}

// The count has to be a power of two: the hash's top bits choose the first slot and the mask wraps
// the probe round. 64 slots give a shift of 58, so places 0 to 63. The new slots are taken first,
// so a failed allocation leaves the old table whole.
void TextSlots::Grow()
{
    const std::size_t count = slots_ ? (mask_ + 1) * 2 : first_;
    const int shift = 64 - std::countr_zero(count);
    auto* grown = static_cast<Slot*>(mapped_ ? MapMemory(count * sizeof(Slot)) : ::operator new(count * sizeof(Slot)));
    for (std::size_t k = 0; k < count; ++k)
        ::new (&grown[k]) Slot{0, SharedText()};
    if (slots_) {
        for (std::size_t k = 0; k <= mask_; ++k) {
            Slot& slot = slots_[k];
            if (slot.text.empty())
                continue;
            for (std::size_t at = slot.hash >> shift;; ++at) {
                Slot& to = grown[at & (count - 1)];
                if (to.text.empty()) {
                    to.hash = slot.hash;
                    to.text = std::move(slot.text);
                    break;
                }
            }
        }
    }
    // Clear sets size_ to 0; the slots it destroys have already been emptied by the moves.
    const std::size_t kept = size_;
    Clear();
    slots_ = grown;
    mask_ = count - 1;
    shift_ = shift;
    size_ = kept;
}

void TextSlots::Clear()
{
    if (!slots_)
        return;
    for (std::size_t k = 0; k <= mask_; ++k)
        slots_[k].~Slot();
    if (mapped_)
        UnmapMemory(slots_, (mask_ + 1) * sizeof(Slot));
    else
        ::operator delete(slots_);
    slots_ = nullptr;
    mask_ = 0;
    size_ = 0;
}

void SharedTextTable::Shard::Lock()
{
    int tries = 0;
    // The exchange writes to the flag, so waiting is done with loads and the exchange tried again
    // once the flag looks free.
    while (busy.exchange(true, std::memory_order_acquire))
        while (busy.load(std::memory_order_relaxed)) {
            // A holder kept from its core is waited for without spinning on.
            if (++tries > 64)
                std::this_thread::yield();
#if defined(__x86_64__) || defined(__i386__)
            else
                __builtin_ia32_pause();
#endif
        }
}

struct SharedTextTable::Holding {
    explicit Holding(Shard& shard) : shard(shard) { shard.Lock(); }
    ~Holding() { shard.Unlock(); }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;
    Shard& shard;
};

// May run without the lock, so null is no proof that the text is absent: Share then asks again
// through Put. The probe ends because Put leaves at least a quarter of the slots free.
const SharedTextTable::Slot* SharedTextTable::Slots::Find(std::string_view text, uint64_t hash) const
{
    const Slot* held = reinterpret_cast<const Slot*>(this + 1);
    for (std::size_t at = hash >> shift;; ++at) {
        const Slot& slot = held[at & mask];
        if (slot.Word() == 0)
            return nullptr;
        if (slot.hash == hash && SameText({slot.key, slot.size}, text))
            return &slot;
    }
}

// The copy stays where it is until Clear: slots and the callers of Share point into it.
const char* SharedTextTable::Shard::KeepKey(std::string_view text)
{
    if (text.size() > keyLeft) {
        const std::size_t grown = keyChunks.empty() ? 1024 : std::min<std::size_t>(std::size_t{1024} << keyChunks.size(), 64 * 1024);
        const std::size_t bytes = std::max(grown, text.size());
        // Room first, so that push_back cannot throw and lose the block just taken.
        keyChunks.reserve(keyChunks.size() + 1);
        keyAt = static_cast<char*>(table->Take(bytes));
        keyChunks.push_back(keyAt);
        keyLeft = bytes;
    }
    char* key = keyAt;
    std::memcpy(key, text.data(), text.size());
    keyAt += text.size();
    keyLeft -= text.size();
    return key;
}

// Needs the shard's lock. The old slots stay linked through `older` for readers still in them;
// Clear gives them back.
SharedTextTable::Slots* SharedTextTable::Shard::Grow()
{
    Slots* old = current->load(std::memory_order_relaxed);
    const std::size_t count = old ? (old->mask + 1) * 2 : 64;
    void* block = table->Take(sizeof(Slots) + count * sizeof(Slot));
    Slots* grown = ::new (block) Slots{old, count - 1, 64 - std::countr_zero(count)};
    Slot* to = grown->At();
    for (std::size_t k = 0; k < count; ++k)
        ::new (&to[k]) Slot{SharedText(), 0, nullptr, 0};
    if (old) {
        // The old slots' words are copied, not moved: readers may be in them still.
        const Slot* from = old->At();
        for (std::size_t k = 0; k <= old->mask; ++k) {
            if (from[k].text.word_ == 0)
                continue;
            for (std::size_t at = from[k].hash >> grown->shift;; ++at) {
                Slot& slot = to[at & grown->mask];
                if (slot.text.word_ == 0) {
                    slot.hash = from[k].hash;
                    slot.key = from[k].key;
                    slot.size = from[k].size;
                    slot.text.word_ = from[k].text.word_;
                    break;
                }
            }
        }
    }
    // Stored once the slots are filled, with release, for the acquire load in Share.
    current->store(grown, std::memory_order_release);
    return grown;
}

// Needs the shard's lock and a text that is not empty, as a zero word marks a free slot. `made` is
// called only for a new text. With 48 of 64 slots filled, the next call doubles them first.
template <class Make>
const SharedTextTable::Slot& SharedTextTable::Shard::Put(std::string_view text, uint64_t hash, Make&& made, bool& found)
{
    Slots* s = current->load(std::memory_order_relaxed);
    if (!s || (size + 1) * 4 > (s->mask + 1) * 3)
        s = Grow();
    for (std::size_t at = hash >> s->shift;; ++at) {
        Slot& slot = s->At()[at & s->mask];
        if (slot.text.word_ == 0) {
            slot.key = KeepKey(text);
            slot.size = text.size();
            slot.hash = hash;
            SharedText held = made();
            // The word goes in last, with release: a reader that sees it set must find key, size
            // and hash there. The exchange passes the hold from `held` to the slot.
            std::atomic_ref<uint64_t>(slot.text.word_).store(std::exchange(held.word_, 0), std::memory_order_release);
            ++size;
            found = false;
            return slot;
        }
        if (slot.hash == hash && SameText({slot.key, slot.size}, text)) {
            found = true;
            return slot;
        }
    }
}

// Waits for no reader: none may be searching here or still use a key or a borrowed word.
void SharedTextTable::Shard::Clear()
{
    Slots* s = current->exchange(nullptr, std::memory_order_relaxed);
    if (s)
        for (std::size_t k = 0; k <= s->mask; ++k)
            s->At()[k].text.~SharedText();  // the table's holds: the older slots' are copies of them
    while (s) {
        Slots* older = s->older;
        table->Give(s);
        s = older;
    }
    for (void* chunk : keyChunks)
        table->Give(chunk);
    keyChunks.clear();
    keyAt = nullptr;
    keyLeft = 0;
    size = 0;
}

void* SharedTextTable::Take(std::size_t bytes)
{
#if defined(VANTOREL_MAPPED_MEMORY)
    bytes = (bytes + 63) / 64 * 64;
    char* region = region_.load(std::memory_order_acquire);
    if (!region) {
        const std::lock_guard<std::mutex> hold(regionLock_);
        region = region_.load(std::memory_order_relaxed);
        if (!region) {
            try {
                region = static_cast<char*>(MapMemory(kRegion));
            } catch (const std::bad_alloc&) {
                return ::operator new(bytes);
            }
            region_.store(region, std::memory_order_release);
        }
    }
    // The fetch_add gives each caller a range of its own without a lock. A block that does not fit
    // still moves the count past the end, so later ones come from the heap too.
    const std::size_t at = regionUsed_.fetch_add(bytes, std::memory_order_relaxed);
    if (at + bytes <= kRegion)
        return region + at;
#endif
    return ::operator new(bytes);
}

// Blocks inside the region are left alone; SharedTextTable::Clear unmaps it whole.
void SharedTextTable::Give(void* block)
{
    const char* region = region_.load(std::memory_order_relaxed);
    const char* p = static_cast<const char*>(block);
    if (!region || p < region || p >= region + kRegion)
        ::operator delete(block);
}

const SharedText& SharedTextTable::Share(std::string_view text, uint64_t hash, bool& found, std::string_view& key)
{
    // The shard from middle bits: its slots take the highest.
    const std::size_t k = (hash >> 24) % kShards;
    // Looked for without the lock first: most texts asked for are here.
    if (const Slots* s = current_[k].load(std::memory_order_acquire))
        if (const Slot* held = s->Find(text, hash)) {
            found = true;
            key = {held->key, held->size};
            return held->text;
        }
    // Made without the lock; another reader may have put it meanwhile.
    SharedText made(text);
    Shard& shard = shards_[k];
    const Holding hold(shard);
    const Slot& slot = shard.Put(text, hash, [&] { return std::move(made); }, found);
    key = {slot.key, slot.size};
    return slot.text;
}

// Adds one run's new counts to the sums of all runs. Past the trial a field needs one repeat in
// 16: of 1600 texts sought, 99 found drop it, 100 keep it.
void SharedTextTable::Tell(std::size_t field, uint32_t sought, uint32_t found)
{
    const uint32_t all = sought_[field].fetch_add(sought, std::memory_order_relaxed) + sought;
    const uint32_t repeats = found_[field].fetch_add(found, std::memory_order_relaxed) + found;
    if (all >= TextRun::kTrial && repeats < all / 16)
        dropped_.fetch_or(uint32_t(1) << field, std::memory_order_relaxed);
}

void SharedTextTable::Clear()
{
    // Shards before the region: their slots may lie in it, and Give knows its blocks by region_.
    for (Shard& shard : shards_) {
        const Holding hold(shard);
        shard.Clear();
    }
    if (char* region = region_.exchange(nullptr, std::memory_order_acq_rel))
        UnmapMemory(region, kRegion);
    regionUsed_.store(0, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> hold(joining_);
    left_.reset();
}

void SharedTextTable::Put(const TextSlots& texts)
{
    texts.ForEach([&](uint64_t hash, const SharedText& text) {
        Shard& shard = shards_[(hash >> 24) % kShards];
        const Holding hold(shard);
        bool found = false;
        shard.Put(text.view(), hash, [&] { return text; }, found);
    });
}

// The first run stays alone with its own slots; a later one returns once the earlier texts are in
// the table. away_ is 0 while the run alone works, 1 when it has stepped away, 2 while its texts
// are taken and 3 once they are in.
void SharedTextTable::Join(TextRun& run)
{
    std::unique_lock<std::mutex> hold(joining_);
    if (!joined_) {
        joined_ = true;
        alone_ = true;
        run.alone_ = this;
        run.wanted_ = &wanted_;
        aloneTexts_ = &run.seen_;
        return;
    }
    wanted_.store(true, std::memory_order_seq_cst);
    // The run alone hands over at its next record, or, away meanwhile, its
    // texts are taken here: it sees `wanted_` as it steps away, or this sees it away.
    for (;;) {
        int away = 1;
        if (alone_ && away_.compare_exchange_strong(away, 2, std::memory_order_seq_cst)) {
            Put(*aloneTexts_);
            alone_ = false;
            away_.store(3, std::memory_order_release);
            handed_.notify_all();
        }
        if (!alone_)
            break;
        // StepAway notifies nobody, so the wait ends by itself to look at away_ again.
        handed_.wait_for(hold, std::chrono::milliseconds(1));
    }
    if (left_) {
        Put(*left_);
        left_.reset();
    }
    run.across_ = this;
}

void SharedTextTable::HandOver(const TextSlots& texts)
{
    // Let go of the others whatever happens: at worst a text is made twice.
    struct Done {
        SharedTextTable& table;
        ~Done()
        {
            {
                const std::lock_guard<std::mutex> hold(table.joining_);
                table.alone_ = false;
            }
            table.handed_.notify_all();
        }
    } done{*this};
    // Done clears alone_ after this, so a waiting Join goes on only when the texts are in.
    Put(texts);
}

void SharedTextTable::Leave(TextSlots&& texts)
{
    {
        const std::lock_guard<std::mutex> hold(joining_);
        left_.emplace(std::move(texts));
        alone_ = false;
    }
    handed_.notify_all();
}

// After true a Join may read the run's texts, so the run must leave them alone until StepBack.
// After false it is not away: another run is waiting and the texts are still to be handed over.
bool SharedTextTable::StepAway()
{
    away_.store(1, std::memory_order_seq_cst);
    if (!wanted_.load(std::memory_order_seq_cst))
        return true;
    int away = 1;
    if (away_.compare_exchange_strong(away, 0, std::memory_order_seq_cst))
        return false;
    return true;  // being taken: StepBack waits for it
}

// True when nobody took the texts and the run is still alone. False when a Join has put them in
// the table; the wait lasts until it has finished reading them.
bool SharedTextTable::StepBack()
{
    int away = 1;
    if (away_.compare_exchange_strong(away, 0, std::memory_order_seq_cst))
        return true;
    std::unique_lock<std::mutex> hold(joining_);
    handed_.wait(hold, [&] { return !alone_; });
    away_.store(0, std::memory_order_relaxed);
    return false;
}

// Tells the table what the run counted alone, and moves the told marks up so that Tally does not
// tell it twice.
void TextRun::Shares(SharedTextTable* table)
{
    alone_ = nullptr;
    wanted_ = nullptr;
    for (std::size_t f = 0; f < kFields; ++f)
        if (sought_[f] > 0) {
            table->Tell(f, sought_[f], found_[f]);
            soughtTold_[f] = sought_[f];
            foundTold_[f] = found_[f];
        }
    across_ = table;
}

void TextRun::HandOver()
{
    SharedTextTable* table = alone_;
    Shares(table);
    table->HandOver(seen_);
}

void TextRun::StepBack()
{
    SharedTextTable* table = alone_;
    if (!table->StepBack())
        Shares(table);
}

void TextRun::Leave()
{
    if (SharedTextTable* table = std::exchange(alone_, nullptr)) {
        wanted_ = nullptr;
        table->Leave(std::move(seen_));
    }
}

bool TextRun::Sought(std::size_t field, std::string_view text) const
{
    // A text held within its word, and a long one, would take more kept here.
    if (text.size() <= SharedText::kInline || text.size() > kSoughtAtMost)
        return false;
    // Only texts that pass here are tallied, so a field that falls below one repeat in 16 after
    // the trial keeps its counts and stays out.
    if (sought_[field] >= kTrial && found_[field] < sought_[field] / 16)
        return false;
    // Readers side by side try a field together, each telling what it found now and then.
    return !(across_ && across_->Dropped(field));
}

void TextRun::Tally(std::size_t field, bool found)
{
    ++sought_[field];
    found_[field] += found;
    constexpr uint32_t kTold = 64;
    if (across_ && sought_[field] - soughtTold_[field] >= kTold) {
        across_->Tell(field, sought_[field] - soughtTold_[field], found_[field] - foundTold_[field]);
        soughtTold_[field] = sought_[field];
        foundTold_[field] = found_[field];
    }
}

SharedText TextRun::Find(std::size_t field, std::string_view text)
{
    if (!Sought(field, text))
        return SharedText(text);
    const uint64_t hash = TextSlots::HashOf(text);
    auto [shared, found] = seen_.Share(text, hash, [&] { return SharedText(text); });
    Tally(field, found);
    return std::move(shared);
}

// Leaves the text in last_[field]. One from the table is borrowed: its word is copied without a
// hold, and the field's bit in borrowed_ says so.
void TextRun::FindAcross(std::size_t field, std::string_view text)
{
    const uint32_t bit = uint32_t(1) << field;
    if (!Sought(field, text)) {
        SharedText made(text);
        // A borrowed word goes before the assignment, which would give back a hold never taken.
        if (borrowed_ & bit)
            last_[field].Drop();
        borrowed_ &= ~bit;
        last_[field] = std::move(made);
        return;
    }
    // Every text this run read before is in the shared table too: it is
    // looked for there alone.
    bool found = false;
    std::string_view key;
    const SharedText& held = across_->Share(text, TextSlots::HashOf(text), found, key);
    Tally(field, found);
    // The run's own text gives back its hold here; overwriting the word would lose it.
    if (!(borrowed_ & bit))
        last_[field].clear();
    last_[field].word_ = held.word_;
    borrowed_ |= bit;
    lastKey_[field] = key;
}

// Gives each borrowed text a hold of its own, so it can outlast the table's.
void TextRun::OwnBorrowed()
{
    for (std::size_t f = 0; f < kFields; ++f)
        if (borrowed_ >> f & 1)
            last_[f].Keep();
    borrowed_ = 0;
}

void TextRun::DropBorrowed()
{
    for (std::size_t f = 0; f < kFields; ++f)
        if (borrowed_ >> f & 1)
            last_[f].Drop();
    borrowed_ = 0;
}

void TextRun::Forget()
{
    GiveBackLent();
    OwnBorrowed();
    // Before seen_ is cleared, as Leave moves its texts to the table for a later run.
    Leave();
    seen_.Clear();
    across_ = nullptr;
}
