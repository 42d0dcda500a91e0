/*
 * Holds the state that all sessions share: a sparse memory of 4096-byte pages, the fault settings,
 * and the counters and command log. Public methods take the mutex and work on copies, so the
 * server thread and other threads can use one device at once. The model and the favourites are
 * decoded from memory on each call, so a block written by an update changes the answers that
 * follow.
 */
#include "emulated_device.h"

#include <algorithm>
#include <utility>

namespace kiro::emu {

namespace {

// Clears the low 12 bits: 0xF1234 is on page 0xF1000, and the inverted mask gives the offset
// 0x234.
constexpr std::uint32_t PAGE_MASK = ~(BLOCK_SIZE - 1);

// Reads back the 15-byte layout that BuildFavoriteBlock writes. The stamp ends at the first zero
// byte or after 10 characters, so an empty slot gives an empty stamp.
FavoriteRecord DecodeRecord(const std::uint8_t* at)
{
    FavoriteRecord record;
    record.n = static_cast<std::uint16_t>(at[0] | (at[1] << 8));
    record.s = at[2];
    record.g = static_cast<std::uint16_t>(at[3] | (at[4] << 8));
    const auto* stamp = at + 5;
    record.stamp.assign(stamp, std::find(stamp, stamp + 10, 0));
    return record;
}

// A plain byte sum, at most 4096 * 255 = 1,044,480, so it cannot overflow.
std::uint32_t Checksum(const Block& block)
{
    std::uint32_t sum = 0;
    for (const std::uint8_t byte : block) {
        sum += byte;
    }
    return sum;
}

void PutBlock(MemoryPages& pages, std::uint32_t address, const Block& block)
{
    // Profile blocks sit at page addresses.
    pages[address & PAGE_MASK] = block;
}

}  // namespace

// Fills the memory without the lock, since no other thread can have the object yet.
EmulatedDevice::EmulatedDevice(const DeviceProfile& profile)
{
    Block identity = BuildIdentityBlockM(profile.model, profile.serviceCode, profile.systemVersion);
    // Only the five mark bytes are cleared; the model, service code and version stay readable.
    if (!profile.identityMark) {
        std::fill_n(identity.begin(), IDENTITY_MARK_SIZE, std::uint8_t{0});
    }
    PutBlock(m_pages, IDENTITY_M_ADDRESS, identity);
    PutBlock(m_pages, IDENTITY_S_ADDRESS, BuildIdentityBlockS(profile.serial));
    PutBlock(m_pages, COURSE_HEADER_ADDRESS, BuildCourseHeader(profile.courseDataDate));
    const std::vector<std::uint8_t> log = SampleLogArea();
    WriteLocked(LOG_ADDRESS, log.data(), log.size());
    // Model "EX0" gets 8 blocks; the other slots have no page and read as zeros.
    for (int slot = 0; slot < FavoriteRecordCount(profile.model); ++slot) {
        PutBlock(m_pages, FavoriteBlockAddress(slot),
                 BuildFavoriteBlock(slot, SampleFavorite(slot)));
    }
}

// Takes the pages as they are and adds no sample data.
EmulatedDevice::EmulatedDevice(MemoryPages pages) : m_pages(std::move(pages)) {}

// The caller must hold the mutex. A range may start anywhere and is copied page by page: 4096
// bytes from 0xF1800 are 2048 from page 0xF1000 and 2048 from 0xF2000. A page that does not exist
// reads as zeros and is not created.
void EmulatedDevice::ReadLocked(std::uint32_t address, std::uint8_t* data, std::size_t size) const
{
    std::size_t done = 0;
    while (done < size) {
        // Addresses wrap at 4 GB as a 32-bit device address does.
        const auto at = static_cast<std::uint32_t>(address + done);
        const std::uint32_t offset = at & ~PAGE_MASK;
        const std::size_t count = std::min<std::size_t>(size - done, BLOCK_SIZE - offset);
        const auto page = m_pages.find(at & PAGE_MASK);
        if (page == m_pages.end()) {
            std::fill_n(data + done, count, 0);
        } else {
            std::copy_n(page->second.begin() + offset, count, data + done);
        }
        done += count;
    }
}

// The caller must hold the mutex, except in the constructor.
void EmulatedDevice::WriteLocked(std::uint32_t address, const std::uint8_t* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const auto at = static_cast<std::uint32_t>(address + done);
        const std::uint32_t offset = at & ~PAGE_MASK;
        const std::size_t count = std::min<std::size_t>(size - done, BLOCK_SIZE - offset);
        // A new page starts zeroed, so a partial write leaves zeros around its bytes.
        Block& page = m_pages.try_emplace(at & PAGE_MASK).first->second;
        std::copy_n(data + done, count, page.begin() + offset);
        done += count;
    }
}

Block EmulatedDevice::ReadBlock(std::uint32_t address) const
{
    Block block{};
    const std::lock_guard lock(m_mutex);
    ReadLocked(address, block.data(), block.size());
    return block;
}

std::vector<std::uint8_t> EmulatedDevice::ReadMemory(std::uint32_t address, std::size_t size) const
{
    std::vector<std::uint8_t> bytes(size);
    const std::lock_guard lock(m_mutex);
    ReadLocked(address, bytes.data(), size);
    return bytes;
}

void EmulatedDevice::WriteMemory(std::uint32_t address, const std::uint8_t* data, std::size_t size)
{
    const std::lock_guard lock(m_mutex);
    WriteLocked(address, data, size);
}

