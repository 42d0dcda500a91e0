// Saving through symbolic links in shared folders, with files of two users: this process's
// (root, as the tests run) and a stranger's, made by chown.
#include "location_log/target_link.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <vector>

#include "location_log/log_file.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace kiro {
namespace {

namespace fs = std::filesystem;

// Used as both user and group id. chown takes bare numbers, so no account has to exist under it;
// it only has to differ from the test's own id.
constexpr uid_t STRANGER = 4242;

using test::ReadBytes;
using test::WriteBytes;

enum class EOwner { Me, Stranger };

struct LinkCase {
    // Also becomes the test's name in the suite, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    mode_t folderMode;  // of the folder that holds the link
    EOwner folderOwner;
    EOwner linkOwner;
    bool dangling;  // the link names a file that is not there
    ELinkTarget expected;
};

void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << c.name;
}

uid_t Uid(EOwner owner)
{
    return owner == EOwner::Me ? ::geteuid() : STRANGER;
}

class TargetLinkTest : public testing::TestWithParam<LinkCase> {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, so no case is judged with
    // files of the wrong owner.
    void SetUp() override
    {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "making a stranger's files needs root";
        }
        // The stranger's chosen file, in a folder of the stranger's own.
        fs::create_directory(m_victimFolder);
        WriteBytes(m_victim, m_old);
        ASSERT_EQ(::chown(m_victimFolder.c_str(), STRANGER, STRANGER), 0);
        ASSERT_EQ(::chown(m_victim.c_str(), STRANGER, STRANGER), 0);
    }

    // A link in a fresh folder of the case's mode and owner.
    fs::path MakeLink(const LinkCase& c, const fs::path& to)
    {
        // Left with default rights until the link is in place; the case's owner and mode come
        // last.
        fs::create_directory(m_shared);
        const fs::path link = m_shared / "round.kvt";
        fs::create_symlink(to, link);
        // lchown changes the link itself; chown would follow it and give away the target. These
        // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(::lchown(link.c_str(), Uid(c.linkOwner), Uid(c.linkOwner)), 0);
        EXPECT_EQ(::chown(m_shared.c_str(), Uid(c.folderOwner), Uid(c.folderOwner)), 0);
        EXPECT_EQ(::chmod(m_shared.c_str(), c.folderMode), 0);  // after chown, which clears bits
        return link;
    }

    test::TempDir m_dir;
    // The paths below are built from m_dir, so m_dir has to stay declared before them.
    const fs::path m_victimFolder = m_dir.Path() / "stranger";
    const fs::path m_victim = m_victimFolder / "chosen";
    const fs::path m_shared = m_dir.Path() / "shared";
    // Differs from the 0x5A the log is filled with, so even a partial overwrite shows.
    const std::vector<std::uint8_t> m_old = std::vector<std::uint8_t>(100, 0xEE);
    std::unique_ptr<LogBuffer> m_log = std::make_unique<LogBuffer>();
};

TEST_P(TargetLinkTest, FollowsALinkOnlyWhereTheKernelWould)
{
    const LinkCase& c = GetParam();
    m_log->fill(0x5A);
    const fs::path link = MakeLink(c, c.dangling ? m_victimFolder / "absent" : m_victim);

    // Judged on its own before the save, which may change what the path leads to.
    EXPECT_EQ(FollowTargetLinks(link).kind, c.expected);
    const EFileWriteResult result = SaveLogFile(link, *m_log, EFileReplace::Allow);

    // is_symlink does not follow, so a save that renamed a new file over the link would fail here.
    EXPECT_TRUE(fs::is_symlink(link)) << "the link itself stays";
    if (c.expected == ELinkTarget::Followed) {
        EXPECT_EQ(result, EFileWriteResult::Written);
        EXPECT_EQ(ReadBytes(m_victim), std::vector<std::uint8_t>(m_log->begin(), m_log->end()));
        return;
    }
    EXPECT_EQ(result, EFileWriteResult::LinkRefused);
    EXPECT_EQ(LogSaveErrorText(result), u"FileCreateError");
    EXPECT_EQ(ReadBytes(m_victim), m_old);
    // Matters for the dangling cases: a refused save must not create the file that the link names.
    EXPECT_FALSE(fs::exists(m_victimFolder / "absent"));
    // The one entry counted is the link.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_shared), fs::directory_iterator()), 1)
        << "no temporary file left beside the link";
}

