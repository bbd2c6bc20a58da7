/*
 * Builds the small CR LF text fragments that exports are assembled from and puts finished text on
 * disk. The plain-text overload of SaveExportText wraps its text as a producer of one piece and
 * calls the streaming overload, so both follow one path: test the folder, open the temporary file,
 * let the producer write, commit. A standard exception on the way becomes a message and a false
 * result.
 */
#include "formats/TextExport.h"

#include "common/AtomicFile.h"
#include "common/FailureText.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include <unistd.h>

std::string KeywordLine(std::string_view keyword, std::string_view value)
{
    std::string out;
    // The 3 covers the TAB and the two bytes of CR LF: a keyword of 1 byte and a value of 2 make a
    // line of 6.
    out.reserve(keyword.size() + value.size() + 3);
    out.append(keyword).append("\t").append(value).append(kCRLF);
    return out;
}

std::string QuotedKeywordLine(std::string_view keyword, std::string_view text)
{
    return KeywordLine(keyword, Quoted(text));
}

std::string SqlDateTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp takes 19 characters and its terminator, so 32 bytes hold it.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

bool SaveExportText(const std::string& path, std::string_view text, std::string& message)
{
    return SaveExportText(
        path,
        [text](const TextPieces& pieces, std::string&) {
            pieces(text);
            return true;
        },
        message);
}

bool SaveExportText(const std::string& path, const std::function<bool(const TextPieces&, std::string&)>& write,
                    std::string& message)
{
    // A file that cannot even be created is told apart from one that could
    // not be written in full or put in place.
    const std::filesystem::path target(path);
    // A bare name such as "out.txt" has no parent path, so the current folder is tested instead.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) || ::access(folder.c_str(), W_OK) != 0) {
        message = std::string(kUnableToOpenExportFile) + "\nThe folder " + folder.string() +
                  " does not exist or cannot be written to.";
        return false;
    }
    try {
        AtomicFileWriter file(target);
        if (!write([&file](std::string_view piece) { file.Write(piece); }, message))
            return false;
        // Commit comes last: a false from `write` or an exception from a piece skips it, and the
        // old target is not replaced.
        file.Commit();
        return true;
    } catch (const std::exception& e) {
        message = std::string(kUnableToWriteExportFile) + "\n" + FailureReason(e);
    }
    return false;
}

std::string DataFormatBlock(std::string_view names, std::size_t sets)
{
    std::string out = "BEGIN_DATA_FORMAT";
    out += kCRLF;
    out += names;
    out += kCRLF;
    out += "END_DATA_FORMAT";
    out += kCRLF;
    out += KeywordLine("NUMBER_OF_SETS", std::to_string(sets));
    out += "BEGIN_DATA";
    out += kCRLF;
    return out;
}
