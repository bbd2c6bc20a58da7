// The settings files (the first byte picks one): the difference settings,
// the preferences and the window positions. Each read must leave settings
// that, written and read again, give back the same file.
#include "settings/AppState.h"
#include "settings/Preferences.h"
#include "settings/WindowPositionsFile.h"
#include "testing/RecordingPlatform.h"
#include "difference/DifferenceSettingsFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Reads the input after its first byte as one of three settings files, chosen by that byte modulo
// 3. Difference settings are read once and their keys and values checked. Preferences and window
// positions are read, written, read into a fresh state and compared, so a value that does not
// survive its own file aborts.
RecordingPlatform& Rec()
{
    static RecordingPlatform rec;
    static bool installed = (setPlatform(&rec), true);
    (void)installed;
    return rec;
}

// A fresh state for each reading, so the second can match the first through the written text
// alone.
AppState StartUp()
{
    AppState s;
    s.SetStartUpValues();
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Rec().Messages.clear();
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0: {
        std::map<std::string, std::string> values;
        std::string message;
        // Refusing the text is fine as long as a message says why.
        if (!ReadDiffSettings(text, values, message)) {
            if (message.empty())
                std::abort();
            break;
        }
        // A key must be one of DiffSettingsKeys and not kPassFailKey, and a value may hold no TAB,
        // CR or LF.
        for (const auto& [key, value] : values)
            if (key == kPassFailKey
                || std::find(DiffSettingsKeys().begin(), DiffSettingsKeys().end(), key) == DiffSettingsKeys().end()
                || value.find_first_of("\t\r\n") != std::string::npos)
                std::abort();
        break;
    }
    case 1: {
        AppState state = StartUp();
        Preferences::Apply(text, state);
        const std::string written = Preferences::FileText(state);
        AppState again = StartUp();
        Preferences::Apply(written, again);
        const std::string rewritten = Preferences::FileText(again);
        // The two written texts are compared, not the input, which may be malformed or incomplete.
        if (rewritten != written) {
            std::size_t at = 0;
            while (at < written.size() && at < rewritten.size() && written[at] == rewritten[at])
                ++at;
            // Steps back from the first difference to the start of its line. For "a=1\nb=2\n"
            // against "a=1\nb=3\n", at is 6, the newline before it is at 3 and line is 4.
            const std::size_t line = written.rfind('\n', at) == std::string::npos ? 0 : written.rfind('\n', at) + 1;
            std::fprintf(stderr, "written:   %s\nread back: %s\n", written.substr(line, at - line + 40).c_str(),
                         rewritten.substr(line, at - line + 40).c_str());
            std::abort();
        }
        break;
    }
    case 2: {
        WindowPositionsFile::Positions positions{};
        WindowPositionsFile::Apply(text, positions);
        const std::string written = WindowPositionsFile::Format(positions, {});
        WindowPositionsFile::Positions again{};
        WindowPositionsFile::Apply(written, again);
        // Here the positions themselves are compared; both began value-initialised, so entries the
        // text leaves unset still match.
        if (again != positions)
            std::abort();
        break;
    }
    }
    return 0;
}
