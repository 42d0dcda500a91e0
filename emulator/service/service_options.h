#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace kiro::emu {

struct ServiceOptions {
    std::string newestTool = "1.3.0.2";
    std::string newestSystem = "2.10";
    // Uncompressed size of a course-data package, course header included.
    std::size_t packageBytes = 3u << 20;
    // Course-data date of the newest data; a device that already has it gets an empty package.
    std::string newestCourseDate = "250401";
    // Put before every area code, area name, catalogue entry name and course name, in every
    // language: a hostile service's texts, for showing how the tool prints them.
    std::string namePrefix;
    // Whether the areas get it too. The area list must fit in one read of 1024 bytes, so a
    // long prefix leaves them as they are.
    bool namePrefixOnAreas = true;
    // Pace of FaultMode::SlowBody.
    std::size_t slowPieceBytes = 512;
    std::chrono::milliseconds slowPause{20};
};

// How every request is answered until the mode is set back to None. The length modes change
// the length-framed replies (packages md 3, 4, 13 and lists md 6 to 12) only: one byte fewer,
// one more or two more than the frame declares; other replies stay as they are.
enum class FaultMode {
    None,
    HtmlErrorPage,  // status 500 and an HTML page
    WrongMagic,     // the zero byte of the magic becomes 1
    BodyShortByOne,
    BodyLongByOne,
    BodyLongByTwo,
    DropMidBody,  // full Content-Length, half the bytes, then the connection is closed
    SlowBody,     // small pieces with pauses
    NeverAnswer,  // accepts and sends nothing until Stop
};

}  // namespace kiro::emu
