// Prints a digest of every field of every specimen a document read gives, for
// the generated chart in versions 50, 32 and 2 (and with --every-version 1,
// 3, 31, 5 and 51 too, laid out from the reader's own tables of their
// fields), whole, cut short and with a
// damaged count, on 1, 4 and 8 threads, as read and after a change of
// illuminant and observer. Two builds that print the same lines read every
// value the same to the bit.
//   read_digest [--reflective N] [--emissive N] [--every-version]
#include "ChartCollection.h"
#include "ToolUsage.h"

#include "collection/CollectionDocument.h"
#include "collection/CollectionReadThreads.h"
#include "collection/CollectionRecords.h"
#include "colour/ColorModule.h"
#include "colour/ColorTables.h"
#include "common/ThreadPool.h"
#include "formats/Cgats17Export.h"
#include "formats/Vantorel3Text.h"
#include "formats/Vantorel5Export.h"
#include "specimen/CollectionConditions.h"

#include <bit>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// FNV-1a over 64-bit words, each value's bits in order.
struct Digest {
    // A digest given nothing keeps this start value, so a read that gives no specimens prints
    // cbf29ce484222325.
    uint64_t h = 0xcbf29ce484222325ull;
    void Word(uint64_t w)
    {
        h ^= w;
        h *= 0x100000001b3ull;
        // The product carries a difference only towards the higher bits. Two doubles that differ
        // in sign alone would change just bit 63, and a second such pair would cancel it. The
        // shift folds the high bits down, here bit 63 into bit 34, so later products spread them.
        h ^= h >> 29;
    }
    void Bytes(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i)
            Word(b[i]);
    }
    // The bits count, not the value: +0.0 and -0.0 give different digests, though they compare
    // equal.
    void Add(double v) { Word(std::bit_cast<uint64_t>(v)); }
    void Add(int64_t v) { Word(static_cast<uint64_t>(v)); }
    void Add(bool v) { Add(static_cast<int64_t>(v)); }
    void Add(const std::string& s)
    {
        // The size goes in first because Bytes marks no end. Without it "ab" then "c" would digest
        // the same as "a" then "bc".
        Add(static_cast<int64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Add(const Color& c)
    {
        // Add takes a double, an int64_t or a bool. Another integer type would convert to each
        // equally well and not compile, hence the casts.
        Add(static_cast<int64_t>(c.r));
        Add(static_cast<int64_t>(c.g));
        Add(static_cast<int64_t>(c.b));
    }
    // Every element: the size, the count up to the last one that is not
    // +0.0, and those.
    template <class A>
    void Array(const A& a)
    {
        const A& c = a;
        // {0, 0.5, 0, 0} adds 4, then 2, then 0.0 and 0.5: the zeros left out follow from the two
        // counts. A -0.0 at the end has its sign bit set, so it is kept.
        std::size_t last = 0;
        for (std::size_t i = 0; i < c.size(); ++i)
            if (std::bit_cast<uint64_t>(static_cast<double>(c[i])) != 0)
                last = i + 1;
        Add(static_cast<int64_t>(c.size()));
        Add(static_cast<int64_t>(last));
        for (std::size_t i = 0; i < last; ++i)
            Add(static_cast<double>(c[i]));
    }
    // The grids read whole.
    void Array(const Spectrum1nm& a) { Array(a.Read()); }
    // For these two types a plain overload wins over the template, so they come here and what
    // Read() gives is digested instead.
    void Array(const TMSpectrum& a) { Array(a.Read()); }
};

// The order of the calls is part of the result: a field moved, added or dropped here changes the
// digests, and lines printed before and after such an edit can no longer be compared.
void AddSpecimen(Digest& d, const Specimen& s)
{
    // This comes before any field is taken. Specimens that main has only put through
    // ComputeRowColorimetry get the rest of their values here.
    s.CompleteColorimetry();
    for (const SpecimenTextField* t : {&s.Id1, &s.Id2, &s.Id3, &s.Note, &s.AcquireNote, &s.AcquireDate, &s.ProductionDate,
                                 &s.Originator, &s.Manufacturer, &s.Model, &s.SerialNumber, &s.Material, &s.Surface,
                                 &s.Backing, &s.Instrument, &s.InstrSerNum, &s.Geometry, &s.Aperture, &s.Filter,
                                 &s.InstrIlluminant, &s.Reference})
        d.Add(*t);
    // A braced list in a range-for needs one type throughout, so integers, flags and doubles are
    // added in separate groups.
    for (int64_t v : {s.NMeasurements, s.Type, s.observer, s.IlluminantIndex, s.DataStart, s.DataEnd, s.DataInc,
                      s.NumData, s.DataVStart, s.DataVEnd, s.DataVNumData})
        d.Add(v);
    d.Array(s.DataOriginal);
    d.Array(s.DataMax);
    d.Array(s.DataMin);
    d.Array(s.DataStdDev);
    d.Array(s.DataVOriginal);
    d.Array(s.Data1nm);
    d.Add(s.Data1nmAvailable);
    d.Add(s.Data1nmLinear);
    d.Array(s.Derived().Data1nmRel);
    d.Array(s.Derived().Data1nmRef);
    for (double v : {s.MaxVal1nm, s.NmMax1nm, s.Derived().MaxVal, s.Derived().NmMax, s.Derived().SumSpectrum, s.Derived().Radiometric, s.Derived().Photometric, s.Xt,
                     s.Yt, s.Zt, s.Xn, s.Yn, s.Zn, s.Derived().xc, s.Derived().yc, s.Derived().uprime, s.Derived().vprime, s.Derived().Lstar, s.Derived().astar, s.Derived().bstar,
                     s.Derived().Cstarab, s.Derived().hab, s.Derived().ustar, s.Derived().vstar, s.Derived().Cstaruv, s.Derived().huv, s.Derived().suv, s.CIECAM02La, s.CIECAM02ccoef,
                     s.CIECAM02Nc, s.CIECAM02F, s.Derived().JCAM02, s.Derived().CCAM02, s.Derived().HCAM02, s.Derived().aCAM02, s.Derived().bCAM02, s.Derived().domwave, s.Derived().pe,
                     s.Derived().AdensR, s.Derived().AdensG, s.Derived().AdensB, s.Derived().EdensR, s.Derived().EdensG, s.Derived().EdensB, s.Derived().IdensR, s.Derived().IdensG, s.Derived().IdensB,
                     s.Derived().MdensR, s.Derived().MdensG, s.Derived().MdensB, s.Derived().TdensR, s.Derived().TdensG, s.Derived().TdensB, s.Derived().Vdens, s.Derived().ISO1dens, s.Derived().ISO2dens,
                     s.Derived().SNI, s.Derived().CIEWI, s.Derived().CIETI, s.Derived().CCT, s.Derived().duv, s.Derived().CRI8, s.Derived().CRI14, s.Derived().TMRf, s.Derived().TMRg, s.Derived().TMSPDRefMax,
                     s.Derived().TMSPDTstMax})
        d.Add(v);
    d.Add(s.Derived().CIEWIAvailable);
    d.Add(s.Derived().CRIAvailable);
    d.Add(s.Derived().TMAvailable);
    d.Array(s.Derived().CRIR);
    d.Array(s.Derived().CRIdEab);
    d.Array(s.Derived().TMRfces);
    d.Array(s.Derived().TMdEJab);
    for (const auto* a : {&s.Derived().TMhbinaref, &s.Derived().TMhbinbref, &s.Derived().TMhbinatest, &s.Derived().TMhbinbtest, &s.Derived().TMxref, &s.Derived().TMyref,
                          &s.Derived().TMxtst, &s.Derived().TMytst, &s.Derived().TMrcs, &s.Derived().TMrhs, &s.Derived().TMlcf})
        d.Array(*a);
    d.Array(s.Derived().TMSPDRef);
    d.Array(s.Derived().TMSPDTst);
    d.Add(s.SpecColor);
    d.Add(s.RGBClipped);
    d.Add(s.SpotColor);
    d.Add(s.DrawWithSpecColor);
}

// The whole text must be a number of zero or more. "12x" stops short of the end, "-5" fails the
// last test, and "" and "+5" are refused by from_chars. `value` may already have been overwritten
// when this returns false, as it is with "-5".
bool Number(const char* text, int64_t& value)
{
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end && value >= 0;
}

// A document of `version` laid out field by field from the reader's tables,
// for the versions no writer writes: each text cut to 255 bytes, each code
// the first that reads as the specimen's, the samples with their statistics
// where the version holds them.
std::vector<uint8_t> LaidOut(int version, const std::vector<std::shared_ptr<Specimen>>& specimens,
                             const std::string& description)
{
    using namespace CollectionFormat;
    std::vector<uint8_t> b;
    // High byte first: 50 becomes 00 32. Negative values wrap, so the -1 that the code lookups
    // give for no match is written as FF FF.
    const auto i16 = [&](int64_t v) {
        const auto u = static_cast<uint16_t>(v);
        b.push_back(static_cast<uint8_t>(u >> 8));
        b.push_back(static_cast<uint8_t>(u));
    };
    const auto u32 = [&](uint32_t u) {
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(static_cast<uint8_t>(u >> shift));
    };
    // The length takes one byte, which is why the text is cut: a size of 256 would be written as
    // 0, and the text would then be read as the fields after it.
    const auto str = [&](std::string_view t) {
        t = t.substr(0, 255);
        b.push_back(static_cast<uint8_t>(t.size()));
        b.insert(b.end(), t.begin(), t.end());
    };
    // Searches the reader's own mapping backwards, trying codes 0 to 7, so the code written is one
    // that the reader turns back into `type`. Where several do, the lowest is taken.
    const auto code = [](auto&& reads, int64_t type) {
        for (int64_t c = 0; c < 8; ++c)
            if (reads(c) == std::optional<int64_t>(type))
                return c;
        return int64_t{-1};
    };
    // The code is the name's place in the list, so the order of the names matters: for the filters
    // "None" is 0 and "D65" is 1. The match is exact.
    const auto codeOf = [](std::string_view text, std::initializer_list<std::string_view> names) {
        int64_t c = 0;
        for (const std::string_view n : names) {
            if (n == text)
                return c;
            ++c;
        }
        return int64_t{-1};
    };
    // The version fills bytes 0 and 1 and the specimen count bytes 2 to 5. main damages the count
    // by those offsets, so nothing may be put before it.
    i16(version);
    u32(static_cast<uint32_t>(specimens.size()));
    if (HasDescription(version))
        str(description);
    // True where a sample takes four floats, 16 bytes, instead of one of 4 bytes. The version 1
    // and version 50 layouts hold the sample alone.
    const bool fourValues = version != 1 && LayoutOf(version) != kLayoutV50;
    for (const auto& p : specimens) {
        const Specimen& s = *p;
        for (const RecordField& f : FieldsOf(version)) {
            // There is no default: a kind without a case would write nothing and shift all the
            // bytes after it.
            switch (f.Kind) {
            // The table holds pointers to members, so `s.*f.Text` is the text of this specimen
            // that the field names.
            case FieldKind::Text: str((s.*f.Text).view()); break;
            case FieldKind::Int16: i16(s.*f.Number); break;
            case FieldKind::SpareText: str(""); break;
            case FieldKind::TypeCodeV2: i16(code(TypeOfV2Code, s.Type)); break;
            case FieldKind::TypeCodeV1: i16(code(TypeOfV1Code, s.Type)); break;
            case FieldKind::FilterCodeV1: i16(codeOf(s.Filter.view(), {"None", "D65", "Polarizer", "UV-Cut"})); break;
            case FieldKind::GeometryCodeV1: i16(codeOf(s.Geometry.view(), {"45/0", "0/45", "d/0", "0/d"})); break;
            }
        }
        // DataOriginal must hold at least NumData samples. The statistics may be shorter, and 0.0
        // is written where they end. Their order is minimum, maximum, deviation.
        for (int64_t k = 0; k < s.NumData; ++k) {
            const auto at = static_cast<std::size_t>(k);
            u32(std::bit_cast<uint32_t>(static_cast<float>(s.DataOriginal[at])));
            if (fourValues)
                for (const auto* a : {&s.DataMin, &s.DataMax, &s.DataStdDev})
                    u32(std::bit_cast<uint32_t>(static_cast<float>(at < a->size() ? (*a)[at] : 0.0)));
        }
    }
    return b;
}

// The text exports with every value group, and the document written again
// in each version, of the specimens read.
void PrintExports(int version, const std::vector<std::shared_ptr<Specimen>>& spec)
{
    // The Vantorel exports take row numbers into `spec`, the CGATS one takes pointers. Both choose
    // every specimen in the order read, and `chosen` owns none of them, so `spec` must outlive it.
    std::vector<int64_t> rows(spec.size());
    std::vector<const Specimen*> chosen;
    for (std::size_t i = 0; i < spec.size(); ++i) {
        rows[i] = static_cast<int64_t>(i);
        chosen.push_back(spec[i].get());
    }
    std::vector<std::pair<std::string, std::string>> texts;
    Vantorel5::ExportConditions conditions;
    conditions.RGBspace = "sRGB";
    for (const bool own : {true, false}) {
        conditions.DrawWithOriginalData = own;
        std::string text, message;
        Vantorel5::ExportText(spec, rows, conditions, TextExportOptions::All(), text, message);
        texts.emplace_back(own ? "v5 own" : "v5 grid", text);
        texts.emplace_back(own ? "v3 own" : "v3 grid", Vantorel3::ExportText(spec, rows, conditions, TextExportOptions::All()));
    }
    Cgats17ExportOptions cgats;
    cgats.withXYZ = cgats.withxyY = cgats.withLab = cgats.withLCHab = cgats.withLabCh = true;
    std::string text, message;
    // The date is a fixed text, so the digest does not change from one day to the next.
    BuildCGATS17Text(chosen, cgats, {"Chart", 0, 4, "2026-01-01"}, text, message);
    texts.emplace_back("cgats", text);
    for (const int written : {50, 32, 2}) {
        std::vector<uint8_t> bytes;
        std::string error;
        WriteCollectionDocument(written, spec, {"again"}, bytes, error);
        // Built from a range, the string keeps the zero bytes of a binary document, which a C
        // string would end at.
        texts.emplace_back("document v" + std::to_string(written), std::string(bytes.begin(), bytes.end()));
    }
    // Each text has a digest of its own, so a difference shows which export it came from.
    for (const auto& [name, t] : texts) {
        Digest d;
        d.Bytes(t.data(), t.size());
        std::printf("v%d exports %s: %zu bytes %016" PRIx64 "\n", version, name.c_str(), t.size(), d.h);
    }
}

} // namespace

