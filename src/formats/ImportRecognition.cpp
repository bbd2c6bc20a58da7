#include "formats/ImportRecognition.h"

#include "formats/LineTokenizer.h"

#include <algorithm>
#include <string>

namespace {

bool BeginsWith(std::string_view line, std::string_view marker)
{
    return line.size() >= marker.size() && SameKeyword(line.substr(0, marker.size()), marker);
}

// Some line from the reader's position on passes the test.
template <typename Test>
bool AnyLine(TextLineReader lines, Test test)
{
    while (!lines.AtEnd())
        if (test(lines.ReadLine()))
            return true;
    return false;
}

// The line names a column of the X-Rite flavour: "SPECTRAL_NM" with its
// wavelength right after it, whatever the first one. A bare "SPECTRAL_NM" is
// the wavelength column of plain CGATS.17.
bool NamesXRiteSpectralColumn(std::string_view line)
{
    constexpr std::string_view prefix = "SPECTRAL_NM";
    for (std::size_t from = 0; line.size() - from > prefix.size(); ++from) {
        const char next = line[from + prefix.size()];
        if (next >= '0' && next <= '9' && SameKeyword(line.substr(from, prefix.size()), prefix))
            return true;
    }
    return false;
}

ImportKind CgatsFlavour(std::string_view text)
{
    TextLineReader lines(text);
    lines.ReadLine();
    if (AnyLine(lines, NamesXRiteSpectralColumn))
        return ImportKind::XRiteCGATS17;
    if (AnyLine(TextLineReader(text), [](std::string_view line) { return ContainsIgnoringCase(line, "ColorBurst"); }))
        return ImportKind::ColorBurstCGATS17;
    return ImportKind::CGATS17;
}

constexpr std::size_t LongestMarker()
{
    std::size_t longest = 0;
    for (const ImportMarker& m : kImportMarkers)
        longest = std::max(longest, m.Begins.size());
    return longest;
}

} // namespace

ImportKind RecogniseImportFile(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    TextLineReader lines(text);
    const std::string_view first = TrimBlanksAndTabs(lines.ReadLine());
    // Only the markers' length of the line is compared: a huge first line is not copied.
    std::string recognition(first.substr(0, LongestMarker()));
    for (char& c : recognition)
        if (c == '\t')
            c = ' ';
    for (const ImportMarker& m : kImportMarkers) {
        if (!BeginsWith(recognition, m.Begins))
            continue;
        return m.Kind == ImportKind::CGATS17 ? CgatsFlavour(text) : m.Kind;
    }
    if (first.find(',') == std::string_view::npos)
        return ImportKind::None;
    return BeginsWith(lines.ReadLine(), "Title") ? ImportKind::SekonicC7000 : ImportKind::SpreadsheetH;
}
