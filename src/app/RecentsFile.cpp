/*
 * Converts between a list of paths and a text of UTF-8 lines; writing goes through
 * WriteFileAtomically, whose errors pass on to the caller.
 */
#include "app/RecentsFile.h"

#include "app/AtomicFile.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace RecentsFile {

bool Read(const std::filesystem::path& file, std::vector<std::filesystem::path>& list)
{
    std::error_code ec;
    // With the error code, a failed status check counts as no file instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + file.string());
    std::string line;
    while (std::getline(in, line)) {
        // Takes off the CR of a CRLF line end, which would otherwise become part of the path; this
        // comes before the blank test so that a lone CR counts as blank.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        list.emplace_back(std::u8string(line.begin(), line.end()));
    }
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
