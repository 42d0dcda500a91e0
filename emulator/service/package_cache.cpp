/*
 * Finds a reply by a linear search of a short list and builds it on a miss. The mutex is held for
 * the search and again for the insertion, but not for the build between them.
 */
#include "package_cache.h"

#include <algorithm>

namespace kiro::emu {

PackageCache::Bytes PackageCache::Get(const std::string& key,
                                      const std::function<std::optional<std::string>()>& build)
{
    {
        const std::lock_guard lock(m_mutex);
        const auto found = std::find_if(m_kept.begin(), m_kept.end(),
                                        [&key](const auto& kept) { return kept.first == key; });
        if (found != m_kept.end()) {
            // Keeps the list in order of last use, so pop_back drops the stalest; splice leaves
            // found valid.
            m_kept.splice(m_kept.begin(), m_kept, found);
            return found->second;
        }
    }
    std::optional<std::string> built = build();
    if (!built) {
        return nullptr;
    }
    auto bytes = std::make_shared<const std::string>(std::move(*built));
    const std::lock_guard lock(m_mutex);
    m_kept.emplace_front(key, bytes);
    if (m_kept.size() > KEPT) {
        m_kept.pop_back();
    }
    return bytes;
}

}  // namespace kiro::emu
