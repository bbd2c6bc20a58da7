/*
 * Opens a Unix socket for this user and carries one request per connection over it. The caller
 * keeps the descriptor from ListenOnControlSocket and loops: TakeControlLine accepts a peer and
 * reads its line, then AnswerControlLine writes the reply and closes. A successful take has to be
 * followed by an answer, since nothing else here closes that connection.
 */
#include "ControlSocket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sim {

int ListenOnControlSocket(const std::string& folder, const std::string& name, std::string& path, std::string& why)
{
    // The channel drives the instrument the application believes in: only
    // a folder that nobody else can put a socket into.
    struct stat dir {};
    if (lstat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) {
        why = folder + " is not a folder";
        return -1;
    }
    if (dir.st_uid != getuid() || (dir.st_mode & (S_IWGRP | S_IWOTH))) {
        why = folder + " must belong to this user and be writable by nobody else";
        return -1;
    }
    path = folder + "/" + name + ".sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The test is >= and not >, because sun_path also has to hold the terminating zero copied
    // below.
    if (path.size() >= sizeof address.sun_path) {
        why = path + " is too long for a socket";
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // A socket of ours left by an earlier run goes; anything else stays.
    struct stat old {};
    if (lstat(path.c_str(), &old) == 0) {
        if (!S_ISSOCK(old.st_mode) || old.st_uid != getuid()) {
            why = path + " exists and is not a socket of this user's";
            return -1;
        }
        // bind fails with EADDRINUSE while the path exists, even when no process listens on it any
        // more.
        unlink(path.c_str());
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    // The mode is narrowed between bind and listen: clients cannot connect until listen succeeds,
    // so none gets in under the default permissions.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || listen(fd, 8) != 0) {
        why = path + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

bool TakeControlLine(int listening, int& connection, std::string& line)
{
    connection = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
        return false;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid()) {
        close(connection);
        connection = -1;
        // Serve reads errno to choose between stopping and going on; EPERM makes it drop this peer
        // and wait for the next.
        errno = EPERM;
        return false;
    }
    timeval limit{2, 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    line.clear();
    char buffer[512];
    while (line.find('\n') == std::string::npos && line.size() < 4096) {
        const ssize_t n = read(connection, buffer, sizeof buffer);
        if (n <= 0)
            break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    // Without a newline find gives npos and the whole text is the line, so input ended by closing
    // or by the timeout still counts.
    line = line.substr(0, line.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

void AnswerControlLine(int connection, const std::string& answer)
{
    const std::string text = answer + "\n";
    for (std::size_t sent = 0; sent < text.size();) {
        // MSG_NOSIGNAL turns a client that has already gone into an error return; SIGPIPE would by
        // default end the application.
        const ssize_t n = send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    close(connection);
}

} // namespace sim
