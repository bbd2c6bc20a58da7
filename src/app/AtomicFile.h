#pragma once
// Writes a whole file through a temporary file beside it, so a failed write
// never leaves a missing or half-written file in place of the old one.
#include <filesystem>
#include <string_view>

// Throws std::runtime_error when the file cannot be written; the old file, if
// any, is then left as it was.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view content);
