#include "formats/ImportRecognition.h"

#include "formats/LineTokenizer.h"

#include <string>

namespace {

bool BeginsWith(std::string_view line, std::string_view marker)
{
    return line.size() >= marker.size() && SameKeyword(line.substr(0, marker.size()), marker);
}

// Some line from the reader's position on contains the word.
bool AnyLineContains(TextLineReader lines, std::string_view word)
{
    while (!lines.AtEnd())
        if (ContainsIgnoringCase(lines.ReadLine(), word))
            return true;
    return false;
}

ImportKind CgatsFlavour(std::string_view text)
{
    TextLineReader lines(text);
    lines.ReadLine();
    if (AnyLineContains(lines, "SPECTRAL_NM380"))
        return ImportKind::XRiteCGATS17;
    if (AnyLineContains(TextLineReader(text), "ColorBurst"))
        return ImportKind::ColorBurstCGATS17;
    return ImportKind::CGATS17;
}

} // namespace

ImportKind RecogniseImportFile(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    TextLineReader lines(text);
    std::string recognition(TrimBlanksAndTabs(lines.ReadLine()));
    for (char& c : recognition)
        if (c == '\t')
            c = ' ';
    for (const ImportMarker& m : kImportMarkers) {
        if (!BeginsWith(recognition, m.Begins))
            continue;
        return m.Kind == ImportKind::CGATS17 ? CgatsFlavour(text) : m.Kind;
    }
    if (recognition.find(',') == std::string::npos)
        return ImportKind::None;
    return BeginsWith(lines.ReadLine(), "Title") ? ImportKind::SekonicC7000 : ImportKind::SpreadsheetH;
}
