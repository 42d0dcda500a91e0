/*
 * Builds the ZIP archives a package request is answered with: entries are made as byte vectors
 * with a device address at their head, added to a ZipWriter and returned as one string, or as
 * nullopt if Finish gives none. The filler bytes come from Hash and FillPattern and depend only on
 * the arguments, so equal arguments give equal device data. The order of the Add calls is the
 * order in which blocks that mark data as new follow the data itself.
 */
#include "package_builder.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "device_memory_map.h"
#include "zip_writer.h"

namespace kiro::emu {

namespace {

// The seed changes the start value, so the same text under seeds 3, 4 and 13 gives different
// hashes, one for each kind of package.
std::uint64_t Hash(const std::string& text, std::uint64_t seed)
{
    std::uint64_t hash = 1469598103934665603ull ^ seed;  // FNV-1a
    for (const char c : text) {
        // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed and
        // would flip the upper bits of the hash too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Device data that looks like data: a deterministic pseudo-random stream (splitmix64).
void FillPattern(std::uint8_t* at, std::size_t count, std::uint64_t seed)
{
    std::uint64_t state = seed;
    for (std::size_t k = 0; k < count; k += 8) {
        state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The last group may be short: a count of 10 takes 8 bytes from the first number and 2
        // from the second. Shifting takes the low byte first on every host.
        for (std::size_t b = 0; b < 8 && k + b < count; ++b) {
            at[k + b] = static_cast<std::uint8_t>(z >> (8 * b));
        }
    }
}

// An entry written whole from its address: the head, then data.
std::vector<std::uint8_t> DataEntry(std::uint32_t address, std::size_t size, std::uint64_t seed)
{
    // A size below the head's is raised to it, so that PutEntryHead has room and the subtraction
    // below cannot wrap.
    std::vector<std::uint8_t> entry(std::max<std::size_t>(size, ENTRY_HEAD_SIZE));
    PutEntryHead(entry.data(), address);
    // Mixing in the address gives each entry of a package its own stream, although they share one
    // seed.
    FillPattern(entry.data() + ENTRY_HEAD_SIZE, entry.size() - ENTRY_HEAD_SIZE, seed ^ address);
    return entry;
}

std::vector<std::uint8_t> BlockEntry(const Block& block)
{
    return std::vector<std::uint8_t>(block.begin(), block.end());
}

std::string EntryName(const char* kind, std::uint32_t address)
{
    char name[48];
    // Kind "course" and address 0x12000 give "course_00012000.bin".
    std::snprintf(name, sizeof name, "%s_%08x.bin", kind, static_cast<unsigned>(address));
    return name;
}

}  // namespace

std::optional<std::string> BuildCoursePackage(const std::string& areaCode,
                                              const std::string& courseDataDate,
                                              std::size_t packageBytes)
{
    ZipWriter zip;
    const std::uint64_t seed = Hash(areaCode + "/" + courseDataDate, 4);
    // The header block counts towards packageBytes. A size of one block or less leaves the header
    // alone, and the test keeps the unsigned subtraction from wrapping.
    const std::size_t dataBytes = packageBytes > BLOCK_SIZE ? packageBytes - BLOCK_SIZE : 0;
    // Rounds up to whole blocks: one byte of data becomes one block, and one block plus a byte
    // becomes two.
    const std::size_t rounded = (dataBytes + BLOCK_SIZE - 1) / BLOCK_SIZE * BLOCK_SIZE;
    for (std::size_t done = 0; done < rounded; done += COURSE_ENTRY_BYTES) {
        const auto address = static_cast<std::uint32_t>(COURSE_DATA_ADDRESS + done);
        // The size includes the entry's head. A rounded size of 163840 gives entries of 65536,
        // 65536 and 32768 bytes.
        const std::size_t size = std::min<std::size_t>(COURSE_ENTRY_BYTES, rounded - done);
        zip.Add(EntryName("course", address), DataEntry(address, size, seed));
    }
    zip.Add(EntryName("header", COURSE_HEADER_ADDRESS),
            BlockEntry(BuildCourseHeader(courseDataDate)));
    return zip.Finish();
}

std::optional<std::string> BuildEmptyPackage()
{
    return ZipWriter().Finish();
}

std::optional<std::string> BuildBareHeadPackage(std::size_t entries)
{
    ZipWriter zip;
    for (std::size_t i = 0; i < entries; ++i) {
        // The index keeps the entry names distinct: head0, head1 and so on.
        zip.Add("head" + std::to_string(i), std::vector<std::uint8_t>{'Q', 'Z', 0, 0, 0, 0});
    }
    return zip.Finish();
}

std::optional<std::string> BuildSystemPackage(const std::string& model,
                                              const std::string& serviceCode,
                                              const std::string& systemVersion)
{
    // Address 0: the head is not written, the image after it lands at 0.
    std::vector<std::uint8_t> entry(ENTRY_HEAD_SIZE + SYSTEM_DATA_SIZE);
    PutEntryHead(entry.data(), 0);
    std::uint8_t* image = entry.data() + ENTRY_HEAD_SIZE;
    FillPattern(image, SYSTEM_DATA_SIZE, Hash(model + "/" + serviceCode + "/" + systemVersion, 3));
    const Block identity = BuildIdentityBlockM(model, serviceCode, systemVersion);
    // Must follow FillPattern, which writes the whole image and would overwrite the identity
    // block.
    std::copy(identity.begin(), identity.end(), image + IDENTITY_M_ADDRESS);

    ZipWriter zip;
    zip.Add("system.bin", std::move(entry));
    return zip.Finish();
}

std::optional<std::string> BuildFavoritesPackage(const std::vector<FavoriteUpdate>& updates)
{
    ZipWriter zip;
    for (const FavoriteUpdate& update : updates) {
        const std::uint32_t courseAddress = FavoriteCourseAddress(update.slot);
        char id[16];
        std::snprintf(id, sizeof id, "%04x%02x%04x", static_cast<unsigned>(update.course.n),
                      static_cast<unsigned>(update.course.s),
                      static_cast<unsigned>(update.course.g));
        // The stamp is part of the hash, so a new stamp alone changes the course data as well.
        zip.Add(EntryName("favorite_course", courseAddress),
                DataEntry(courseAddress, FAVORITE_COURSE_BYTES,
                          Hash(std::string(id) + update.stamp, 13)));
        const FavoriteRecord record{update.course.n, update.course.s, update.course.g,
                                    update.stamp};
        zip.Add(EntryName("favorite", FavoriteBlockAddress(update.slot)),
                BlockEntry(BuildFavoriteBlock(update.slot, record)));
    }
    return zip.Finish();
}

}  // namespace kiro::emu
