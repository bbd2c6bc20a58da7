/*
 * Fields shared between specimens are copied on write: PutRepeated compares first, then asks Own
 * for a block with a single hold, and Own copies one that has more. ShareRepeatedTexts works the
 * other way, joining equal blocks of successive records into one. A null block stands for repeated
 * texts that are all empty.
 */
#include "specimen/SpecimenTexts.h"

#include <utility>

template <class Text>
void SpecimenTextField::PutRepeated(Text&& text)
{
    SpecimenTexts& t = Owner();
    const SpecimenTexts::RepeatedBlock* block = t.repeated_.get();
    // Material, index 11, lies at texts[4].
    const std::size_t k = index_ - SpecimenTexts::kOwn;
    // The same text again copies no block: a read assigns every field.
    if (block ? block->texts[k] == text : text.empty())
        return;
    t.repeated_.Own().texts[k] = std::forward<Text>(text);
}

template void SpecimenTextField::PutRepeated(const SharedText&);
template void SpecimenTextField::PutRepeated(SharedText&&);

SpecimenTexts::RepeatedBlock& SpecimenTexts::Repeated::Own()
{
    // Acquire pairs with the decrement in Release, so a hold found to be the last one sees all
    // that former holders did before this block is changed.
    if (!p_) {
        p_ = new RepeatedBlock;
    } else if (p_->refs.load(std::memory_order_acquire) != 1) {
        auto* copy = new RepeatedBlock;
        for (std::size_t k = 0; k < kRepeated; ++k)
            copy->texts[k] = p_->texts[k];
        // Let go after the copy: the other holds may have gone meanwhile, and then this frees the
        // old block.
        Release();
        p_ = copy;
    }
    return *p_;
}

void SpecimenTexts::Repeated::Release() noexcept
{
    if (p_ && p_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete p_;
    p_ = nullptr;
}

SpecimenTexts::SpecimenTexts(SpecimenTexts&& other) noexcept : repeated_(std::move(other.repeated_))
{
    for (std::size_t k = 0; k < kOwn; ++k)
        own_[k] = std::move(other.own_[k]);
}

SpecimenTexts& SpecimenTexts::operator=(const SpecimenTexts& other)
{
    for (std::size_t k = 0; k < kOwn; ++k)
        own_[k] = other.own_[k];
    repeated_ = other.repeated_;
    return *this;
}

SpecimenTexts& SpecimenTexts::operator=(SpecimenTexts&& other) noexcept
{
    for (std::size_t k = 0; k < kOwn; ++k)
        own_[k] = std::move(other.own_[k]);
    repeated_ = std::move(other.repeated_);
    return *this;
}

void SpecimenTexts::ShareRepeatedTexts(Repeated& last)
{
    const RepeatedBlock* mine = repeated_.get();
    const RepeatedBlock* theirs = last.get();
    if (!mine || mine == theirs)
        return;
    if (theirs) {
        bool equal = true;
        for (std::size_t k = 0; k < kRepeated && equal; ++k)
            equal = mine->texts[k] == theirs->texts[k];
        if (equal) {
            repeated_ = last;
            return;
        }
    }
    // Just the record before is compared: blocks with texts A, A, B, A end as three blocks, not
    // two.
    last = repeated_;
}
