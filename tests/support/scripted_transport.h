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
    // A path added again keeps its place and answers the new probe.
    void Add(std::string path, CHidProbe probe)
    {
        if (!m_probes.contains(path)) {
            m_paths.push_back(path);
        }
        m_probes[std::move(path)] = probe;
    }

    std::vector<std::string> EnumeratePaths() override { return m_paths; }
    CHidProbe Probe(const std::string& path) override
    {
        const auto found = m_probes.find(path);
        return found == m_probes.end() ? CHidProbe{EProbeStatus::Gone, std::nullopt}
                                       : found->second;
    }
    std::unique_ptr<IHidConnection> Open(const std::string&) override { return nullptr; }

private:
    std::vector<std::string> m_paths;
    std::map<std::string, CHidProbe> m_probes;
};

inline constexpr CHidIds KIRO_IDS{1155, 22352};

}  // namespace kiro::test
