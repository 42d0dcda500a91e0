#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "common/wide_text.h"
#include "service/data_stamp.h"
#include "service/item_list.h"
#include "service/reply_framing.h"

namespace kiro {

// md=5 reply: magic, L (8 bits), then L body bytes: a 10-byte data stamp and the course
// name in UTF-8, no terminator.
inline constexpr std::size_t COURSE_NAME_HEAD_SIZE = 4;

struct CCourseNameBody {
    DataStamp stamp{};  // ten bytes and a NUL
    WideText name;      // up to the first zero byte
};

// Takes the body bytes received. None when they are fewer than the stamp needs.
std::optional<CCourseNameBody> ParseCourseNameBody(ReplyBytes body);

// md 6 to 12 reply: magic, L (16 bits), then L + 1 body bytes: a record count C and C
// records of [n: 2][s: 1][g: 2][flags: 2][unused: 2][N: 1][name: N bytes UTF-8].
inline constexpr std::size_t ITEM_LIST_HEAD_SIZE = 5;
inline constexpr std::size_t ITEM_RECORD_HEAD_SIZE = 10;

// Takes the whole body, count byte included. Appends the records in order; false at the
// first record that runs past the body (the ones before it stay in `items`).
bool ParseItemRecords(ReplyBytes body, std::vector<CItemList>& items);

}  // namespace kiro
