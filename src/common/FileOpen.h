#pragma once
// The opening of a small file of ours that may not be there yet.
#include <filesystem>
#include <fstream>

// Opens `file` to read its bytes: false where there is no such regular file
// (nothing was saved yet), and throws std::runtime_error where it is there
// but cannot be opened.
bool OpenToRead(const std::filesystem::path& file, std::ifstream& in);
