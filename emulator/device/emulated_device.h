#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device_memory_map.h"
#include "device_wire.h"

namespace kiro::emu {

// What a new device is built from.
struct DeviceProfile {
    std::string model = "STD";
    std::string serviceCode = "NML";
    std::string serial = "KR20170400012345";  // 16 characters; 7 and 8 "HL" force "LCQ"
    std::string systemVersion = "2.05";
    std::string courseDataDate = "170401";
    // false: identity block M lacks its magic, as on any other gadget with the same ids.
    bool identityMark = true;
};

// Misbehaviour on demand. Counts are per command unless noted; "in all" counts from the
// device's construction or its last ResetCounters.
struct DeviceFaults {
    bool silent = false;            // answers no command at all
    int answerCommands = -1;        // answers this many commands in all, then falls silent
    int stopAfterDataReports = -1;  // sends (or takes) this many data reports, then stops
    std::optional<std::uint32_t> firstAckWord;    // sent in place of the first acknowledgement
    std::size_t reportLength = WIRE_REPORT_SIZE;  // datagram length of what it sends: shorter
                                                  // cuts, longer pads with 0xEE
    std::chrono::microseconds reportDelay{0};     // pause before each report, either way
};

struct DeviceCommand {
    std::uint32_t word = 0;
    std::uint32_t address = 0;
};

// Memory is kept in 4096-byte pages at multiples of 4096; blocks are read and written at
// any address. Bytes never written read as 0.
using MemoryPages = std::map<std::uint32_t, Block>;

// The device model: its memory and what it has seen. Every member is safe to call from any
// thread; the socket server calls it from its own.
class EmulatedDevice {
public:
    using WriteListener = std::function<void(std::uint32_t address, const Block& block)>;

    // Identity blocks, course-data header, sample log and favourites from the profile.
    explicit EmulatedDevice(const DeviceProfile& profile = {});
    // A device whose memory is exactly these pages.
    explicit EmulatedDevice(MemoryPages pages);

    EmulatedDevice(const EmulatedDevice&) = delete;
    EmulatedDevice& operator=(const EmulatedDevice&) = delete;

    // Memory.
    Block ReadBlock(std::uint32_t address) const;
    std::vector<std::uint8_t> ReadMemory(std::uint32_t address, std::size_t size) const;
    void WriteMemory(std::uint32_t address, const std::uint8_t* data, std::size_t size);
    MemoryPages Pages() const;

    // The model code in the identity block: the three characters at 6..8.
    std::string Model() const;
    // Records 0 to R - 1 (R = 8 for "EX0", else 16), each from its own favourite block.
    std::vector<FavoriteRecord> Favorites() const;
    void SetFavorite(int slot, const FavoriteRecord& record);
    // The table that the favourites command sends: R records of 15 bytes.
    std::vector<std::uint8_t> FavoriteTable() const;

    // Stores the block and tells the listener when the checksum matches; false otherwise.
    bool AcceptWrite(std::uint32_t address, const Block& block, std::uint32_t checksum);
    // Called on the server's thread after each accepted write, outside the device's lock.
    void SetWriteListener(WriteListener listener);

    // What the device has seen.
    // Returns how many commands the device has seen, this one included.
    int NoteCommand(const DeviceCommand& command);
    void NoteUpdateEnd();
    void NoteDataReportReceived();
    void NoteDataReportSent();
    int UpdateEndCount() const;
    int DataReportsReceived() const;
    int DataReportsSent() const;
    std::vector<DeviceCommand> Commands() const;
    void ResetCounters();

    void SetFaults(const DeviceFaults& faults);
    DeviceFaults Faults() const;

    // How the device takes the update-end command that follows system data: zero stays on
    // the bus; more leaves it for that long (it restarts) and comes back with what was
    // written, the new version included.
    void SetAwayAfterUpdateEnd(std::chrono::milliseconds away);
    // The absence that an update-end command since the last call asks for; none when it
    // stays or no command came.
    std::optional<std::chrono::milliseconds> TakeAbsence();

private:
    void WriteLocked(std::uint32_t address, const std::uint8_t* data, std::size_t size);
    void ReadLocked(std::uint32_t address, std::uint8_t* data, std::size_t size) const;

    mutable std::mutex m_mutex;
    MemoryPages m_pages;
    DeviceFaults m_faults;
    WriteListener m_listener;
    std::vector<DeviceCommand> m_commands;
    int m_updateEnds = 0;
    std::chrono::milliseconds m_awayAfterUpdateEnd{0};
    bool m_absencePending = false;
    int m_dataReceived = 0;
    int m_dataSent = 0;
};

// The sample contents of a new device's log area: 64 KB in which every block differs.
std::vector<std::uint8_t> SampleLogArea();
// Sample favourite records for slots 0 to 15 (some empty).
FavoriteRecord SampleFavorite(int slot);

}  // namespace kiro::emu
