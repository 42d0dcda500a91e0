#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "device/hid_transport.h"

namespace kiro {

// Several transports seen as one: their interfaces listed one transport after the other.
// A path goes back to the transport that listed it.
class CCompositeTransport final : public IHidTransport {
public:
    explicit CCompositeTransport(std::vector<std::unique_ptr<IHidTransport>> parts);

    std::vector<std::string> EnumeratePaths() override;
    std::optional<CHidIds> ListedIds(const std::string& path) const override;
    CHidProbe Probe(const std::string& path) override;
    std::unique_ptr<IHidConnection> Open(const std::string& path) override;

private:
    // A path never listed goes to no transport.
    IHidTransport* OwnerOf(const std::string& path) const;

    std::vector<std::unique_ptr<IHidTransport>> m_arrParts;
    // The poll lists interfaces while a worker may be opening one.
    mutable std::mutex m_mutex;
    // Kept after the interface is gone, so that an old path still fails at open in the
    // transport it came from.
    std::map<std::string, IHidTransport*> m_owners;
};

}  // namespace kiro
