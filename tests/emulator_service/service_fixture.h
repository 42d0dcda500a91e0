/*
 * Runs an emulated service on a free local port for each test and turns query strings into
 * replies. Get builds the target with Script, sends it with Fetch and expects status 200, so tests
 * of error replies call Fetch themselves. The port is known only after SetUp has started the
 * service.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "service_client.h"
#include "service_emulator.h"

namespace kiro::emu::test {

inline std::string Script(const std::string& query)
{
    return std::string(SCRIPT_PATH) + "?" + query;
}

// The ten hexadecimal digits that name a course in a favourites request.
inline std::string UpdateCode(const Course& course)
{
    // Ten digits and the terminator fit in 16 bytes. For n = 272, s = 17, g = 1000 the code is
    // 01101103e8.
    char code[16];
    std::snprintf(code, sizeof code, "%04x%02x%04x", static_cast<unsigned>(course.n),
                  static_cast<unsigned>(course.s), static_cast<unsigned>(course.g));
    return code;
}

// A running emulated service with small packages; Stop runs on tear-down.
class ServiceTest : public ::testing::Test {
protected:
    // Being static, it can be called in the initializer of service, before the fixture is
    // complete.
    static ServiceOptions SmallPackages()
    {
        ServiceOptions options;
        options.packageBytes = 200000;
        options.slowPieceBytes = 64;
        options.slowPause = std::chrono::milliseconds(1);
        return options;
    }

    void SetUp() override { ASSERT_TRUE(service.Start(0)); }

    std::string Get(const std::string& query)
    {
        const auto fetched = Fetch(service.Port(), Script(query));
        // gtest's fatal assertions work only in functions returning void, so a failed fetch is
        // recorded and an empty string returned.
        EXPECT_TRUE(fetched.has_value()) << query;
        if (!fetched) {
            return {};
        }
        EXPECT_EQ(fetched->status, 200) << query;
        return fetched->body;
    }

    ServiceEmulator service{SmallPackages()};
};

}  // namespace kiro::emu::test
