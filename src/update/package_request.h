#pragma once

#include <optional>
#include <string>

namespace kiro {

class CTarvoDoc;

// The package request for the document's update type: md=4 (course data of the chosen
// area), md=3 (system data) or md=13 (the favourites' course data). None when there is
// nothing to ask for: course data whose area index lies outside the area list, or an
// update type that does not exist. Then no download may start.
std::optional<std::string> PackageRequestUrl(const CTarvoDoc& doc);

}  // namespace kiro
