#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace kiro {

inline constexpr char LOG_FILE_EXTENSION[] = ".kvt";

// A calendar date; a part is 0 when the local time could not be worked out.
struct CLocalDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
};

// The local date at the given moment, in the time zone of the process.
CLocalDate LocalDateOf(std::time_t moment);

// "kiro%d%02d%02d" over the date, e.g. kiro20190305; no extension.
std::string ProposedLogFileName(const CLocalDate& date);

// The file a log is saved to: a name given without an extension takes ".kvt", the one the
// log web site takes; any other name is kept as it is.
std::filesystem::path WithLogExtension(std::filesystem::path file);

}  // namespace kiro
