#pragma once
// The recent-collections files: one native path per line, newest first.
#include <filesystem>
#include <vector>

namespace RecentsFile {

inline constexpr const char* ReadName = "Vantorel 5 Recents";
inline constexpr const char* WriteName = "Vantorel 6 Recents";

// Appends the file's entries to the list, in file order; blank lines give no
// entry. Returns false when there is no such file (the list is unchanged).
// A file that exists but cannot be read throws std::runtime_error.
bool Read(const std::filesystem::path& file, std::vector<std::filesystem::path>& list);

// Replaces the file through a temporary file; throws std::runtime_error.
void Write(const std::filesystem::path& file, const std::vector<std::filesystem::path>& list);

} // namespace RecentsFile
