/*
 * Talks HTTP to the emulated service and takes its binary replies apart, giving nullopt where an
 * exchange or a frame check fails. Fetch leaves it to httplib to judge the transfer, while RawGet
 * reads a plain socket, so a reply that stops early can still be looked at. The parsers test the
 * magic and compare the declared length with the reply's size before they walk the contents.
 * ParseList and ParseAreas also fail unless their last record ends on the last byte, and
 * ParsePackage passes the bytes after its head to libzip.
 */
#include "service_client.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zip.h>

#include <memory>

namespace kiro::emu::test {

std::optional<Fetched> Fetch(int port, const std::string& target,
                             std::chrono::milliseconds readTimeout)
{
    httplib::Client client("127.0.0.1", port);
    // With encoding left on, httplib could rewrite characters of the target, and the service would
    // see another query than the test wrote.
    client.set_url_encode(false);
    client.set_connection_timeout(std::chrono::seconds(5));
    client.set_read_timeout(readTimeout);
    const httplib::Result result = client.Get(target.c_str());
    // The result is empty only when the transfer itself failed; a 404 or 500 is still returned,
    // with its status and body.
    if (!result) {
        return std::nullopt;
    }
    return Fetched{result->status, result->body};
}

namespace {

class Socket {
public:
    Socket() : m_fd(socket(AF_INET, SOCK_STREAM, 0)) {}
    ~Socket()
    {
        // The descriptor is -1 when socket() failed, and then there is nothing to close.
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    // A copy would close the same descriptor a second time, perhaps after the system had given the
    // number to another socket.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

std::optional<std::string> RawGet(int port, const std::string& target,
                                  std::chrono::milliseconds timeout)
{
    const Socket sock;
    if (sock.Fd() < 0) {
        return std::nullopt;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(sock.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return std::nullopt;
    }
    // "Connection: close" makes the server end the connection after its reply, and that end is
    // what the loop below waits for.
    const std::string request =
        "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; SIGPIPE would end
    // the whole test process. A partial send counts as a failure too.
    if (send(sock.Fd(), request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size())) {
        return std::nullopt;
    }
    std::string received;
    char buffer[4096];
    while (true) {
        pollfd ready{sock.Fd(), POLLIN, 0};
        // The timeout starts afresh before each recv, so it limits a silence, not the whole
        // exchange.
        if (poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) {
            return std::nullopt;
        }
        const ssize_t got = recv(sock.Fd(), buffer, sizeof buffer, 0);
        if (got < 0) {
            return std::nullopt;
        }
        // Zero bytes mean the peer has closed in order. What came before is returned as it is,
        // without comparing it with Content-Length.
        if (got == 0) {
            return received;
        }
        received.append(buffer, static_cast<std::size_t>(got));
    }
}

std::uint32_t Le16(const std::string& bytes, std::size_t at)
{
    // The casts to an unsigned byte stop values from 0x80 up from being sign-extended over the
    // other bits. Bytes 34 12 give 0x1234; at() throws if either byte lies outside the string.
    return static_cast<std::uint8_t>(bytes.at(at)) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes.at(at + 1))) << 8;
}

std::uint32_t Le32(const std::string& bytes, std::size_t at)
{
    // Le16 already returns 32 bits, so the upper half survives the shift. The shift binds tighter
    // than the bitwise or.
    return Le16(bytes, at) | Le16(bytes, at + 2) << 16;
}

bool HasMagic(const std::string& reply)
{
    // The length 3 keeps the zero byte in the comparison; as a plain literal the string would end
    // after "QZ".
    return reply.size() >= 3 && reply.compare(0, 3, std::string("QZ\0", 3)) == 0;
}

std::optional<std::vector<ListRecord>> ParseList(const std::string& reply)
{
    // The size test comes before Le16, which would throw on a shorter reply. An empty list has L =
    // 0 and a zero count byte: 5 + 0 + 1 = 6 bytes.
    if (!HasMagic(reply) || reply.size() < 6 || reply.size() != 5 + Le16(reply, 3) + 1) {
        return std::nullopt;
    }
    const std::size_t count = static_cast<std::uint8_t>(reply[5]);
    std::vector<ListRecord> records;
    std::size_t at = 6;
    for (std::size_t k = 0; k < count; ++k) {
        // A record has ten fixed bytes: n at 0, s at 2, g at 3, flags at 5, two bytes that are not
        // read, and the name's length at 9.
        if (at + 10 > reply.size()) {
            return std::nullopt;
        }
        const std::size_t nameSize = static_cast<std::uint8_t>(reply[at + 9]);
        if (at + 10 + nameSize > reply.size()) {
            return std::nullopt;
        }
        records.push_back(ListRecord{
            static_cast<std::uint16_t>(Le16(reply, at)), static_cast<std::uint8_t>(reply[at + 2]),
            static_cast<std::uint16_t>(Le16(reply, at + 3)),
            static_cast<std::uint16_t>(Le16(reply, at + 5)), reply.substr(at + 10, nameSize)});
        at += 10 + nameSize;
    }
    if (at != reply.size()) {
        return std::nullopt;
    }
    return records;
}

std::optional<std::vector<AreaRecord>> ParseAreas(const std::string& reply)
{
    // Here L includes the count byte, unlike in ParseList. One area with a three-byte code and a
    // four-byte name gives L = 1 + 1 + 3 + 1 + 4 = 10 and a reply of 15 bytes.
    if (!HasMagic(reply) || reply.size() < 6 || reply.size() != 5 + Le16(reply, 3)) {
        return std::nullopt;
    }
    const std::size_t count = static_cast<std::uint8_t>(reply[5]);
    std::vector<AreaRecord> areas;
    std::size_t at = 6;
    for (std::size_t k = 0; k < count; ++k) {
        if (at >= reply.size()) {
            return std::nullopt;
        }
        const std::size_t codeSize = static_cast<std::uint8_t>(reply[at]);
        // Equality fails as well, because the name's length byte, at this very index, must still
        // lie inside the reply.
        if (at + 1 + codeSize >= reply.size()) {
            return std::nullopt;
        }
        const std::size_t nameSize = static_cast<std::uint8_t>(reply[at + 1 + codeSize]);
        if (at + 2 + codeSize + nameSize > reply.size()) {
            return std::nullopt;
        }
        areas.push_back(
            AreaRecord{reply.substr(at + 1, codeSize), reply.substr(at + 2 + codeSize, nameSize)});
        at += 2 + codeSize + nameSize;
    }
    if (at != reply.size()) {
        return std::nullopt;
    }
    return areas;
}

std::optional<CourseNameRecord> ParseCourseName(const std::string& reply)
{
    if (!HasMagic(reply) || reply.size() < 4) {
        return std::nullopt;
    }
    const std::size_t length = static_cast<std::uint8_t>(reply[3]);
    // With a length of 10 the reply has 14 bytes, and substr(14) below is still valid and gives an
    // empty name.
    if (length < 10 || reply.size() != 4 + length) {
        return std::nullopt;
    }
    return CourseNameRecord{reply.substr(4, 10), reply.substr(14)};
}

namespace {

struct ArchiveClose {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

std::optional<std::vector<ZipEntry>> ParsePackage(const std::string& reply)
{
    if (!HasMagic(reply) || reply.size() < 7 || reply.size() != 7 + Le32(reply, 3)) {
        return std::nullopt;
    }
    // libzip reads from this buffer without copying or freeing it, so the string must outlive the
    // archive; being declared first, it is destroyed last.
    const std::string archiveBytes = reply.substr(7);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(archiveBytes.data(), archiveBytes.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    std::unique_ptr<zip_t, ArchiveClose> archive(
        zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    // libzip takes over the source only when the open succeeds; after a failure it still belongs
    // to the caller.
    if (!archive) {
        zip_source_free(source);
        return std::nullopt;
    }
    std::vector<ZipEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const auto at = static_cast<zip_uint64_t>(index);
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), at, 0, &stat) != 0 ||
            stat.comp_method != ZIP_CM_DEFLATE) {
            return std::nullopt;
        }
        // Declared inside the loop, the file is closed before the archive is discarded, on the
        // early returns too.
        std::unique_ptr<zip_file_t, FileClose> file(zip_fopen_index(archive.get(), at, 0));
        if (!file) {
            return std::nullopt;
        }
        std::string data(static_cast<std::size_t>(stat.size), '\0');
        char past = 0;
        // The read past the end is the one on which libzip checks the CRC.
        if (zip_fread(file.get(), data.data(), stat.size) != static_cast<zip_int64_t>(stat.size) ||
            zip_fread(file.get(), &past, 1) != 0) {
            return std::nullopt;
        }
        entries.push_back(ZipEntry{stat.name, std::move(data)});
    }
    // An archive without entries gives an empty vector, which callers can tell from the nullopt of
    // an unreadable one.
    return entries;
}

}  // namespace kiro::emu::test
