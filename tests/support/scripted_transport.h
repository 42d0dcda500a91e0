#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "device/hid_transport.h"

namespace kiro::test {

// Interfaces whose probes say what the test wants, as a real system would for nodes that a
// test cannot make (a hidraw node that refuses the user). Nothing opens for reports.
class CScriptedTransport final : public IHidTransport {
public:
    // A path added again keeps its place and answers the new probe. `listed` is what the
    // listing reports without opening the interface (none: it cannot tell).
    void Add(std::string path, CHidProbe probe, std::optional<CHidIds> listed = std::nullopt)
    {
        if (!m_probes.contains(path)) {
            m_paths.push_back(path);
        }
        m_listed[path] = listed;
        m_probes[std::move(path)] = probe;
    }

    void Remove(const std::string& path)
    {
        std::erase(m_paths, path);
        m_listed.erase(path);
        m_probes.erase(path);
    }

    // Every path probed, in order.
    const std::vector<std::string>& Probed() const { return m_probed; }

    std::vector<std::string> EnumeratePaths() override { return m_paths; }
    std::optional<CHidIds> ListedIds(const std::string& path) const override
    {
        const auto found = m_listed.find(path);
        return found == m_listed.end() ? std::nullopt : found->second;
    }
    CHidProbe Probe(const std::string& path) override
    {
        m_probed.push_back(path);
        const auto found = m_probes.find(path);
        return found == m_probes.end() ? CHidProbe{EProbeStatus::Gone, std::nullopt}
                                       : found->second;
    }
    std::unique_ptr<IHidConnection> Open(const std::string&) override { return nullptr; }

private:
    std::vector<std::string> m_paths;
    std::map<std::string, CHidProbe> m_probes;
    std::map<std::string, std::optional<CHidIds>> m_listed;
    std::vector<std::string> m_probed;
};

inline constexpr CHidIds KIRO_IDS{1155, 22352};

}  // namespace kiro::test
