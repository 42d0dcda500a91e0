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
int RunUpdateCourse(CCliSession& session, const std::string& area);
int RunUpdateSystem(CCliSession& session);
int RunFavorites(CCliSession& session);
int RunFavoritesUpdate(CCliSession& session, const std::vector<std::string>& assignments);
int RunCatalog(CCliSession& session, const std::vector<std::string>& keys);
int RunLogSave(CCliSession& session, const std::string& file, bool force);

}  // namespace kiro::cli
