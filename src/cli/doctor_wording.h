#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/hid_device_list.h"
#include "doctor/doctor_text.h"

namespace kiro::cli {

// The doctor's text in language 0 to 4, its values filled in.
std::string DoctorSentence(const CDoctorText& text, int language);

// The texts in language 0 to 4, joined by separator.
std::string DoctorSentences(const DoctorLines& texts, int language, std::string_view separator);

// What a terminal says of interfaces that could not be opened: the summary, then the fix a
// line each. installedRule is the rule that FindDeviceRule found. Empty when none was refused.
std::string AccessHint(const std::vector<CRefusedInterface>& refused,
                       const std::optional<std::filesystem::path>& installedRule, int language);

}  // namespace kiro::cli
