#pragma once
// Builds collection documents byte by byte for the reader and writer tests,
// straight from the field layouts, independent of the writers.
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct DocumentBytes {
    std::vector<uint8_t> b;

    DocumentBytes& i16(int v)
    {
        const auto u = static_cast<uint16_t>(v);
        b.push_back(static_cast<uint8_t>(u >> 8));
        b.push_back(static_cast<uint8_t>(u));
        return *this;
    }
    DocumentBytes& i32(int64_t v)
    {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(static_cast<uint8_t>(u >> shift));
        return *this;
    }
    DocumentBytes& f32(float v)
    {
        const auto u = std::bit_cast<uint32_t>(v);
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(static_cast<uint8_t>(u >> shift));
        return *this;
    }
    DocumentBytes& str(std::string_view s)
    {
        b.push_back(static_cast<uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    DocumentBytes& strs(std::initializer_list<std::string_view> list)
    {
        for (auto s : list)
            str(s);
        return *this;
    }
    DocumentBytes& raw(std::initializer_list<int> bytes)
    {
        for (int v : bytes)
            b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // The header of a version; `description` only where the version has one.
    DocumentBytes& header(int version, int64_t count, std::string_view description = "")
    {
        i16(version).i32(count);
        if (version != 1 && version != 2)
            str(description);
        return *this;
    }

    // `count` version-50 records of empty texts and one sample each: the
    // smallest record that still makes a specimen (37 bytes).
    DocumentBytes& oneSampleRecordsV50(int64_t count)
    {
        DocumentBytes r;
        for (int i = 0; i < 14; ++i)
            r.str("");
        r.i16(3);
        for (int i = 0; i < 6; ++i)
            r.str("");
        r.i16(1).str("").i16(500).i16(500).i16(10).i16(1).f32(0.5f);
        b.reserve(b.size() + static_cast<std::size_t>(count) * r.b.size());
        for (int64_t i = 0; i < count; ++i)
            b.insert(b.end(), r.b.begin(), r.b.end());
        return *this;
    }
};
