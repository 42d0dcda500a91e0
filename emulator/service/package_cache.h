#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace kiro::emu {

// The replies of the last few package requests, by what they were built from. Building and
// compressing a large package takes far longer than sending it, so a timing against the
// service would otherwise measure the service. Safe to call from several threads.
class PackageCache {
public:
    static constexpr std::size_t KEPT = 4;

    using Bytes = std::shared_ptr<const std::string>;

    // The reply kept under key, or what build makes, kept for the next request; nullptr
    // when build fails, which is not kept. build runs outside the lock, so two requests
    // that miss at once may both build.
    Bytes Get(const std::string& key, const std::function<std::optional<std::string>()>& build);

private:
    std::mutex m_mutex;
    std::list<std::pair<std::string, Bytes>> m_kept;  // the newest first
};

}  // namespace kiro::emu
