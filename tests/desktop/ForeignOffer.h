#pragma once
// Another program's specimen records for the foreign paste tests, in a
// memory control group of 352 MiB: the files offered, every size the share
// of the group's limit that it is of 1 GiB, and the bound a refusal keeps.
#include "ChartCollection.h"
#include "PastesInAGroup.h"

#include "collection/ClipboardRecord.h"
#include "specimen/PasteMemory.h"
#include "ui/X11Selection.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace foreignoffer {

namespace fs = std::filesystem;

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kGroupLimit = 352 * kMiB;
// What a refusal may hold beside the text, and keep once it is over.
constexpr uint64_t kBesideTheText = 48 * kMiB;
constexpr uint64_t kLeftAfterRefusal = 20 * kMiB;

// `megabytes` of 1 GiB, as the same share of the group's limit.
inline uint64_t Scaled(uint64_t megabytes) { return megabytes * 1000000 * kGroupLimit / (1024 * kMiB); }

// A file of another program's records: whole records of chart patches to at
// least `bytes`, after `first` where given.
struct Offer {
    fs::path file;
    uint64_t bytes = 0;
    int64_t records = 0;
    std::string last; // its last record's names (fields 1 and 2)
};

// The first two fields of a record: the names it is shown by.
inline std::string NamesOf(std::string_view record)
{
    const std::size_t second = record.find('\t', record.find('\t') + 1);
    return std::string(record.substr(0, second));
}

inline Offer WriteOffer(const fs::path& file, uint64_t bytes, const std::string& first = "")
{
    ChartCollection::Options chart;
    chart.Reflective = 500;
    chart.Emissive = 0;
    std::vector<std::string> pool;
    for (const auto& s : ChartCollection::MakeSpecimens(chart))
        pool.push_back(ClipboardRecord::WriteRecord(*s));
    Offer offer{file, first.size(), first.empty() ? 0 : 1, {}};
    std::ofstream out(file, std::ios::binary);
    out << first;
    for (std::size_t i = 0; offer.bytes < bytes; ++i, ++offer.records) {
        const std::string& record = pool[i % pool.size()];
        out << record;
        offer.bytes += record.size();
        offer.last = NamesOf(record);
    }
    return offer;
}

// A file of `bytes` of lines of plain text, none of them records.
inline Offer WriteLines(const fs::path& file, uint64_t bytes)
{
    Offer offer{file, 0, 0, {}};
    std::ofstream out(file, std::ios::binary);
    std::string block;
    for (int i = 0; block.size() < (1 << 20); ++i)
        block += "Line " + std::to_string(i) + " of another program's text, \xc3\xa9 and \xe2\x82\xac.\n";
    for (; offer.bytes < bytes; offer.bytes += block.size())
        out << block;
    return offer;
}

// A refusal's memory: its rise within the text's bound, what it held given back.
inline void ExpectWithinTheBound(uint64_t text, uint64_t before, uint64_t peak, uint64_t anonymousBefore,
                                 uint64_t anonymousAfter)
{
    using desktop::InMiB;
    EXPECT_LE(peak, before + text * 13 / 10 + kBesideTheText) << InMiB(peak - before) << " rise";
    EXPECT_LE(anonymousAfter, anonymousBefore + kLeftAfterRefusal)
        << "kept " << InMiB(anonymousAfter - std::min(anonymousAfter, anonymousBefore));
}

// What a list gave back once the offer was added: every row where it selects
// many (as many as the text's records: the refusals before added none),
// otherwise its last.
inline void ExpectAddedWhole(const Offer& offer, const std::string& back, bool many)
{
    if (many) {
        EXPECT_EQ(ClipboardRecord::CountRecords(back).Records(), static_cast<uint64_t>(offer.records));
    } else {
        EXPECT_EQ(NamesOf(back), offer.last);
    }
}

// The clipboard's text on X11 (the application's copy), by our own read.
inline std::string X11ClipboardText()
{
    SpecimenMemory::IncomingText copied;
    QElapsedTimer clock;
    clock.start();
    const SelectionWait wait{[&] { return clock.elapsed() * 60 / 1000; }, [] { return true; }, 10 * 60};
    ReadX11Selection("CLIPBOARD", copied, wait);
    return std::string(copied.Text());
}

} // namespace foreignoffer
