// The tool's side of the emulated socket: a hostile device that answers with datagrams of
// any length and content, the id datagram first, while the tool reads a block, writes one or
// reads the favourites table.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "device/block_protocol.h"
#include "device/emulated_transport.h"
#include "device/hid_channel.h"
#include "fuzz_input.h"

namespace {

namespace fs = std::filesystem;

// One listening socket for the whole run, in a folder of its own.
class CListener {
public:
    CListener()
    {
        char pattern[] = "/tmp/kiro-fuzz-XXXXXX";
        m_dir = ::mkdtemp(pattern);
        m_path = (m_dir / "device.sock").string();
        m_fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
        kiro::fuzz::Require(
            m_fd >= 0 &&
            ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_fd, 4) == 0);
    }
    ~CListener()
    {
        ::close(m_fd);
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    CListener(const CListener&) = delete;
    CListener& operator=(const CListener&) = delete;

    int Fd() const { return m_fd; }
    const fs::path& Dir() const { return m_dir; }
    const std::string& Path() const { return m_path; }

private:
    fs::path m_dir;
    std::string m_path;
    int m_fd = -1;
};

// Accepts one connection, sends every datagram at once and waits for the tool to hang up.
void ServeDatagrams(int listener, const std::vector<std::vector<std::uint8_t>>& datagrams)
{
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        return;
    }
    for (const std::vector<std::uint8_t>& datagram : datagrams) {
        if (::send(fd, datagram.data(), datagram.size(), MSG_NOSIGNAL) < 0) {
            break;
        }
    }
    std::uint8_t sink[128];
    while (::recv(fd, sink, sizeof sink, 0) > 0) {
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiro;
    static const CListener listener;
    fuzz::CInput input(data, size);
    const std::uint8_t operation = input.Byte();
    const std::uint32_t address = input.Le32();
    std::vector<std::vector<std::uint8_t>> datagrams;
    // A length byte, then that many bytes of datagram; empty datagrams too.
    while (!input.AtEnd()) {
        const std::size_t length = input.Byte();
        const std::span<const std::uint8_t> bytes = input.Take(length);
        if (bytes.size() < length) {
            break;
        }
        datagrams.emplace_back(bytes.begin(), bytes.end());
    }

    std::thread device(ServeDatagrams, listener.Fd(), std::cref(datagrams));
    {
        // Past the datagrams every read times out at once.
        CEmulatedTransport transport(listener.Dir(), std::chrono::milliseconds(1));
        CHidChannel channel(transport);
        if (channel.Open(listener.Path())) {
            switch (operation % 4) {
                case 0:
                    (void)ReadBlock(channel, address);
                    break;
                case 1:
                    (void)WriteBlock(channel, address, channel.Block().data());
                    break;
                case 2:
                    (void)ReadFavorites(channel, u"STD");
                    break;
                default:
                    (void)ReadFavorites(channel, u"EX0");
                    break;
            }
        }
    }  // the channel hangs up here, which ends the device's wait
    device.join();
    return 0;
}
