#pragma once

#include <string>
#include <vector>

#include "catalogue.h"
#include "sample_areas.h"

// The update script's replies, byte for byte: "QZ", a zero byte, a length field whose width
// depends on the request, then the body. Replies are held in std::string as raw bytes.
namespace kiro::emu {

// md=1: "tool:system" ended by CR LF; no length field.
std::string VersionReply(const std::string& newestTool, const std::string& newestSystem);
// md=14: 16-bit length, 8-bit count, then code and name of each area, each with a length byte.
std::string AreaListReply(const std::vector<Area>& areas, int language);
// md=5: 8-bit length, the 10-byte stamp, then the name.
std::string CourseNameReply(const std::string& stamp, const std::string& name);
// md 6 to 12: 16-bit length L of the records, then L + 1 bytes: the count and the records.
std::string ListReply(const std::vector<ListEntry>& entries, int language);
// md 3, 4, 13: 32-bit length, then the ZIP archive.
std::string PackageReply(const std::string& archive);

}  // namespace kiro::emu
