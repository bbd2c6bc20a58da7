#pragma once
// Pieces every text export shares: values that cannot break a line- or
// TAB-structured file, keyword lines, the SQL date-and-time stamp, and
// saving the finished text so that a failed write leaves no partial file.
//
// Exports hand their text to SaveExportText, whole or a piece at a time as
// they make it; it writes a temporary file beside the target and renames it
// over the target only when the write is complete.
#include "common/QuotedText.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

inline constexpr std::string_view kCRLF = "\r\n";

// The text files' words for the spectrum types 0 to 4.
inline constexpr std::array<const char*, 5> kSpectrumTypeWords = {
    "Emissive-light", "Emissive-monitor", "Observer", "Reflective", "Transmissive"};

// keyword TAB value CR LF; the value is written as given.
std::string KeywordLine(std::string_view keyword, std::string_view value);
// keyword TAB Quoted(text) CR LF.
std::string QuotedKeywordLine(std::string_view keyword, std::string_view text);

// BEGIN_DATA_FORMAT, the field names line, END_DATA_FORMAT, the
// NUMBER_OF_SETS line and BEGIN_DATA, each ending with CR LF.
std::string DataFormatBlock(std::string_view names, std::size_t sets);

// The local date and time now in the SQL form "YYYY-MM-DD HH:MM:SS".
std::string SqlDateTimeNow();

// The message shown when the export file cannot be created.
inline constexpr const char* kUnableToOpenExportFile = "** Error ** Unable to open export file.";
// The message shown when the export file was created but could not be
// written in full or put in place.
inline constexpr const char* kUnableToWriteExportFile = "** Error ** Unable to write export file.";

// Writes `text` to `path` through a temporary file. True on success; false
// with `message` set to one of the two messages above followed by a line
// saying what failed, and with no file left behind (an old file of that name
// stays as it was).
bool SaveExportText(const std::string& path, std::string_view text, std::string& message);

// Where an export's text goes as it is made, so that a file several times
// the collection's size is never held whole.
using TextPieces = std::function<void(std::string_view)>;
inline constexpr std::size_t kTextPieceBytes = 256 * 1024;

// Hands `pieces` (when there are any) what `out` holds once it reaches a
// piece's size, and empties it; with `all`, whatever it holds.
inline void PassOnText(std::string& out, const TextPieces* pieces, bool all = false)
{
    if (pieces && (out.size() >= kTextPieceBytes || (all && !out.empty()))) {
        (*pieces)(out);
        out.clear();
    }
}

// Makes the text that `write` hands its pieces to and writes it to `path`
// as SaveExportText does. `write` gives false, with `message` set, for an
// export refused after all; the old file then stays and nothing is left.
bool SaveExportText(const std::string& path, const std::function<bool(const TextPieces&, std::string&)>& write,
                    std::string& message);
