/*
 * Converts difference settings to and from text: a signature line, then one key, TAB and value per
 * line. DiffSettingsKeys fixes the order of writing and also decides which keys are accepted on
 * reading. Values pass through as text in both directions; converting them to numbers and checking
 * their range is left to the caller.
 */
#include "difference/DifferenceSettingsFile.h"

#include "collection/ColorValues.h"
#include "common/TextCompare.h"
#include "difference/DifferenceState.h"

#include <algorithm>
#include <cctype>

namespace {

// The cast to unsigned char is required: std::toupper is undefined for negative values, which a
// plain char above 127 can be.
std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The file's structure cannot be broken by a value.
std::string OneLine(std::string s)
{
    std::replace_if(s.begin(), s.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return s;
}

// Accepts LF, CR and CR LF as line ends and keeps blank lines. The views point into the given
// text, which must outlive them.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            // The end of the text closes a line only if characters remain: "a\nb" and "a\nb\n"
            // both give two lines, and an empty text gives none.
            if (i < text.size() || start < i)
                lines.push_back(text.substr(start, i - start));
            if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    return lines;
}

} // namespace

const std::vector<std::string>& PassFailMetrics()
{
    static const std::vector<std::string> metrics = {"dE(ab)", "dE(CMC)", "dE94", "dE2000", "dCCT"};
    return metrics;
}

// Keys must be upper case, because ReadDiffSettings raises the case of what it reads before
// searching here.
const std::vector<std::string>& DiffSettingsKeys()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const WeightField& w : WeightFields())
            k.emplace_back(w.Key);
        k.emplace_back(kPassFailKey);
        for (const char* t : {"THRESHOLD_DE_1976", "THRESHOLD_DE_1994", "THRESHOLD_DE_2000", "THRESHOLD_DE_CMC",
                              "THRESHOLD_DXYZ_X", "THRESHOLD_DXYZ_Y", "THRESHOLD_DXYZ_Z", "THRESHOLD_DXYY_X",
                              "THRESHOLD_DXYY_Y", "THRESHOLD_DSPECTRAL_SUM", "THRESHOLD_DLAB_L", "THRESHOLD_DLAB_A",
                              "THRESHOLD_DLAB_B", "THRESHOLD_DLAB_C", "THRESHOLD_DLAB_H", "THRESHOLD_DE_C",
                              "THRESHOLD_DLUV_U", "THRESHOLD_DLUV_V", "THRESHOLD_DLUV_C", "THRESHOLD_DLUV_H",
                              "THRESHOLD_DLUV_S", "THRESHOLD_DJCH_J", "THRESHOLD_DJCH_C", "THRESHOLD_DJCH_H",
                              "THRESHOLD_DJCH_A", "THRESHOLD_DJCH_B", "THRESHOLD_DLUX", "THRESHOLD_DCD",
                              "THRESHOLD_DCCT", "THRESHOLD_DSTATUS_V", "THRESHOLD_DSTATUS_ISO1",
                              "THRESHOLD_DSTATUS_ISO2"})
            k.emplace_back(t);
        // Five statuses by three channels give fifteen keys, from THRESHOLD_DSTATUS_A/R to
        // THRESHOLD_DSTATUS_T/B.
        for (const char* status : {"A", "E", "I", "M", "T"})
            for (const char* channel : {"R", "G", "B"})
                k.push_back(std::string("THRESHOLD_DSTATUS_") + status + "/" + channel);
        return k;
    }();
    return keys;
}

std::string WriteDiffSettings(const std::function<std::string(const std::string& key)>& textOf)
{
    std::string out = std::string(kDiffSettingsSignature) + "\n";
    for (const std::string& key : DiffSettingsKeys()) {
        std::string value = OneLine(textOf(key));
        // The metric is written in double quotes, so quotes inside it become apostrophes first;
        // the other order would turn the enclosing pair into apostrophes too.
        if (key == kPassFailKey) {
            std::replace(value.begin(), value.end(), '"', '\'');
            value = "\"" + value + "\"";
        }
        out += key + "\t" + value + "\n";
    }
    return out;
}

// On a wrong signature, values stays untouched and message is set. On success values is replaced
// as a whole and holds only the keys found, so a caller must expect some to be absent.
bool ReadDiffSettings(std::string_view text, std::map<std::string, std::string>& values, std::string& message)
{
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.empty() || !EqualsIgnoringCase(lines[0], kDiffSettingsSignature)) {
        message = "The file is not a Vantorel difference settings file.";
        return false;
    }
    std::map<std::string, std::string> read;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const std::size_t tab = line.find('\t');
        // Without a TAB, find gives npos and the whole line is the key, with an empty value.
        const std::string key = Upper(line.substr(0, tab));
        // The metric is the popup's own choice: its line is passed over.
        if (key == kPassFailKey
            || std::find(DiffSettingsKeys().begin(), DiffSettingsKeys().end(), key) == DiffSettingsKeys().end())
            continue;
        std::string value;
        if (tab != std::string_view::npos) {
            const std::string_view rest = line.substr(tab + 1);
            value = std::string(rest.substr(0, rest.find('\t')));
        }
        // A repeated key keeps its last value. Text after a second TAB is dropped:
        // "threshold_dcct", TAB, "80", TAB, "x" stores 80 under THRESHOLD_DCCT.
        read[key] = value;
    }
    values = std::move(read);
    return true;
}

std::string DiffSettingsDisplayName(std::string_view fileName)
{
    // The length test comes first because size() - 4 would wrap around for a shorter name and make
    // substr throw.
    if (fileName.size() >= 4 && EqualsIgnoringCase(fileName.substr(fileName.size() - 4), ".txt"))
        return std::string(fileName.substr(0, fileName.size() - 4));
    return std::string(fileName);
}
