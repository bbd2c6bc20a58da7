#include "settings/RecentsFile.h"

#include "common/AtomicFile.h"
#include "common/FileOpen.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace RecentsFile {

bool Read(const std::filesystem::path& file, std::vector<std::filesystem::path>& list)
{
    std::ifstream in;
    if (!OpenToRead(file, in))
        return false;
    // A file of ours holds at most MaxEntries lines of a path each; reading
    // stops there, so a huge file costs neither memory nor time.
    constexpr std::size_t maxBytes = MaxEntries * (MaxLineBytes + 2);
    std::size_t read = 0;
    std::string line;
    bool tooLong = false;
    char c = 0;
    auto finish = [&] {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && !tooLong && line.size() <= MaxLineBytes)
            list.emplace_back(std::u8string(line.begin(), line.end()));
        line.clear();
        tooLong = false;
    };
    while (list.size() < MaxEntries && read++ < maxBytes && in.get(c)) {
        if (c == '\n') {
            finish();
        } else if (line.size() <= MaxLineBytes) {
            line += c;
        } else {
            tooLong = true;
        }
    }
    if (list.size() < MaxEntries && in.eof())
        finish();  // the last line, without its line end
    return true;
}

void Write(const std::filesystem::path& file, const std::vector<std::filesystem::path>& list)
{
    std::string text;
    for (const auto& entry : list) {
        auto u8 = entry.u8string();
        text.append(u8.begin(), u8.end());
        text += '\n';
    }
    WriteFileAtomically(file, text);
}

} // namespace RecentsFile
