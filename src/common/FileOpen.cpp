/*
 * Tests for a regular file before opening it, to tell absence from failure.
 */
#include "common/FileOpen.h"

#include <stdexcept>
#include <system_error>

bool OpenToRead(const std::filesystem::path& file, std::ifstream& in)
{
    // With an error code, a failed lookup returns false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    in.open(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + file.string());
    return true;
}
