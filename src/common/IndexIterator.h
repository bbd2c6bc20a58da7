#pragma once
// A random-access iterator over a container read by index: it keeps the
// container and a position, and reads an element through `Read` only when
// dereferenced, so containers that make their values when read (or hand
// out a proxy for writing) iterate as plainly as an array does.

#include <compare>
#include <cstddef>
#include <iterator>
#include <type_traits>

struct ReadBySubscript {
    template <class Container>
    decltype(auto) operator()(Container& c, std::size_t i) const
    {
        return c[i];
    }
};

template <class Container, class Ref, class Read = ReadBySubscript>
class IndexIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = double;
    using difference_type = std::ptrdiff_t;
    using reference = Ref;
    using pointer = std::conditional_t<std::is_reference_v<Ref>, std::add_pointer_t<std::remove_reference_t<Ref>>, void>;

    IndexIterator() = default;
    IndexIterator(Container* c, std::size_t i) : c_(c), i_(i) {}

    Ref operator*() const { return Read{}(*c_, i_); }
    Ref operator[](difference_type d) const { return Read{}(*c_, i_ + d); }
    IndexIterator& operator++() { ++i_; return *this; }
    IndexIterator operator++(int) { IndexIterator t = *this; ++i_; return t; }
    IndexIterator& operator--() { --i_; return *this; }
    IndexIterator operator--(int) { IndexIterator t = *this; --i_; return t; }
    IndexIterator& operator+=(difference_type d) { i_ += d; return *this; }
    IndexIterator& operator-=(difference_type d) { i_ -= d; return *this; }
    friend IndexIterator operator+(IndexIterator it, difference_type d) { return it += d; }
    friend IndexIterator operator+(difference_type d, IndexIterator it) { return it += d; }
    friend IndexIterator operator-(IndexIterator it, difference_type d) { return it -= d; }
    friend difference_type operator-(const IndexIterator& a, const IndexIterator& b)
    {
        return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const IndexIterator& a, const IndexIterator& b) { return a.i_ == b.i_; }
    friend auto operator<=>(const IndexIterator& a, const IndexIterator& b) { return a.i_ <=> b.i_; }

private:
    Container* c_ = nullptr;
    std::size_t i_ = 0;
};
