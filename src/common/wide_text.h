#pragma once

#include <string>
#include <string_view>

namespace kiro {

// Texts shown to the user are UTF-16, as the service's UTF-8 names are measured in UTF-16
// units (see Utf8ToWide). Conversions to UTF-8 happen only at the edges (terminal, Qt).
using WideText = std::u16string;

// Converts a NUL-terminated UTF-8 string from a service reply. The result is empty when the
// converted text, its terminating NUL included, would need 0 or more than 1023 UTF-16 units:
// a longer text is dropped whole, never cut. Invalid sequences become U+FFFD.
WideText Utf8ToWide(const char* utf8);

// Same for a byte range that need not be NUL-terminated: conversion stops at the first NUL.
WideText Utf8ToWide(std::string_view utf8);

std::string WideToUtf8(std::u16string_view text);

// For device and md=1 texts, which are ASCII: each byte becomes one unit.
WideText AsciiToWide(std::string_view ascii);

}  // namespace kiro
