#pragma once
// An immutable text held once however many copies are made of it: a copy is
// a pointer and a reference count, so the texts that repeat across the
// specimens of a document (the instrument, the material, the originator ...)
// take their memory once. Copies and releases may happen on any thread. An
// empty text holds nothing, a text of up to kInline bytes lies within the
// object itself, and any other is one block, its characters within. Reads
// as a string view (or a copy as a std::string), which a text held within
// gives into the object: a view lasts while the object is neither changed
// nor moved. Every change gives the text a new value of its own.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <memory>
#include <utility>
#include <vector>

// Whether two texts are equal, without a call for the short ones a record
// holds: loads from both ends cover up to 32 bytes.
[[gnu::always_inline]] inline bool SameText(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    const char* x = a.data();
    const char* y = b.data();
    const auto load8 = [](const char* p) { uint64_t v; std::memcpy(&v, p, 8); return v; };
    const auto load4 = [](const char* p) { uint32_t v; std::memcpy(&v, p, 4); return v; };
    if (n >= 8) {
        if (n > 32)
            return std::memcmp(x, y, n) == 0;
        const std::size_t m = n > 16 ? 16 : n;  // the front and back halves overlap from here
        return ((load8(x) ^ load8(y)) | (load8(x + m - 8) ^ load8(y + m - 8)) | (load8(x + n - m) ^ load8(y + n - m)) |
                (load8(x + n - 8) ^ load8(y + n - 8))) == 0;
    }
    if (n >= 4)
        return ((load4(x) ^ load4(y)) | (load4(x + n - 4) ^ load4(y + n - 4))) == 0;
    for (std::size_t i = 0; i < n; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

class SharedText {
public:
    SharedText() = default;
    // Bytes a text may have to lie within the object (with its NUL).
    static constexpr std::size_t kInline = 6;

    SharedText(const std::string& text) : word_(Make(text)) {}
    // A long text is taken as it is, not copied.
    SharedText(std::string&& text) : word_(Take(std::move(text))) {}
    SharedText(std::string_view text) : word_(Make(text)) {}
    SharedText(const char* text) : word_(Make(text)) {}
    SharedText(const SharedText& other) noexcept : word_(other.word_) { Keep(); }
    SharedText(SharedText&& other) noexcept : word_(std::exchange(other.word_, 0)) {}
    SharedText& operator=(const SharedText& other) noexcept
    {
        if (word_ != other.word_) {
            other.Keep();
            Release();
            word_ = other.word_;
        }
        return *this;
    }
    SharedText& operator=(SharedText&& other) noexcept
    {
        if (this != &other) {
            Release();
            word_ = std::exchange(other.word_, 0);
        }
        return *this;
    }
    SharedText& operator=(const std::string& text) { return *this = SharedText(text); }
    SharedText& operator=(std::string&& text) { return *this = SharedText(std::move(text)); }
    SharedText& operator=(std::string_view text) { return *this = SharedText(text); }
    SharedText& operator=(const char* text) { return *this = SharedText(text); }
    ~SharedText() { Release(); }

    std::string_view view() const { return {c_str(), size()}; }
    // A copy of the text.
    std::string str() const { return std::string(view()); }
    operator std::string() const { return str(); }
    operator std::string_view() const { return view(); }

    bool empty() const { return word_ == 0; }
    std::size_t size() const
    {
        if (Within())
            return (word_ & 0xff) >> 1;
        if (!word_)
            return 0;
        const Rep* r = Held();
        return r->size != kTaken ? r->size : static_cast<const Taken*>(r)->text.size();
    }
    std::size_t length() const { return size(); }
    const char* c_str() const
    {
        if (Within())
            return reinterpret_cast<const char*>(&word_) + 1;
        if (!word_)
            return "";
        const Rep* r = Held();
        return r->size != kTaken ? r->Text() : static_cast<const Taken*>(r)->text.c_str();
    }
    const char* data() const { return c_str(); }
    const char* begin() const { return c_str(); }
    const char* end() const { return c_str() + size(); }
    char operator[](std::size_t i) const { return c_str()[i]; }
    char front() const { return view().front(); }
    char back() const { return view().back(); }
    std::string substr(std::size_t pos = 0, std::size_t n = std::string::npos) const
    {
        return std::string(view().substr(pos, n));
    }
    std::size_t find(std::string_view what, std::size_t pos = 0) const { return view().find(what, pos); }
    std::size_t find(char c, std::size_t pos = 0) const { return view().find(c, pos); }
    bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }
    bool ends_with(std::string_view suffix) const { return view().ends_with(suffix); }

    void clear() { Release(); }
    SharedText& operator+=(std::string_view more) { return *this = str() + std::string(more); }
    SharedText& operator+=(char c) { return *this = str() + c; }

    // Names the text object held (null for an empty text): equal for texts
    // that share it.
    // A text held within has none.
    const void* Identity() const { return Within() ? nullptr : Held(); }
    // Whether the two hold the very same text object (not merely equal texts).
    bool SharesWith(const SharedText& other) const { return !Within() && word_ != 0 && word_ == other.word_; }
    // How many hold the text object, for tests: 0 for a text without one.
    uint32_t Holders() const { return Counted() ? Held()->refs.load(std::memory_order_relaxed) : 0; }
    // Bytes of the heap the text object takes (its string's storage too),
    // whoever else holds it; 0 for an empty text.
    std::size_t HeapBytes() const;
    // What a text object of `length` bytes takes of the heap.
    static std::size_t HeapBytesOf(std::size_t length)
    {
        if (length <= kInline)
            return 0;
        // A long text may be one taken with its string.
        if (length >= kTakenFrom)
            return Allocated(sizeof(Taken)) + Allocated(length + 1);
        return Allocated(kTextAt + length + 1);
    }

    friend bool operator==(const SharedText& a, const SharedText& b)
    {
        return a.word_ == b.word_ || SameText(a.view(), b.view());
    }
    friend bool operator==(const SharedText& a, std::string_view b) { return SameText(a.view(), b); }
    friend bool operator==(const SharedText& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.view() == b; }
    friend std::strong_ordering operator<=>(const SharedText& a, const SharedText& b) { return a.view() <=> b.view(); }
    friend std::strong_ordering operator<=>(const SharedText& a, std::string_view b) { return a.view() <=> b; }
    friend std::strong_ordering operator<=>(const SharedText& a, const std::string& b)
    {
        return a.view() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const SharedText& a, const char* b) { return a.view() <=> b; }

    friend std::string operator+(const SharedText& a, const SharedText& b) { return a.str() + b.str(); }
    friend std::string operator+(const SharedText& a, const std::string& b) { return a.str() + b; }
    friend std::string operator+(const std::string& a, const SharedText& b) { return a + b.str(); }
    friend std::string operator+(const SharedText& a, const char* b) { return a.str() + b; }
    friend std::string operator+(const char* a, const SharedText& b) { return a + b.str(); }
    friend std::string operator+(const SharedText& a, char b) { return a.str() + b; }
    friend std::string operator+(char a, const SharedText& b) { return a + b.str(); }
    friend std::string operator+(const SharedText& a, std::string_view b) { return a.str() + std::string(b); }
    friend std::string operator+(std::string_view a, const SharedText& b) { return std::string(a) + b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& t) { return out << t.view(); }

private:
    friend class TextRun;
    friend class SharedTextTable;
    // Whether the text is an object with a count.
    bool Counted() const { return word_ != 0 && !Within(); }
    // `n` more holds of the object, to be handed out as Lent copies.
    void KeepMore(uint32_t n) const noexcept { Held()->refs.fetch_add(n, std::memory_order_relaxed); }
    // `n` holds kept with KeepMore and not handed out; never the last one.
    void GiveBack(uint32_t n) const noexcept { Held()->refs.fetch_sub(n, std::memory_order_relaxed); }
    // A copy that takes one of the holds kept before instead of a new one.
    SharedText Lent() const noexcept
    {
        SharedText t;
        t.word_ = word_;
        return t;
    }
    // Lets go of a Lent copy without giving its hold back.
    void Drop() noexcept { word_ = 0; }

    // The count, the length and the characters with a closing NUL, in one block.
    struct Rep {
        std::atomic<uint32_t> refs;
        uint32_t size;
        const char* Text() const { return reinterpret_cast<const char*>(this) + sizeof(Rep); }
    };
    static constexpr std::size_t kTextAt = sizeof(Rep);
    // A long text moved in keeps its string (the size then reads kTaken).
    struct Taken : Rep {
        std::string text;
    };
    static constexpr uint32_t kTaken = UINT32_MAX;
    static constexpr std::size_t kTakenFrom = 4096;
    // What malloc takes for a block of `bytes`: its header, rounded to 16 bytes.
    static constexpr std::size_t Allocated(std::size_t bytes)
    {
        return std::max<std::size_t>(32, (bytes + 8 + 15) / 16 * 16);
    }
    static_assert(std::endian::native == std::endian::little && sizeof(uintptr_t) == sizeof(uint64_t));

    // The word: 0 for an empty text; a text within has its length times two
    // plus one in the lowest byte and its characters after it (then NULs);
    // else the block's address (even: blocks are aligned).
    bool Within() const { return (word_ & 1) != 0; }
    Rep* Held() const { return reinterpret_cast<Rep*>(static_cast<uintptr_t>(word_)); }
    // Throws std::length_error beyond 4 GiB.
    static uint64_t Make(std::string_view text);
    static uint64_t Take(std::string&& text);
    void Keep() const noexcept
    {
        if (word_ && !Within())
            Held()->refs.fetch_add(1, std::memory_order_relaxed);
    }
    void Release() noexcept
    {
        if (word_ && !Within() && Held()->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            Rep* rep = Held();
            if (rep->size == kTaken) {
                delete static_cast<Taken*>(rep);
            } else {
                rep->~Rep();
                ::operator delete(static_cast<void*>(rep));
            }
        }
        word_ = 0;
    }

    uint64_t word_ = 0;
};

// Texts found by their hash: open addressing over slots that lie in memory
// of their own, so that their end leaves no holes among the texts kept.
class TextSlots {
public:
    // The slots a table starts with (16 bytes each), a power of two; with
    // `mapped`, in memory of their own, else from the heap (a table that
    // grows while other threads fault in pages of their own: each mapping
    // given back stopped them all).
    explicit TextSlots(std::size_t first = std::size_t{1} << 12, bool mapped = true) : first_(first), mapped_(mapped) {}
    TextSlots(TextSlots&& other) noexcept
        : slots_(std::exchange(other.slots_, nullptr)), mask_(std::exchange(other.mask_, 0)),
          size_(std::exchange(other.size_, 0)), shift_(other.shift_), first_(other.first_), mapped_(other.mapped_)
    {
    }
    TextSlots& operator=(TextSlots&&) = delete;
    ~TextSlots() { Clear(); }
    // The text held equal to `text` (true), else `made` held and given; `hash` is HashOf(text).
    template <class Make>
    std::pair<SharedText, bool> Share(std::string_view text, uint64_t hash, Make&& made)
    {
        // Filled to three quarters before growing: the slots are memory of
        // their own, and each new page of it is a fault the read waits for,
        // where a few more probes stay within pages already touched.
        if ((size_ + 1) * 4 > (mask_ + 1) * 3)
            Grow();
        for (std::size_t at = hash >> shift_;; ++at) {
            Slot& slot = slots_[at & mask_];
            if (slot.text.empty()) {
                slot.hash = hash;
                slot.text = made();
                ++size_;
                return {slot.text, false};
            }
            if (slot.hash == hash && SameText(slot.text.view(), text))
                return {slot.text, true};
        }
    }
    // The text held equal to `text`, or null.
    const SharedText* Find(std::string_view text, uint64_t hash) const
    {
        if (!slots_)
            return nullptr;
        for (std::size_t at = hash >> shift_;; ++at) {
            const Slot& slot = slots_[at & mask_];
            if (slot.text.empty())
                return nullptr;
            if (slot.hash == hash && SameText(slot.text.view(), text))
                return &slot.text;
        }
    }
    // `f(hash, text)` for every text held.
    template <class F>
    void ForEach(F&& f) const
    {
        for (std::size_t k = 0; slots_ && k <= mask_; ++k)
            if (!slots_[k].text.empty())
                f(slots_[k].hash, slots_[k].text);
    }
    void Clear();
    // A hash of a text whose high bits vary with every byte: the slot is
    // taken from them.
    static uint64_t HashOf(std::string_view text);

private:
    struct Slot {
        uint64_t hash;
        SharedText text;  // empty: a free slot
    };
    void Grow();
    Slot* slots_ = nullptr;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
    int shift_ = 64;  // a slot's first place: its hash's highest bits
    std::size_t first_;
    bool mapped_;
};

// The texts the readers of one document share, whatever thread each reads
// on: a text is made once, by the first to ask for it, and every reader
// after takes that one. Texts are looked for without a lock in one of
// several tables, and put in it under a lock of its own held only to put a
// text made, so that readers seldom wait on each other, and then only for
// moments: a lock that put a waiting reader to sleep cost more than the
// putting.
//
// The first run given the table reads alone, with no look here nor lock:
// only once another joins does it hand its texts over, at its next record
// or as it leaves, and the one joining waits for that.
class TextRun;
class SharedTextTable {
public:
    SharedTextTable()
    {
        for (std::size_t k = 0; k < kShards; ++k) {
            shards_[k].current = &current_[k];
            shards_[k].table = this;
        }
    }
    SharedTextTable(const SharedTextTable&) = delete;
    SharedTextTable& operator=(const SharedTextTable&) = delete;
    ~SharedTextTable() { Clear(); }
    // The text equal to `text` held here, made by the first to ask for it,
    // `found` where one had asked for it before; `hash` is
    // TextSlots::HashOf(text). The table holds it until Clear, and `key`, a
    // copy of its characters, lasts as long.
    const SharedText& Share(std::string_view text, uint64_t hash, bool& found, std::string_view& key);
    // Lets go of every text; for when no reader is left.
    void Clear();
    // Of field `field`'s texts, `sought` more looked for and `found` of them
    // found, by one reader: once the readers together have looked for texts
    // enough and seldom found one (TextRun's trial), none of them looks
    // for that field's texts any more.
    void Tell(std::size_t field, uint32_t sought, uint32_t found);
    bool Dropped(std::size_t field) const { return dropped_.load(std::memory_order_relaxed) >> field & 1; }
    static constexpr std::size_t kFields = 32;

private:
    friend class TextRun;
    // `run` reads with this table from now on: alone if first, else sharing
    // once the one alone has handed its texts over or left them here.
    void Join(TextRun& run);
    // The run alone puts `texts` here and lets the others go on.
    void HandOver(const TextSlots& texts);
    void Leave(TextSlots&& texts);
    void Put(const TextSlots& texts);
    static constexpr std::size_t kShards = 64;
    // A text held; its word is set last, and none of it changes after, so a
    // reader that sees the word may read the rest without the lock.
    struct Slot {
        SharedText text;  // empty: a free slot
        uint64_t hash;
        const char* key;  // the text's characters, kept apart from its count
        std::size_t size;
        uint64_t Word() const { return std::atomic_ref<uint64_t>(const_cast<uint64_t&>(text.word_)).load(std::memory_order_acquire); }
    };
    // A shard's slots (open addressing from the hash's highest bits); grown
    // into new ones, the old stay until Clear for the readers still in them.
    struct Slots {
        Slots* older;
        std::size_t mask;
        int shift;
        Slot* At() { return reinterpret_cast<Slot*>(this + 1); }
        const Slot* Find(std::string_view text, uint64_t hash) const;
    };
    struct alignas(64) Shard {
        // Its slots, looked in without the lock: apart from what the lock
        // guards, on lines the writers seldom touch.
        std::atomic<Slots*>* current;
        SharedTextTable* table;
        std::atomic<bool> busy{false};
        // Under the lock:
        std::size_t size = 0;
        char* keyAt = nullptr;
        std::size_t keyLeft = 0;
        std::vector<void*> keyChunks;
        void Lock();
        void Unlock() { busy.store(false, std::memory_order_release); }
        // The slot of the text equal to `text`, put from `made()` if none.
        template <class Make>
        const Slot& Put(std::string_view text, uint64_t hash, Make&& made, bool& found);
        const char* KeepKey(std::string_view text);
        Slots* Grow();
        void Clear();
    };
    struct Holding;
    alignas(64) std::atomic<Slots*> current_[kShards] = {};
    Shard shards_[kShards];
    // The shards' slots and kept characters come from one mapping of its
    // own where they fit: freed among the texts the read keeps, heap blocks
    // stayed behind as holes. Any thread; given back by Clear.
    void* Take(std::size_t bytes);
    void Give(void* block);
    static constexpr std::size_t kRegion = std::size_t{16} << 20;
    std::atomic<char*> region_{nullptr};
    std::atomic<std::size_t> regionUsed_{0};
    std::mutex regionLock_;
    alignas(64) std::atomic<uint32_t> sought_[kFields] = {};
    std::atomic<uint32_t> found_[kFields] = {};
    std::atomic<uint32_t> dropped_{0};
    // Set once a run has joined the one alone: it hands over at its next record.
    alignas(64) std::atomic<bool> wanted_{false};
    std::mutex joining_;
    std::condition_variable handed_;
    bool joined_ = false;  // a run has been given the table
    bool alone_ = false;   // that first run reads alone still
    std::optional<TextSlots> left_;  // the texts of the run alone that left before any joined
    // The run alone, away (its texts left still, as it calls others' code):
    // 0 reading, 1 away, 2 a run joining puts its texts here, 3 put.
    alignas(64) std::atomic<int> away_{0};
    const TextSlots* aloneTexts_ = nullptr;
    // The run alone steps away: false where it is to hand over now instead.
    bool StepAway();
    // Back: false where a run joining put its texts here meanwhile.
    bool StepBack();
};

// The texts one reader makes, each field's last one kept: a text equal to
// the one before it in the same field is shared with it instead of being
// held again, and so is one equal to any text read before until Forget.
// For one thread at a time.
class TextRun {
public:
    static constexpr std::size_t kFields = 32;
    // Texts longer than this are not looked for among those read before.
    static constexpr std::size_t kSoughtAtMost = 256;
    // A field's texts looked for before those found tell whether to go on:
    // long enough for texts drawn from some thousands to show their repeats.
    static constexpr uint32_t kTrial = 4096;
    static_assert(kFields == SharedTextTable::kFields);
    TextRun() = default;
    TextRun(const TextRun&) = delete;
    TextRun& operator=(const TextRun&) = delete;
    ~TextRun()
    {
        Leave();
        GiveBackLent();
        DropBorrowed();
    }

    // `into` becomes `text`, shared with field `field`'s last text where equal.
    template <class Into>
    void Assign(std::size_t field, std::string_view text, Into& into)
    {
        const std::size_t f = field % kFields;
        SharedText& last = last_[f];
        if (!across_) {
            // Alone: no other thread counts on the text's counter.
            if (!Known(field) && !SameText(last.view(), text))
                last = Find(f, text);
            into = last;
            return;
        }
        if (!Known(field) && !SameText(LastView(f), text)) {
            GiveBackLent(f);
            FindAcross(f, text);
        }
        if (!last.Counted() || into.SharesWith(last)) {
            if (!last.Counted())
                into = last;
            return;
        }
        // A text given to one record is copied as any other; one that runs
        // on is lent from holds kept ahead.
        const uint32_t bit = uint32_t(1) << f;
        if (lent_[f] == 0) {
            if (!(handed_ & bit)) {
                handed_ |= bit;
                into = last;
                return;
            }
            last.KeepMore(kLentAhead);
            lent_[f] = kLentAhead;
        }
        --lent_[f];
        into = last.Lent();
    }
    // Every text looked for among those read before is looked for among
    // those of every run given the same table too, and made there once:
    // the readers of one document on several threads. The table outlasts
    // this run's use of it, which Forget ends.
    // The first run given the table reads alone until another is given it.
    void ShareAcross(SharedTextTable* table) { table->Join(*this); }
    // Calls `f`, code that may wait on the other runs (a read's progress),
    // letting a run that joins meanwhile take this one's texts itself.
    template <class F>
    void Away(F&& f)
    {
        if (!alone_)
            return f();
        if (!alone_->StepAway()) {
            HandOver();
            return f();
        }
        struct Back {
            TextRun& run;
            ~Back() { run.StepBack(); }
        } back{*this};
        f();
    }
    // Whether field `field`'s text in the record read is known to equal the
    // record before's (Begin).
    bool Known(std::size_t field) const { return known_ >> (field % kFields) & 1; }
    // Whether field `field`'s text in the record read equals the record
    // before's: known (Begin), or found equal to that field's last text
    // where the record before was the last read whole here.
    bool Unchanged(std::size_t field, std::string_view text) const
    {
        return Known(field) || (follows_ && SameText(LastView(field % kFields), text));
    }
    // Lets go of the texts read before, the last of each field aside: for
    // the end of a read.
    void Forget();

    // Record `record` is read next; `same` has bit i set where field i's
    // text is already known to equal the last one of its field in the
    // record before (a pass over the document compared them), so that they
    // are not compared again. Trusted only where that record was the last
    // read whole here.
    void Begin(std::size_t record, uint32_t same)
    {
        if (wanted_ && wanted_->load(std::memory_order_relaxed)) [[unlikely]]
            HandOver();
        follows_ = record > 0 && read_ == record - 1;
        known_ = follows_ ? same : 0;
        read_ = SIZE_MAX;
    }
    // Record `record` was read whole.
    void End(std::size_t record)
    {
        known_ = 0;
        follows_ = false;
        read_ = record;
    }

private:
    friend class SharedTextTable;
    SharedText Find(std::size_t field, std::string_view text);
    // Whether field `field`'s text `text` is looked for among those read before.
    bool Sought(std::size_t field, std::string_view text) const;
    // Sharing: field `field`'s last text becomes `text`, one the shared
    // table holds borrowed from it rather than counted again (each count a
    // write to a line the other threads read).
    void FindAcross(std::size_t field, std::string_view text);
    // The trial's counts, told to the table shared now and then.
    void Tally(std::size_t field, bool found);
    // Field `f`'s last text, read from the table's copy where borrowed.
    std::string_view LastView(std::size_t f) const { return borrowed_ >> f & 1 ? lastKey_[f] : last_[f].view(); }
    // The borrowed last texts become counted ones, or are let go uncounted.
    void OwnBorrowed();
    void DropBorrowed();
    // Alone until now: the texts read go to the table, and the trial's counts.
    void HandOver();
    // The run alone leaves its texts to the table for any that joins late.
    void Leave();
    void StepBack();
    // Sharing from now on, the trial's counts told.
    void Shares(SharedTextTable* table);
    // The holds kept ahead of field `f`'s last text, or of every field's, given back.
    void GiveBackLent(std::size_t f)
    {
        if (lent_[f])
            last_[f].GiveBack(lent_[f]);
        lent_[f] = 0;
        handed_ &= ~(uint32_t(1) << f);
    }
    void GiveBackLent()
    {
        for (std::size_t f = 0; f < kFields; ++f)
            GiveBackLent(f);
    }
    static constexpr uint32_t kLentAhead = 64;

    SharedText last_[kFields];
    // Bit f: last_[f] is a Lent copy of the shared table's text, not
    // counted, lastKey_[f] the table's copy of its characters.
    uint32_t borrowed_ = 0;
    std::string_view lastKey_[kFields];
    uint32_t known_ = 0;
    bool follows_ = false;  // the record read follows the last one read whole
    std::size_t read_ = SIZE_MAX;
    // Of each field's texts looked for, how many were found: a field whose
    // texts seldom repeat (a date) is no longer looked for after a trial.
    uint32_t sought_[kFields] = {};
    uint32_t found_[kFields] = {};
    uint32_t soughtTold_[kFields] = {};  // of sought_, told to the table shared across
    uint32_t foundTold_[kFields] = {};   // of found_
    TextSlots seen_;
    SharedTextTable* across_ = nullptr;  // the table shared, once sharing
    SharedTextTable* alone_ = nullptr;   // the table given while reading alone
    const std::atomic<bool>* wanted_ = nullptr;  // alone_'s: another has joined
    // Holds of each field's last text kept ahead to be handed out (Lent),
    // so that readers on several threads of one text do not each count
    // every record's copy of it on the one counter.
    uint32_t lent_[kFields] = {};
    uint32_t handed_ = 0;  // bit f: field f's last text given to a record already
};
