#pragma once

#include <string>
#include <vector>

#include "cli/cli_session.h"

namespace kiro::cli {

// Each returns the process exit code (exit_codes.h).
int RunDevices(CCliSession& session);
int RunInfo(CCliSession& session);
int RunCheck(CCliSession& session);
int RunAreas(CCliSession& session);
// force: also a device whose identity block lacks its mark.
int RunUpdateCourse(CCliSession& session, const std::string& area, bool force);
int RunUpdateSystem(CCliSession& session, bool force);
int RunFavorites(CCliSession& session);
int RunFavoritesUpdate(CCliSession& session, const std::vector<std::string>& assignments,
                       bool force);
int RunCatalog(CCliSession& session, const std::vector<std::string>& keys);
int RunLogSave(CCliSession& session, const std::string& file, bool force);
int RunDoctor(CCliSession& session);

}  // namespace kiro::cli
