#include "common/logind_inhibitor.h"

#include <fcntl.h>
#include <systemd/sd-bus.h>

#include <cstdint>
#include <memory>

namespace kiro {

namespace {

struct CBusCloser {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct CMessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using BusPtr = std::unique_ptr<sd_bus, CBusCloser>;
using MessagePtr = std::unique_ptr<sd_bus_message, CMessageUnref>;

// The error of a failed call, freed with it.
class CBusError {
public:
    CBusError() = default;
    ~CBusError() { sd_bus_error_free(&m_error); }
    CBusError(const CBusError&) = delete;
    CBusError& operator=(const CBusError&) = delete;
    sd_bus_error* Get() { return &m_error; }

private:
    sd_bus_error m_error{};  // SD_BUS_ERROR_NULL, without its C compound literal
};

constexpr const char* WHO = "Kiro Tool";

}  // namespace

CLogindInhibitor::CLogindInhibitor(std::chrono::milliseconds timeout) : m_timeout(timeout) {}

CSleepInhibit CLogindInhibitor::Hold(const std::string& why)
{
    sd_bus* rawBus = nullptr;
    if (sd_bus_open_system(&rawBus) < 0) {
        return {};
    }
    const BusPtr bus(rawBus);

    sd_bus_message* rawCall = nullptr;
    if (sd_bus_message_new_method_call(bus.get(), &rawCall, "org.freedesktop.login1",
                                       "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                       "Inhibit") < 0) {
        return {};
    }
    const MessagePtr call(rawCall);
    // "block": a suspend asked for meanwhile waits until the lock is given back.
    if (sd_bus_message_append(call.get(), "ssss", "sleep:idle", WHO, why.c_str(), "block") < 0) {
        return {};
    }

    CBusError error;
    sd_bus_message* rawReply = nullptr;
    const auto usec = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(m_timeout).count());
    if (sd_bus_call(bus.get(), call.get(), usec, error.Get(), &rawReply) < 0) {
        return {};
    }
    const MessagePtr reply(rawReply);
    int fd = -1;
    if (sd_bus_message_read(reply.get(), "h", &fd) < 0 || fd < 0) {
        return {};
    }
    // The descriptor belongs to the reply; the lock lives as long as our own copy.
    return CSleepInhibit(::fcntl(fd, F_DUPFD_CLOEXEC, 3));
}

}  // namespace kiro
