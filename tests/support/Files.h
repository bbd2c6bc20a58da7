#pragma once
// A whole file as bytes, a file written from bytes and the pages of a PDF
// file, for tests that check what the application leaves on disk.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string Slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void Put(const std::filesystem::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

// The page objects of a PDF file's bytes (as Qt's PDF writer lays them out).
inline std::size_t PdfPageCount(const std::string& bytes)
{
    std::size_t pages = 0;
    for (std::size_t at = bytes.find("/Type /Page\n"); at != std::string::npos; at = bytes.find("/Type /Page\n", at + 1))
        ++pages;
    return pages;
}
