#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "update/package_buffer.h"

namespace kiro::test {

// The first Size() bytes of a package's file, as the write stage reads them.
inline std::string PackageBytes(const CPackageBuffer& package)
{
    std::string bytes(package.Size(), '\0');
    const ssize_t n = pread(package.Descriptor(), bytes.data(), bytes.size(), 0);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
}

// A package in folder holding bytes, as a download leaves it.
inline void FillPackage(CPackageBuffer& package, const std::vector<std::uint8_t>& bytes)
{
    ASSERT_EQ(package.Start(static_cast<std::uint32_t>(bytes.size())),
              CPackageBuffer::EStart::Ready);
    ASSERT_EQ(package.Append(bytes.data(), bytes.size()), 0);
}

// Names in folder; an unnamed package file never shows up here.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        names.push_back(item.path().filename().string());
    }
    return names;
}

}  // namespace kiro::test
