// Every export of a collection, the collection made from the input with
// anything its fields can hold (names with TABs and quotes, NaN and huge
// values, odd wavelength grids, every type). An export either writes a file
// or says why not; a CGATS-like file declares as many fields as its format
// names and each record holds, and as many sets as it has records.
#include "FuzzSupport.h"
#include "collection/ClipboardRecord.h"
#include "formats/Cgats17Export.h"
#include "formats/ChartFileExports.h"
#include "formats/SpectrumTextExport.h"
#include "formats/TextExchangeExport.h"
#include "formats/Vantorel3Text.h"
#include "formats/Vantorel5Export.h"
#include "formats/XRiteCgatsExport.h"

#include <string>
#include <vector>

namespace {

// Builds a collection from the fuzz input, hands it to one export builder after another and aborts
// when a result breaks a rule. Leading bytes a, b and c choose options, and the bytes after the
// collection choose the text groups. The tabular formats go through CheckCgatsLike, which splits
// the text with Lines and holds the declared counts against the rows found. The other builders are
// judged by their return value and message, or just run for crashes. The builders share text and
// message.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        // An unterminated last line aborts too: "A\r\nB" yields "A", then finds no CR LF after
        // "B". Empty text yields no lines.
        if (end == std::string_view::npos)
            std::abort();  // every line ends with CR LF
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Fields of a line; a TAB after the last field ends it and opens none.
std::size_t FieldCount(std::string_view line)
{
    // back() below needs at least one character.
    if (line.empty())
        return 0;
    std::size_t n = 1;
    for (char c : line)
        n += c == '\t';
    // "a\tb" has one TAB and gives 2; "a\tb\t" has two, so n is 3 and the closing TAB brings it
    // back to 2.
    return line.back() == '\t' ? n - 1 : n;
}

long long NumberAfter(std::string_view line, std::string_view key)
{
    // -1 means the line does not start with the key, so callers test for >= 0. A line shorter than
    // the key is no problem, as substr stops at its end.
    if (line.substr(0, key.size()) != key)
        return -1;
    // atoll needs a terminated string and a view has no terminator of its own, hence the copy.
    return std::atoll(std::string(line.substr(key.size())).c_str());
}

void CheckCgatsLike(const std::string& text)
{
    const auto lines = Lines(text);
    // -1 stands for a count not yet seen. No field or record count can equal it, so a file that
    // leaves out a declaration fails the comparisons below.
    long long fields = -1, sets = -1;
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        if (NumberAfter(lines[i], "NUMBER_OF_FIELDS\t") >= 0)
            fields = NumberAfter(lines[i], "NUMBER_OF_FIELDS\t");
        if (NumberAfter(lines[i], "NUMBER_OF_SETS\t") >= 0)
            sets = NumberAfter(lines[i], "NUMBER_OF_SETS\t");
        if (lines[i] == "BEGIN_DATA_FORMAT") {
            // The names must stand on the one line after BEGIN_DATA_FORMAT, and NUMBER_OF_FIELDS
            // must come before it to be known here.
            if (i + 1 >= lines.size() || static_cast<long long>(FieldCount(lines[i + 1])) != fields)
                std::abort();
        }
        if (lines[i] == "BEGIN_DATA")
            break;
    }
    if (i == lines.size())
        std::abort();
    long long records = 0;
    for (++i; i < lines.size() && lines[i] != "END_DATA"; ++i, ++records)
        if (static_cast<long long>(FieldCount(lines[i])) != fields)
            std::abort();
    // END_DATA must be the last line. With BEGIN_DATA at index 10 and three records, i stops at 14
    // and the file must have 15 lines. If END_DATA is absent, i equals the size and this aborts.
    if (i + 1 != lines.size() || records != sets)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Bytes in(data, size);
    const uint8_t a = in.U8(), b = in.U8(), c = in.U8();
    const int64_t patches = in.U16(), columns = in.U8();
    auto spec = fuzz::Collection(in, false);
    if (spec.empty())
        return 0;
    const auto set = fuzz::Pointers(spec);
    // Bit 0 of b decides whether there is a reference, the higher bits which one: b = 7 gives 3,
    // which in a set of two is index 1. The set must not be empty, or the modulo would divide by
    // zero.
    const Specimen* reference = (b & 1) ? set[(b >> 1) % set.size()] : nullptr;
    std::string text, message;

