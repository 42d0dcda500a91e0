#pragma once

#include <memory>
#include <string>

#include "device/hid_transport.h"

namespace kiro::cli {

// The interfaces of another transport, narrowed to the one path --device names.
class CChosenDeviceTransport : public IHidTransport {
public:
    CChosenDeviceTransport(std::unique_ptr<IHidTransport> inner, std::string path)
        : m_inner(std::move(inner)), m_strPath(std::move(path))
    {
    }

    std::vector<std::string> EnumeratePaths() override;
    std::optional<CHidIds> ListedIds(const std::string& path) const override
    {
        return m_inner->ListedIds(path);
    }
    CHidProbe Probe(const std::string& path) override { return m_inner->Probe(path); }
    std::unique_ptr<IHidConnection> Open(const std::string& path) override
    {
        return m_inner->Open(path);
    }

private:
    std::unique_ptr<IHidTransport> m_inner;
    std::string m_strPath;
};

}  // namespace kiro::cli
