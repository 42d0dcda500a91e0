#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/fill_text.h"
#include "doctor/doctor_text.h"

namespace kiro::cli {

// The tool's own messages, beside the text table that the desktop forms share. "{0}", "{1}"
// stand for the values a message names, in the order each language needs them.
enum ECliText : int {
    CLI_NO_DEVICE,
    CLI_NO_DEVICE_AT_PATH,
    CLI_PICK_DEVICE,
    CLI_DEVICE_COUNT_ONE,
    CLI_DEVICE_COUNT,
    CLI_LABEL_PATH,
    CLI_LABEL_MODEL,
    CLI_LABEL_SERVICE_CODE,
    CLI_LABEL_SYSTEM_VERSION,
    CLI_LABEL_COURSE_DATE,
    CLI_LABEL_TOOL_VERSION,
    CLI_LABEL_LATEST_TOOL,
    CLI_LABEL_LATEST_SYSTEM,
    CLI_LABEL_AREA,
    CLI_LABEL_PACKAGE_SIZE,
    CLI_HEAD_INDEX,
    CLI_HEAD_CODE,
    CLI_HEAD_NAME,
    CLI_HEAD_KEY,
    CLI_LEVEL,
    CLI_LEVEL_COURSES,
    CLI_PASSED_THROUGH,
    CLI_COURSES_TAKE_NO_KEY,
    CLI_NO_SUCH_KEY,
    CLI_NO_FAVORITE_STALE,
    CLI_BAD_ASSIGNMENT,
    CLI_SLOT_LIMIT,
    CLI_UNKNOWN_COURSE,
    CLI_NAMES_UNAVAILABLE,
    CLI_FILE_EXISTS,
    CLI_IS_FOLDER,
    CLI_NO_FOLDER,
    CLI_FOLDER_NOT_WRITABLE,
    CLI_LINK_DANGLING,
    CLI_LINK_STRANGER,
    CLI_UNKNOWN_AREA,
    CLI_AREA_NEEDED,
    CLI_FIRST_AREA_ONLY,
    CLI_AREA_NOT_LISTED,
    CLI_BYTES,
    CLI_ALREADY_NEWEST,
    CLI_ALREADY_CURRENT,
    CLI_NO_FAVORITES_DATA,
    CLI_NEED_TERMINAL,
    CLI_ASK_UPDATE,
    CLI_YES_WORDS,
    CLI_NOTHING_CHANGED,
    CLI_CANCELLING,
    CLI_INCOMPLETE_COURSE,
    CLI_INCOMPLETE_SYSTEM,
    CLI_BAD_UPDATE_URL,
    CLI_UNKNOWN_COMMAND,
    CLI_UNKNOWN_COMMAND_NEAR,
    CLI_UNKNOWN_OPTION,
    CLI_UNKNOWN_OPTION_NEAR,
    CLI_MISSING_VALUE,
    CLI_EXTRA_ARGUMENT,
    CLI_NEEDS_COMMAND,
    CLI_BAD_LANGUAGE,
    CLI_UNMARKED_FORCED,
    CLI_UNMARKED_REFUSED,
    CLI_DOCTOR_PASS,
    CLI_DOCTOR_FAIL,
    CLI_DOCTOR_SKIP,
    CLI_DOCTOR_FIX,
    CLI_RECORDING,
    CLI_RECORDING_REDACTED,
    CLI_RECORDING_NOT_WRITABLE,
    CLI_RECORDING_BROKEN,
    CLI_TEXT_COUNT
};

// The message in language 0 to 4 (the text table's indexes), as UTF-8.
std::string_view CliText(ECliText id, int language);
// The doctor's sentence in language 0 to 4, as UTF-8.
std::string_view CliText(EDoctorText id, int language);

}  // namespace kiro::cli
