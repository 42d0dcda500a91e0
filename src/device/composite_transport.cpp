/*
 * Joins several transports by remembering which one listed each path. Listing fills the map, and
 * the other calls look the owner up there and pass the request on, so a path must have been listed
 * before it can be probed or opened.
 */
#include "device/composite_transport.h"

#include <utility>

namespace kiro {

CCompositeTransport::CCompositeTransport(std::vector<std::unique_ptr<IHidTransport>> parts)
    : m_arrParts(std::move(parts))
{
}

std::vector<std::string> CCompositeTransport::EnumeratePaths()
{
    std::vector<std::string> all;
    for (const auto& part : m_arrParts) {
        for (std::string& path : part->EnumeratePaths()) {
            // Held for the map alone, not while a transport lists its interfaces, so a slow
            // listing does not block a lookup.
            const std::lock_guard lock(m_mutex);
            // The first transport to list a path keeps it. This must precede the move below, which
            // gives the string away.
            m_owners.try_emplace(path, part.get());
            all.push_back(std::move(path));
        }
    }
    return all;
}

IHidTransport* CCompositeTransport::OwnerOf(const std::string& path) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_owners.find(path);
    // The pointer stays usable after the lock is released, as the parts live as long as this
    // object.
    return found == m_owners.end() ? nullptr : found->second;
}

std::optional<CHidIds> CCompositeTransport::ListedIds(const std::string& path) const
{
    const IHidTransport* const owner = OwnerOf(path);
    return owner == nullptr ? std::nullopt : owner->ListedIds(path);
}

CHidProbe CCompositeTransport::Probe(const std::string& path)
{
    IHidTransport* const owner = OwnerOf(path);
    return owner == nullptr ? CHidProbe{EProbeStatus::Gone, std::nullopt} : owner->Probe(path);
}

std::unique_ptr<IHidConnection> CCompositeTransport::Open(const std::string& path)
{
    IHidTransport* const owner = OwnerOf(path);
    return owner == nullptr ? nullptr : owner->Open(path);
}

}  // namespace kiro
