#pragma once
// What the tools that offer a file's bytes to other X11 programs share: the
// file, mapped, and the atoms they name.
#include <xcb/xcb.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace offeredfile {

struct File {
    const char* bytes = "";
    std::size_t size = 0;
};

// The file at `path` mapped whole; false, said on standard error, where it
// cannot be.
inline bool Map(const char* path, File& file)
{
    const int fd = ::open(path, O_RDONLY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        std::perror(path);
        return false;
    }
    file.size = static_cast<std::size_t>(st.st_size);
    file.bytes = file.size ? static_cast<const char*>(::mmap(nullptr, file.size, PROT_READ, MAP_PRIVATE, fd, 0)) : "";
    if (file.bytes == MAP_FAILED) {
        std::perror("mmap");
        return false;
    }
    return true;
}

inline xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_NONE;
    std::free(r);
    return a;
}

// An INCR transfer going on: how much of the file has gone.
struct Incr {
    std::size_t sent = 0;
    bool ended = false;
};

} // namespace offeredfile
