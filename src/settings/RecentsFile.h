#pragma once
// The recent-collections files: one native path per line, newest first.
#include <cstddef>
#include <filesystem>
#include <vector>

namespace RecentsFile {

inline constexpr const char* ReadName = "Vantorel 5 Recents";
inline constexpr const char* WriteName = "Vantorel 6 Recents";

// The list never holds more than this many entries.
inline constexpr std::size_t MaxEntries = 20;
// The longest line taken as a path; a longer one is no entry.
inline constexpr std::size_t MaxLineBytes = 4096;

// Appends the file's entries to the list, in file order, until the list holds
// MaxEntries; blank lines and lines longer than MaxLineBytes give no entry.
// Returns false when there is no such file (the list is unchanged). A file
// that exists but cannot be read throws std::runtime_error.
bool Read(const std::filesystem::path& file, std::vector<std::filesystem::path>& list);

// Replaces the file through a temporary file; throws std::runtime_error.
void Write(const std::filesystem::path& file, const std::vector<std::filesystem::path>& list);

} // namespace RecentsFile
