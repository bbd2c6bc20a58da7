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

// A file written a piece at a time, so that a large file never has to be
// held in memory whole. The constructor makes the temporary file, Write adds
// to it and Commit puts it in place of the target; each throws
// AtomicFileError when it cannot. One destroyed before its Commit succeeded
// removes its temporary file and leaves the old file as it was.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::filesystem::path& target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::string_view piece);
    // After a successful commit, the stale temporary files of the same file
    // are removed (RemoveStaleTemps).
    void Commit();

private:
    // Closes the temporary file and, before a commit, removes it.
    void Discard() noexcept;

    std::filesystem::path file_;  // the target, its links followed
    std::filesystem::path temp_;
    int fd_ = -1;
    int held_ = -1;  // keeps the temporary's lock through the close and the rename
    bool committed_ = false;
};

// The whole file at once through an AtomicFileWriter: throws AtomicFileError
// when the file cannot be written; the old file, if any, is then left as it
// was and no temporary file remains.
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
