/*
 * Creates, binds and listens on a Unix socket in one call; bind refuses a path that already
 * exists, so an old socket file must be gone beforehand.
 */
#include "listening_socket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kiro::emu {

int ListenSeqpacket(const std::filesystem::path& path, std::string& error)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // The name must leave room for its terminating zero: with Linux's 108-byte sun_path, 107
    // characters still fit.
    if (name.empty() || name.size() >= sizeof(address.sun_path)) {
        error = "socket path too long: " + name;
        return -1;
    }
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, 16) != 0) {
        error = name + ": " + std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    return fd;
}

}  // namespace kiro::emu