    ExportHeaderInfo header;
    // One byte feeds both indices: c = 100 gives illuminant 7 and observer 1.
    header.illuminantindex = c % 31;
    header.observerindex = (c >> 5) & 1;
    header.Description = "note";
    const Cgats17ExportOptions cgats{bool(a & 1), bool(a & 2), bool(a & 4), bool(a & 8),
                                     bool(a & 16), bool(a & 32), bool(a & 64)};
    if (BuildCGATS17Text(set, cgats, header, text, message))
        CheckCgatsLike(text);
    else if (message.empty())
        std::abort();

    text.clear();
    const XRiteExportOptions xrite{bool(b & 2), (b & 4) ? "Chart" : "Spot", patches, columns};
    if (BuildXRiteCGATSText(set, xrite, header, reference, text, message))
        CheckCgatsLike(text);

    text.clear();
    if (BuildMeasureToolText(set, b & 8, reference, "1/2/2026", text, message))
        CheckCgatsLike(text);

    for (const Specimen* s : set)
        (void)BuildInCameraText(*s);
    if (!BuildDataOnlyText(set, static_cast<int64_t>(set.size()), text, message) && message.empty())
        std::abort();
    for (const char* separator : {",", "\t"})
        if (!BuildSpreadsheetHText(set, separator, text, message) && message.empty() && text.empty())
            std::abort();
    (void)ClipboardRecord::WriteRecords(spec);

    std::vector<int64_t> all;
    for (std::size_t k = 0; k < spec.size(); ++k)
        all.push_back(static_cast<int64_t>(k));
    const std::vector<int64_t> rows = ExportableRows(spec, all);
    TextExportOptions options;
    // A flag's place in this array is the number of the bit that sets it, so bit 3 drives
    // ChkSpectralSum. Reordering the list changes what a saved input tests. The 25 flags fit in
    // the 32 bits; the top seven go unused.
    bool* const groups[] = {&options.ChkSpectrum, &options.ChkXYZ,     &options.ChkxyY,     &options.ChkSpectralSum,
                            &options.ChkLab,      &options.ChkLCHab,   &options.ChkLabCh,   &options.ChkLuv,
                            &options.ChkLChuv,    &options.ChkLuvChs,  &options.ChkJCh,     &options.ChkJab,
                            &options.ChkJChab,    &options.Chkuv,      &options.Chknmpe,    &options.ChkRGB,
                            &options.ChkICCT,     &options.ChkIndices, &options.ChkRI,      &options.ChkStatusV,
                            &options.ChkStatusA,  &options.ChkStatusE, &options.ChkStatusI, &options.ChkStatusM,
                            &options.ChkStatusT};
    const uint32_t bits = static_cast<uint32_t>(in.U16()) | (static_cast<uint32_t>(in.U16()) << 16);
    for (std::size_t g = 0; g < std::size(groups); ++g)
        *groups[g] = (bits >> g) & 1;
    TextExportConditions conditions;
    conditions.illuminantindex = c % 31;
    conditions.observerindex = (c >> 5) & 1;
    conditions.RGBspace = "sRGB";
    // The CGATS options took bits 0 to 6 of a, which leaves bit 7 for this.
    conditions.DrawWithOriginalData = a & 128;
    conditions.LightUnits = (b >> 4) & 1;
    conditions.RelCalculate = (b >> 5) & 1;
    // A fixed time keeps the output a function of the input alone, so a finding can be repeated.
    conditions.Now = "2026-01-02 03:04:05";
    if (!Vantorel5::ExportText(spec, rows, conditions, options, text, message) && message.empty())
        std::abort();
    (void)Vantorel3::ExportText(spec, rows, conditions, options);
    return 0;
}
