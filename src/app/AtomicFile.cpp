/*
 * Writes the content to a neighbouring file and renames that over the target. The target is not
 * touched before the rename, and the error thrown carries the stage that failed.
 */
#include "app/AtomicFile.h"

#include <cstdio>
#include <fstream>
#include <system_error>

void WriteFileAtomically(const std::filesystem::path& target, std::string_view content)
{
    using Stage = AtomicFileError::Stage;
    // "list" is written as "list.tmp" in the same folder, which keeps the rename within one
    // directory.
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            throw AtomicFileError(Stage::Create, "cannot create " + temp.string());
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Flushed here so that a write error still held in the buffer shows in the test below.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw AtomicFileError(Stage::Write, "cannot write " + temp.string());
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw AtomicFileError(Stage::Replace, "cannot replace " + target.string() + ": " + ec.message());
    }
}
