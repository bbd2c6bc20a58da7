#pragma once
// A whole file as bytes, a file written from bytes and the pages of a PDF
// file, for tests that check what the application leaves on disk.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

// The tests' data folder: ctest names it in VANTOREL_TEST_DATA; a test binary
// run by hand falls back to the source tree beside this header (__FILE__ may
// be a relative path under a compiler cache, so it is only the fallback).
inline std::filesystem::path TestDataDir()
{
    if (const char* env = std::getenv("VANTOREL_TEST_DATA"); env && *env)
        return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

inline std::string Slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Throws when the file cannot be written, so the test fails where it wrote.
inline void Put(const std::filesystem::path& p, const std::string& text)
{
    std::ofstream out(p, std::ios::binary);
    out << text;
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + p.string());
}

// The page objects of a PDF file's bytes (as Qt's PDF writer lays them out).
inline std::size_t PdfPageCount(const std::string& bytes)
{
    std::size_t pages = 0;
    for (std::size_t at = bytes.find("/Type /Page\n"); at != std::string::npos; at = bytes.find("/Type /Page\n", at + 1))
        ++pages;
    return pages;
}
