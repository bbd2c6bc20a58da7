#pragma once
// Writes a whole file through a temporary file beside it, so a failed write
// never leaves a missing or half-written file in place of the old one.
//
// The temporary file gets a name of its own in the folder of the file that is
// replaced (a symbolic link is followed to the file it names, so the link
// stays a link), it takes the old file's permissions, and its contents reach
// the disk before it is renamed over the old file. A read-only file is not
// replaced.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// What went wrong: the temporary file could not be created (or the target
// may not be replaced), could not be written in full, or could not replace
// the target.
class AtomicFileError : public std::runtime_error {
public:
    enum class Stage { Create, Write, Replace };
    AtomicFileError(Stage stage, const std::string& what) : std::runtime_error(what), stage(stage) {}
    Stage stage;
};

// Throws AtomicFileError when the file cannot be written; the old file, if
// any, is then left as it was and no temporary file remains. After a
// successful write, the stale temporary files of the same file are removed
// (RemoveStaleTemps).
void WriteFileAtomically(const std::filesystem::path& target, std::string_view content);

// Removes the temporary files that saves of `target` left beside it when they
// were killed: those no save in progress holds (each holds a lock on its own
// until it has replaced the file) and that were last written over a minute
// ago, or over an hour ago where no lock can be tried. A document that opens
// whole calls it, so one never saved again keeps none. Never throws.
void RemoveStaleTemps(const std::filesystem::path& target) noexcept;

// Makes a write beyond the file-size limit (ulimit -f, a quota) fail with
// EFBIG, reported like a full disk, instead of ending the program.
void IgnoreFileSizeSignal();
