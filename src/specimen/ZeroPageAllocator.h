#pragma once
// An allocator for the large fixed-size sample arrays of a specimen. Its memory
// comes already zeroed from the operating system, and constructing an element
// as zero into memory nobody has written yet writes nothing, so the pages of
// samples a specimen never uses are never touched (neither time nor memory).
//
// Elements still read as zero exactly as with std::allocator: a vector that has
// destroyed elements, or an element built outside the vector's own buffer,
// falls back to ordinary construction.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace ZeroPages {
// Zero-filled memory of `bytes` bytes; throws std::bad_alloc.
void* Allocate(std::size_t bytes);
// Returns memory from Allocate with the same byte count.
void Free(void* p, std::size_t bytes) noexcept;
} // namespace ZeroPages

template <class T>
class ZeroPageAllocator {
public:
    using value_type = T;
    // The bookkeeping travels with the buffer it describes.
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using propagate_on_container_copy_assignment = std::false_type;
    using is_always_equal = std::true_type;

    ZeroPageAllocator() noexcept = default;
    template <class U>
    ZeroPageAllocator(const ZeroPageAllocator<U>&) noexcept {}
    // A copy knows of no untouched memory; it learns its own at allocate().
    ZeroPageAllocator(const ZeroPageAllocator&) noexcept {}
    ZeroPageAllocator(ZeroPageAllocator&& other) noexcept { Take(other); }
    ZeroPageAllocator& operator=(const ZeroPageAllocator&) noexcept { return *this; }
    ZeroPageAllocator& operator=(ZeroPageAllocator&& other) noexcept
    {
        if (this != &other)
            Take(other);
        return *this;
    }

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(T))
            throw std::bad_array_new_length();
        T* p = static_cast<T*>(ZeroPages::Allocate(n * sizeof(T)));
        begin_ = reinterpret_cast<std::uintptr_t>(p);
        untouchedBytes_ = n * sizeof(T);
        return p;
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        if (reinterpret_cast<std::uintptr_t>(p) == begin_)
            begin_ = untouchedBytes_ = 0;
        ZeroPages::Free(p, n * sizeof(T));
    }

    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        if constexpr (std::is_arithmetic_v<U> && sizeof...(Args) == 0) {
            if (Untouched(p))
                return;  // a value-initialised element is zero, and so is this memory
        } else if constexpr (std::is_arithmetic_v<U> && sizeof...(Args) == 1) {
            if (Untouched(p) && IsPositiveZero(args...))
                return;
        }
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    void destroy(U* p) noexcept
    {
        p->~U();
        untouchedBytes_ = 0;  // a vacated slot may still hold its value
    }

    friend bool operator==(const ZeroPageAllocator&, const ZeroPageAllocator&) noexcept { return true; }

private:
    template <class U>
    friend class ZeroPageAllocator;

    void Take(ZeroPageAllocator& other) noexcept
    {
        begin_ = std::exchange(other.begin_, 0);
        untouchedBytes_ = std::exchange(other.untouchedBytes_, 0);
    }

    template <class U>
    bool Untouched(const U* p) const noexcept
    {
        // One unsigned comparison, so a run over the whole buffer stays cheap.
        return reinterpret_cast<std::uintptr_t>(p) - begin_ < untouchedBytes_;
    }

    template <class V>
    static bool IsPositiveZero(const V& v) noexcept
    {
        using D = std::remove_cvref_t<V>;
        if constexpr (!std::is_arithmetic_v<D>)
            return false;
        else if constexpr (std::is_floating_point_v<D>)
            return v == D{} && !std::signbit(v);
        else
            return v == D{};
    }

    // The current buffer, and its size in bytes while none of its slots has
    // been vacated (0 afterwards).
    std::uintptr_t begin_ = 0;
    std::size_t untouchedBytes_ = 0;
};
