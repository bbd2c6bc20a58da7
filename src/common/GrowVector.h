#pragma once
// Grows an array by a count that may come from outside: false, with the
// array as it was, when the count is negative or the storage cannot be had.
#include <cstdint>
#include <new>
#include <stdexcept>

template <typename Vector>
bool GrowBy(Vector& v, int64_t count)
{
    try {
        if (count < 0 || static_cast<uint64_t>(count) > v.max_size() - v.size())
            return false;
        v.resize(v.size() + static_cast<std::size_t>(count));
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return false;
}
