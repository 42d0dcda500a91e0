/*
 * Asks the inner transport for its paths on each call and drops those that differ from m_strPath.
 */
#include "cli/chosen_device_transport.h"

#include <algorithm>

namespace kiro::cli {

std::vector<std::string> CChosenDeviceTransport::EnumeratePaths()
{
    std::vector<std::string> paths = m_pInner->EnumeratePaths();
    std::erase_if(paths, [this](const std::string& path) { return path != m_strPath; });
    return paths;
}

}  // namespace kiro::cli
