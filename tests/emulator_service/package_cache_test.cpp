// The emulated service's kept packages: built once per key, the newest few kept.
#include "package_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace kiro::emu::test {
namespace {

class PackageCacheTest : public ::testing::Test {
protected:
    PackageCache::Bytes Get(const std::string& key)
    {
        return cache.Get(key, [&]() -> std::optional<std::string> {
            ++builds[key];
            if (key == "broken") {
                return std::nullopt;
            }
            return "package " + key;
        });
    }

    PackageCache cache;
    std::map<std::string, int> builds;
};

TEST_F(PackageCacheTest, BuildsOnceAndSharesTheBytes)
{
    const auto first = Get("a");
    const auto second = Get("a");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, "package a");
    EXPECT_EQ(first, second);  // the same bytes, not a copy
    EXPECT_EQ(builds["a"], 1);
}

TEST_F(PackageCacheTest, KeepsTheNewestAndBuildsAnOlderOneAgain)
{
    Get("a");
    for (std::size_t i = 1; i < PackageCache::KEPT; ++i) {
        Get("other" + std::to_string(i));
    }
    Get("a");  // used again: now the newest
    Get("b");  // pushes out the oldest, not "a"
    Get("a");
    EXPECT_EQ(builds["a"], 1);
    Get("other1");
    EXPECT_EQ(builds["other1"], 2);
}

TEST_F(PackageCacheTest, AFailedBuildIsNotKept)
{
    EXPECT_EQ(Get("broken"), nullptr);
    EXPECT_EQ(Get("broken"), nullptr);
    EXPECT_EQ(builds["broken"], 2);
}

}  // namespace
}  // namespace kiro::emu::test
