/*
 * Builds the proposed name of a saved log from a local date and completes a chosen name's
 * extension.
 */
#include "location_log/log_file_name.h"

#include <cstdio>

namespace kiro {

CLocalDate LocalDateOf(std::time_t moment)
{
    std::tm parts{};
    if (localtime_r(&moment, &parts) == nullptr) {
        return {};
    }
    // tm_year counts from 1900 and tm_mon from 0: 119, 2, 5 becomes 2019, 3, 5.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

std::string ProposedLogFileName(const CLocalDate& date)
{
    char name[48];
    std::snprintf(name, sizeof name, "kiro%d%02d%02d", date.year, date.month, date.day);
    return name;
}

std::filesystem::path WithLogExtension(std::filesystem::path file)
{
    if (!file.has_extension()) {
        file += LOG_FILE_EXTENSION;
    }
    return file;
}

}  // namespace kiro
