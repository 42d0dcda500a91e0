#include "doctor/access_hint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/doctor_text_printer.h"
#include "support/temp_dir.h"

namespace kiro {
namespace {

namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

constexpr const char* KIRO_RULE =
    "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"0483\", ATTRS{idProduct}==\"5750\", "
    "TAG+=\"uaccess\"\n";

class DeviceRuleTest : public ::testing::Test {
protected:
    fs::path Folder(const std::string& name)
    {
        const fs::path folder = m_dir.Path() / name;
        fs::create_directories(folder);
        return folder;
    }
    void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    test::TempDir m_dir;
};

TEST_F(DeviceRuleTest, FindsOnlyARuleThatNamesTheDevice)
{
    const fs::path etc = Folder("etc");
    const fs::path lib = Folder("lib");
    const std::vector<fs::path> folders = {etc, lib, m_dir.Path() / "missing"};
    EXPECT_EQ(FindDeviceRule(folders), std::nullopt);

    // Neither a commented-out rule, another device's, a rule for another subsystem nor a
    // file that udev would not read grants access.
    Write(etc / "50-other.rules",
          "# " + std::string(KIRO_RULE) +
              "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"046d\", ATTRS{idProduct}==\"5750\"\n");
    Write(etc / "51-usb.rules",
          "SUBSYSTEM==\"usb\", ATTRS{idVendor}==\"0483\", ATTRS{idProduct}==\"5750\"\n");
    Write(etc / "60-kiro.rules.disabled", KIRO_RULE);
    EXPECT_EQ(FindDeviceRule(folders), std::nullopt);

    Write(lib / "70-io.parvela.kiro.rules", KIRO_RULE);
    EXPECT_EQ(FindDeviceRule(folders), lib / "70-io.parvela.kiro.rules");

    // A rule of the user's own in an earlier folder is the one udev reads first; upper-case
    // ids are the same ids.
    Write(etc / "99-mine.rules",
          "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"0483\", ATTRS{idProduct}==\"5750\", "
          "MODE=\"0660\", GROUP=\"plugdev\"\n");
    EXPECT_EQ(FindDeviceRule(folders), etc / "99-mine.rules");
}

TEST(AccessHint, TheFixForAPermissionRefused)
{
    using T = EDoctorText;
    const DoctorLines withoutRule = PermissionFix(std::nullopt);
    ASSERT_EQ(withoutRule.size(), 4u);
    EXPECT_EQ(withoutRule[0].id, T::FIX_INSTALL_RULE);
    EXPECT_EQ(withoutRule[1],
              (CDoctorText{T::COMMAND,
                           {"sudo install -m 0644 packaging/70-io.parvela.kiro.rules "
                            "/etc/udev/rules.d/70-io.parvela.kiro.rules"}}));
    EXPECT_EQ(withoutRule[2].id, T::COMMAND);
    EXPECT_TRUE(Contains(withoutRule[2].values.at(0), "sudo udevadm control --reload-rules"));
    EXPECT_EQ(withoutRule[3].id, T::FIX_UACCESS_NOTE);

    // With the rule in place the fix is to let it apply, not to install it again.
    const fs::path rule = "/usr/lib/udev/rules.d/70-io.parvela.kiro.rules";
    EXPECT_EQ(PermissionFix(rule),
              (DoctorLines{{T::FIX_RULE_INSTALLED, {rule.string()}}, {T::FIX_UACCESS_NOTE, {}}}));
}

TEST(AccessHint, WhichFixARefusalGets)
{
    using T = EDoctorText;
    EXPECT_EQ(RefusedFix({{"/dev/hidraw1", EProbeStatus::Busy}}, std::nullopt),
              (DoctorLines{{T::FIX_CLOSE_OTHER, {}}}));
    // One node refused for permission is enough for the rule's fix.
    EXPECT_EQ(RefusedFix({{"/dev/hidraw1", EProbeStatus::Gone},
                          {"/dev/hidraw2", EProbeStatus::PermissionDenied}},
                         std::nullopt),
              PermissionFix(std::nullopt));

    // A socket's own access is the fix, never a udev rule; a node beside it still gets its
    // rule.
    const CRefusedInterface socket{"/tmp/devices/locked.sock", EProbeStatus::PermissionDenied,
                                   true};
    EXPECT_EQ(RefusedFix({socket}, std::nullopt),
              (DoctorLines{{T::FIX_SOCKET_ACCESS, {"/tmp/devices/locked.sock"}}}));
    DoctorLines both = PermissionFix(std::nullopt);
    both.push_back({T::FIX_SOCKET_ACCESS, {"/tmp/devices/locked.sock"}});
    EXPECT_EQ(RefusedFix({socket, {"/dev/hidraw2", EProbeStatus::PermissionDenied}}, std::nullopt),
              both);

    const struct {
        EProbeStatus status;
        EDoctorText text;
    } reasons[] = {{EProbeStatus::PermissionDenied, T::REFUSED_PERMISSION},
                   {EProbeStatus::Busy, T::REFUSED_BUSY},
                   {EProbeStatus::Gone, T::REFUSED_GONE},
                   {EProbeStatus::Failed, T::REFUSED_FAILED}};
    for (const auto& reason : reasons) {
        EXPECT_EQ(RefusedText({"/dev/hidraw5", reason.status}),
                  (CDoctorText{reason.text, {"/dev/hidraw5"}}));
    }
}

TEST(AccessHint, SummaryInEveryLanguageNamesTheNode)
{
    std::vector<std::string> seen;
    for (int language = 0; language < 5; ++language) {
        for (const bool emulated : {false, true}) {
            for (const bool permission : {true, false}) {
                const CRefusedInterface item{
                    "/dev/hidraw7",
                    permission ? EProbeStatus::PermissionDenied : EProbeStatus::Busy, emulated};
                const std::string summary = AccessHintSummary({item}, language);
                EXPECT_TRUE(Contains(summary, "/dev/hidraw7")) << language << ": " << summary;
                EXPECT_FALSE(Contains(summary, "%s")) << language;
                // Only a permission has its fix in the doctor.
                EXPECT_EQ(Contains(summary, "kiro doctor"), permission)
                    << language << ": " << summary;
                seen.push_back(summary);
            }
        }
    }
    // Twenty different texts: no language or kind fell back to another's.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(AccessHintSummary({}, 0), "");
}

}  // namespace
}  // namespace kiro
