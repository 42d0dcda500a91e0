// The emulated device's side of the socket: datagrams of any length, one after another, to
// one session, as a host that speaks the protocol wrongly would send them.
#include "device_session.h"
#include "device_wire.h"
#include "emulated_device.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiro;
    emu::EmulatedDevice device;
    emu::DeviceSession session(device);
    fuzz::CInput input(data, size);
    while (true) {
        // A length byte, then that many bytes of datagram (up to 255: longer than a report).
        const std::size_t length = input.Byte();
        const std::span<const std::uint8_t> datagram = input.Take(length);
        if (datagram.empty()) {
            break;
        }
        for (const emu::WirePayload& reply : session.OnReport(emu::WireReportPayload(datagram))) {
            (void)reply;
        }
    }
    return 0;
}