// A full copy, so later writes do not change what the caller holds.
MemoryPages EmulatedDevice::Pages() const
{
    const std::lock_guard lock(m_mutex);
    return m_pages;
}

// Always three characters; a shorter model keeps its zero bytes, and unwritten memory gives three
// of them, which counts as a 16-record model.
std::string EmulatedDevice::Model() const
{
    std::array<std::uint8_t, 3> model{};
    const std::lock_guard lock(m_mutex);
    ReadLocked(IDENTITY_M_ADDRESS + 6, model.data(), model.size());
    return std::string(model.begin(), model.end());
}

std::vector<FavoriteRecord> EmulatedDevice::Favorites() const
{
    const std::vector<std::uint8_t> table = FavoriteTable();
    std::vector<FavoriteRecord> records;
    for (std::size_t at = 0; at + FAVORITE_RECORD_SIZE <= table.size();
         at += FAVORITE_RECORD_SIZE) {
        records.push_back(DecodeRecord(table.data() + at));
    }
    return records;
}

// Replaces the slot's whole block, entry head included, without calling the write listener.
void EmulatedDevice::SetFavorite(int slot, const FavoriteRecord& record)
{
    const Block block = BuildFavoriteBlock(slot, record);
    WriteMemory(FavoriteBlockAddress(slot), block.data(), block.size());
}

std::vector<std::uint8_t> EmulatedDevice::FavoriteTable() const
{
    // Model() takes the lock itself, so it is called before the lock below.
    const int count = FavoriteRecordCount(Model());
    std::vector<std::uint8_t> table(static_cast<std::size_t>(count) * FAVORITE_RECORD_SIZE);
    const std::lock_guard lock(m_mutex);
    for (int slot = 0; slot < count; ++slot) {
        // Skips each block's 6-byte head and packs the records without gaps, so slot 3 lands at
        // byte 45 of the table.
        ReadLocked(FavoriteBlockAddress(slot) + FAVORITE_RECORD_OFFSET,
                   table.data() + static_cast<std::size_t>(slot) * FAVORITE_RECORD_SIZE,
                   FAVORITE_RECORD_SIZE);
    }
    return table;
}

bool EmulatedDevice::AcceptWrite(std::uint32_t address, const Block& block, std::uint32_t checksum)
{
    // Checked before anything is stored, so a refused block leaves the memory as it was.
    if (Checksum(block) != checksum) {
        return false;
    }
    WriteListener listener;
    {
        const std::lock_guard lock(m_mutex);
        WriteLocked(address, block.data(), block.size());
        // Copied under the lock but called after it is released, so the listener can use the
        // device's own methods without blocking on the mutex.
        listener = m_listener;
    }
    if (listener) {
        listener(address, block);
    }
    return true;
}

void EmulatedDevice::SetWriteListener(WriteListener listener)
{
    const std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

// Returns the number of commands logged, this one included, which the session compares with
// answerCommands.
int EmulatedDevice::NoteCommand(const DeviceCommand& command)
{
    const std::lock_guard lock(m_mutex);
    m_commands.push_back(command);
    return static_cast<int>(m_commands.size());
}

void EmulatedDevice::NoteUpdateEnd()
{
    const std::lock_guard lock(m_mutex);
    ++m_updateEnds;
    // An absence of zero leaves nothing pending, so the device stays on the bus.
    m_absencePending = m_awayAfterUpdateEnd.count() > 0;
}

void EmulatedDevice::SetAwayAfterUpdateEnd(std::chrono::milliseconds away)
{
    const std::lock_guard lock(m_mutex);
    m_awayAfterUpdateEnd = away;
}

// Hands out a pending absence once; until the next update end, further calls return nothing.
std::optional<std::chrono::milliseconds> EmulatedDevice::TakeAbsence()
{
    const std::lock_guard lock(m_mutex);
    if (!m_absencePending) {
        return std::nullopt;
    }
    m_absencePending = false;
    return m_awayAfterUpdateEnd;
}

void EmulatedDevice::NoteDataReportReceived()
{
    const std::lock_guard lock(m_mutex);
    ++m_dataReceived;
}

// Counted when the session builds the report, before the socket has sent it.
void EmulatedDevice::NoteDataReportSent()
{
    const std::lock_guard lock(m_mutex);
    ++m_dataSent;
}

int EmulatedDevice::UpdateEndCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_updateEnds;
}

int EmulatedDevice::DataReportsReceived() const
{
    const std::lock_guard lock(m_mutex);
    return m_dataReceived;
}

int EmulatedDevice::DataReportsSent() const
{
    const std::lock_guard lock(m_mutex);
    return m_dataSent;
}

std::vector<DeviceCommand> EmulatedDevice::Commands() const
{
    const std::lock_guard lock(m_mutex);
    return m_commands;
}

// Faults, memory and a pending absence stay. Clearing the log restarts the count for
// answerCommands, so the next command is number 1.
void EmulatedDevice::ResetCounters()
{
    const std::lock_guard lock(m_mutex);
    m_commands.clear();
    m_updateEnds = 0;
    m_dataReceived = 0;
    m_dataSent = 0;
}

void EmulatedDevice::SetFaults(const DeviceFaults& faults)
{
    const std::lock_guard lock(m_mutex);
    m_faults = faults;
}

// Returns a copy, so a caller keeps one consistent set while another thread changes the faults.
DeviceFaults EmulatedDevice::Faults() const
{
    const std::lock_guard lock(m_mutex);
    return m_faults;
}

}  // namespace kiro::emu