// The sticky bit 01000 plus read, write and search for everybody, as /tmp has.
constexpr mode_t STICKY_FOR_ALL = 01777;

// The rule followed is Linux's protected_symlinks: in a folder both sticky and writable by all, a
// link is followed only if its owner is the process's user or the folder's owner. 0777 lacks the
// sticky bit and 01775 lacks write for others, so a stranger's link is followed in both. The last
// case fixes the order of the checks: a stranger's dangling link counts as Stranger, not Dangling.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetLinkTest,
    testing::Values(LinkCase{"MyLinkInASharedFolder", STICKY_FOR_ALL, EOwner::Me, EOwner::Me, false,
                             ELinkTarget::Followed},
                    LinkCase{"StrangersLinkInASharedFolderOfMine", STICKY_FOR_ALL, EOwner::Me,
                             EOwner::Stranger, false, ELinkTarget::Stranger},
                    LinkCase{"StrangersLinkInTheirOwnSharedFolder", STICKY_FOR_ALL,
                             EOwner::Stranger, EOwner::Stranger, false, ELinkTarget::Followed},
                    LinkCase{"StrangersLinkInAFolderNotSticky", 0777, EOwner::Me, EOwner::Stranger,
                             false, ELinkTarget::Followed},
                    LinkCase{"StrangersLinkInAStickyFolderNotWritableByAll", 01775, EOwner::Me,
                             EOwner::Stranger, false, ELinkTarget::Followed},
                    LinkCase{"MyLinkToNothing", 0755, EOwner::Me, EOwner::Me, true,
                             ELinkTarget::Dangling},
                    LinkCase{"StrangersLinkToNothingInASharedFolder", STICKY_FOR_ALL, EOwner::Me,
                             EOwner::Stranger, true, ELinkTarget::Stranger}),
    [](const testing::TestParamInfo<LinkCase>& param) { return param.param.name; });

// A link of mine may lead on through a stranger's: each link on the way is judged.
TEST(TargetLinkChain, AStrangersLinkFurtherOnIsRefused)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a stranger's files needs root";
    }
    const test::TempDir dir;
    const fs::path file = dir.Path() / "chosen";
    WriteBytes(file, {1, 2, 3});
    const fs::path shared = dir.Path() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), STICKY_FOR_ALL), 0);
    const fs::path planted = shared / "planted";
    fs::create_symlink(file, planted);
    ASSERT_EQ(::lchown(planted.c_str(), STRANGER, STRANGER), 0);
    const fs::path mine = dir.Path() / "mine.kvt";
    // The chain is mine.kvt, then shared/planted, then chosen; only the middle link is the
    // stranger's.
    fs::create_symlink(planted, mine);

    const CLinkTarget link = FollowTargetLinks(mine);
    EXPECT_EQ(link.kind, ELinkTarget::Stranger);
    // The path returned names the link that was refused, not the start of the chain or its end.
    EXPECT_EQ(link.path, planted);

    // A relative target is resolved from the link's own folder, so this link names itself and
    // never reaches a file.
    fs::create_symlink("loop", dir.Path() / "loop");
    EXPECT_EQ(FollowTargetLinks(dir.Path() / "loop").kind, ELinkTarget::Dangling);
    // A path with nothing at it is no dangling link: it comes back unchanged as Followed, so a new
    // file can be saved there.
    EXPECT_EQ(FollowTargetLinks(dir.Path() / "new.kvt").kind, ELinkTarget::Followed);
    EXPECT_EQ(FollowTargetLinks(dir.Path() / "new.kvt").path, dir.Path() / "new.kvt");
}

}  // namespace
}  // namespace kiro
