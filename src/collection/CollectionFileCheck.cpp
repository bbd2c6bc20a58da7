#include "collection/CollectionDocument.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool RefusedAccess(int error) { return error == EACCES || error == EPERM; }

} // namespace

std::string CollectionFileProblem(const std::string& path)
{
    // No file's name holds a NUL: the name up to it is another file's.
    if (path.find('\0') != std::string::npos)
        return kCollectionMissingFile;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return RefusedAccess(errno) ? kCollectionNoPermission : kCollectionMissingFile;
    if (!S_ISREG(st.st_mode))
        return kCollectionNotADocument;
    // Only the open says whether this user may read it: root reads a file of
    // mode 000, and access control lists or a mount may refuse what the mode allows.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return RefusedAccess(errno) ? kCollectionNoPermission : std::string();
    ::close(fd);
    return {};
}
