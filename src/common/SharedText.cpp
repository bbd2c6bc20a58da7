#include "common/SharedText.h"

#include <algorithm>

namespace {

// What malloc takes for a block of `bytes`: its header, rounded to 16 bytes.
std::size_t Allocated(std::size_t bytes)
{
    return std::max<std::size_t>(32, (bytes + 8 + 15) / 16 * 16);
}

} // namespace

std::size_t SharedText::HeapBytesOf(std::size_t length)
{
    if (length == 0)
        return 0;
    // A string keeps up to 15 bytes inside itself, longer ones apart.
    const std::size_t own = Allocated(sizeof(Rep));
    return length > 15 ? own + Allocated(length + 1) : own;
}

std::size_t SharedText::HeapBytes() const
{
    return rep_ ? HeapBytesOf(rep_->text.size()) : 0;
}
