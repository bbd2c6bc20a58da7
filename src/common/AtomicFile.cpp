#include "common/AtomicFile.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using Stage = AtomicFileError::Stage;

[[noreturn]] void Fail(Stage stage, const fs::path& file, const std::string& what, int err = 0)
{
    std::string text = "cannot write " + file.string() + ": " + what;
    if (err != 0)
        text += " (" + std::system_category().message(err) + ")";
    throw AtomicFileError(stage, text);
}

// The file a path finally names, so that saving through a symbolic link
// replaces the linked file and leaves the link in place.
fs::path FollowLinks(const fs::path& target)
{
    fs::path p = target;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec)
            return p;
        const fs::path next = fs::read_symlink(p, ec);
        if (ec)
            Fail(Stage::Create, target, "the symbolic link cannot be read", ec.value());
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    Fail(Stage::Create, target, "too many symbolic links");
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A new file of a name no other file has, in the folder of `file`. Created
// with the usual permissions (the umask applies), like any new file.
int CreateUniqueTemp(const fs::path& file, fs::path& temp)
{
    static std::mt19937_64 random{std::random_device{}()};
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::uint64_t tag = random();
        temp = folder / ("." + file.filename().string() + "." + std::to_string(tag) + ".tmp");
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            Fail(Stage::Create, file, "the temporary file cannot be created", errno);
    }
    Fail(Stage::Create, file, "no free name for the temporary file");
}

void WriteAll(int fd, std::string_view content, const fs::path& file)
{
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(Stage::Write, file, "writing failed", errno);
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
}

// ".<name>.<digits>.tmp": the temporary file of `name` that CreateUniqueTemp makes.
bool IsTempOf(const std::string& entry, const std::string& name)
{
    const std::string prefix = "." + name + ".";
    const std::string suffix = ".tmp";
    if (entry.size() <= prefix.size() + suffix.size() || entry.compare(0, prefix.size(), prefix) != 0
        || entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < entry.size() - suffix.size(); ++i)
        if (entry[i] < '0' || entry[i] > '9')
            return false;
    return true;
}

// A save holds a lock on its temporary file from its creation until the file
// has replaced the target, so one that no lock holds was left by a save that
// was killed. The lock alone is not trusted at once: a file a minute younger
// may be between its creation and its lock, or be written by an earlier
// version that took none. Where no lock can be tried (the file cannot be opened, the file system
// has no locks), only age tells, and an hour is taken, as no save lasts that
// long.
constexpr auto kUnlockedAge = std::chrono::minutes(1);
constexpr auto kUntestedAge = std::chrono::hours(1);

// Removes the temporary file `temp` unless a save holds it; `age` is the time
// since it was last written.
void RemoveUnlessHeld(const fs::path& temp, fs::file_time_type::duration age)
{
    if (age <= kUnlockedAge)
        return;
    std::error_code ignored;
    int opened = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0)
        opened = ::open(temp.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0) {
        if (age > kUntestedAge)
            fs::remove(temp, ignored);
        return;
    }
    const Descriptor fd(opened);
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && age > kUntestedAge)
            fs::remove(temp, ignored);
        return;
    }
    // Still the file that was locked, not another one since given its name.
    struct stat locked {}, named {};
    if (::fstat(fd.get(), &locked) == 0 && ::lstat(temp.c_str(), &named) == 0 && locked.st_dev == named.st_dev
        && locked.st_ino == named.st_ino)
        ::unlink(temp.c_str());
}

// Removes what killed saves of `file` left behind, never the temporary file
// of a save in progress, in this process or another.
void RemoveTempsOf(const fs::path& file)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string name = file.filename().string();
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!IsTempOf(entry, name))
            continue;
        std::error_code ignored;
        if (!it->is_regular_file(ignored) || it->is_symlink(ignored))
            continue;
        const auto written = it->last_write_time(ignored);
        if (!ignored)
            RemoveUnlessHeld(it->path(), now - written);
    }
}

// The rename itself reaches the disk only with its folder.
void SyncFolder(const fs::path& file)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void IgnoreFileSizeSignal()
{
    static const bool ignored = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& target)
{
    IgnoreFileSizeSignal();
    file_ = FollowLinks(target);

    struct stat old {};
    const bool exists = ::stat(file_.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        Fail(Stage::Create, file_, "the file cannot be examined", errno);
    // Renaming would replace a file nobody may write; refuse it instead.
    if (exists && S_ISREG(old.st_mode)
        && ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file_.c_str(), W_OK) != 0))
        Fail(Stage::Create, file_, "the file is read-only");

    fd_ = CreateUniqueTemp(file_, temp_);
    // Tells a removal of stale temporary files that this one is in use. A
    // second descriptor keeps the lock through the close and the rename.
    [[maybe_unused]] const int locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    held_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (!exists)
        return;
    // Owner and group where the system allows it (an ordinary user cannot
    // give a file away); the permissions always.
    [[maybe_unused]] const int owned = ::fchown(fd_, old.st_uid, old.st_gid);
    if (::fchmod(fd_, old.st_mode & 07777) != 0) {
        const int err = errno;
        Discard();  // a constructor that throws gets no destructor
        Fail(Stage::Write, file_, "the permissions cannot be kept", err);
    }
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Discard() noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!committed_ && !temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
    if (held_ >= 0)
        ::close(held_);
    held_ = -1;
}

void AtomicFileWriter::Write(std::string_view piece)
{
    WriteAll(fd_, piece, file_);
}

void AtomicFileWriter::Commit()
{
    if (::fsync(fd_) != 0)
        Fail(Stage::Write, file_, "the data cannot be flushed to the disk", errno);
    // Closing can report a write the system deferred.
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0)
        Fail(Stage::Write, file_, "writing failed", errno);
    if (::rename(temp_.c_str(), file_.c_str()) != 0)
        Fail(Stage::Replace, file_, "the old file cannot be replaced", errno);
    committed_ = true;
    SyncFolder(file_);
    RemoveTempsOf(file_);
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view content)
{
    AtomicFileWriter file(target);
    file.Write(content);
    file.Commit();
}

void RemoveStaleTemps(const std::filesystem::path& target) noexcept
{
    try {
        RemoveTempsOf(FollowLinks(target));
    } catch (...) {
        // Tidying only: whatever stops it leaves the files as they were.
    }
}