int main(int argc, char** argv)
{
    ChartCollection::Options options;
    bool everyVersion = false;
    for (int i = 1; i < argc; i += 2) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--every-version") {
            everyVersion = true;
            // The loop steps by two, for an option and its value. This one has no value, so the
            // step back leaves a net move of one: from 1 to 0, then to 2.
            --i;
            continue;
        }
        // hasValue is tested before Number, so argv[i + 1] is not read past the last argument. A
        // bad value ends in the usage just as an unknown option does.
        if (!((arg == "--reflective" && hasValue && Number(argv[i + 1], options.Reflective))
              || (arg == "--emissive" && hasValue && Number(argv[i + 1], options.Emissive))))
            return ToolUsage::For(arg, "usage: read_digest [--reflective N] [--emissive N] [--every-version]\n");
    }
    ColorModule::FillStandardTables();
    const auto specimens = ChartCollection::MakeSpecimens(options);
    const CollectionConditions opened = ChartCollection::Conditions(0, 2);
    CollectionConditions changed = ChartCollection::Conditions(1, 0);
    changed.SpectraAsComputed = true;
    // Called after the last field of `changed` is set and before it is copied into `later`, so
    // both ways of recalculating start from the same prepared weights.
    PrepareWeights(changed);
    std::vector<int> versions = {50, 32, 2};
    if (everyVersion)
        versions.insert(versions.end(), {1, 3, 31, 5, 51});
    for (const int version : versions) {
        std::vector<uint8_t> whole;
        std::string error;
        // These are the versions that --every-version adds. One added to that list must be named
        // here too, or it goes to WriteCollectionDocument.
        if (version == 1 || version == 3 || version == 31 || version == 5 || version == 51)
            whole = LaidOut(version, specimens, ChartCollection::Description(options));
        else if (!WriteCollectionDocument(version, specimens, {ChartCollection::Description(options)}, whole, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // Six tenths, multiplied before dividing so that little is lost to rounding: 1005 bytes
        // give 603, where dividing first would give 600.
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 6 / 10));
        std::vector<uint8_t> damaged = whole;
        // The count, high byte first, becomes 0x7FFFFFFF, or 2147483647, the largest a signed
        // 32-bit integer holds, while the specimens' bytes stay as they were.
        damaged[2] = 0x7F;
        damaged[3] = damaged[4] = damaged[5] = 0xFF;
        const std::pair<const char*, const std::vector<uint8_t>*> documents[] = {
            {"whole", &whole}, {"cut", &cut}, {"damaged", &damaged}};
        for (const auto& [name, bytes] : documents) {
            // 1, 4 and 8 threads of the process's pool, and 4 of a pool of none.
            for (const std::size_t threads : {1, 4, 8, 0}) {
                ThreadPool none(0);
                CollectionReadThreads spread;
                spread.Threads = threads ? threads : 4;
                if (threads == 0)
                    spread.Pool = &none;
                // The options hold only addresses, so `opened`, `spread` and the pool must live
                // until both reads below are done.
                CollectionReadOptions read;
                read.Conditions = &opened;
                read.Threads = &spread;
                CollectionDocument doc;
                std::string message;
                // The result is printed, not acted on: whatever specimens a cut or damaged
                // document gives are digested as well.
                const bool complete = ReadCollectionDocument(*bytes, doc, message, read);
                // The same read changed before a value beyond the rows' was
                // asked for, as a collection's recalculation does: the values
                // then computed must be those computed at once.
                CollectionDocument untouched;
                std::string again;
                ReadCollectionDocument(*bytes, untouched, again, read);
                Digest asRead, recalculated, recalculatedLater;
                // This must finish before the next loop, which recalculates the same specimens in
                // place.
                for (const auto& s : doc.Specimens)
                    AddSpecimen(asRead, *s);
                for (const auto& s : doc.Specimens) {
                    s->ComputeColorimetry(changed);
                    AddSpecimen(recalculated, *s);
                }
                const auto later = std::make_shared<const CollectionConditions>(changed);
                for (const auto& s : untouched.Specimens)
                    s->ComputeRowColorimetry(later);
                // A loop of its own, so that every specimen has had its conditions changed before
                // the remaining values of the first are asked for.
                for (const auto& s : untouched.Specimens)
                    AddSpecimen(recalculatedLater, *s);
                // An extra line, printed only where the two ways of recalculating disagree. The
                // exit status stays 0, so a disagreement shows in the output alone.
                if (recalculatedLater.h != recalculated.h)
                    std::printf("v%d %-7s: changed before the values were asked for %016" PRIx64 "\n", version, name,
                                recalculatedLater.h);
                std::printf("v%d %-7s %zu threads%s: %d %zu \"%s\" read %016" PRIx64 " changed %016" PRIx64 "\n",
                            version, name, spread.Threads, threads ? "" : " of none", complete, doc.Specimens.size(), message.c_str(), asRead.h,
                            recalculated.h);
                // Comparing addresses picks the whole document, so the exports run once a version.
                // The specimens have been recalculated by now, so the exports show them under
                // `changed`, not as first read.
                if (bytes == &whole && threads == 4)
                    PrintExports(version, doc.Specimens);
                // Lines already printed then survive if a later read, perhaps of a damaged
                // document, ends the program.
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
