/*
 * Wraps another transport, which it owns, so that enumeration yields no path but the chosen one.
 */
#pragma once

#include <memory>
#include <string>

#include "device/hid_transport.h"

namespace kiro::cli {

// The interfaces of another transport, narrowed to the one path --device names.
class CChosenDeviceTransport : public IHidTransport {
public:
    // inner must not be null: the methods dereference it unchecked.
    CChosenDeviceTransport(std::unique_ptr<IHidTransport> inner, std::string path)
        : m_pInner(std::move(inner)), m_strPath(std::move(path))
    {
    }

    std::vector<std::string> EnumeratePaths() override;
    std::optional<CHidIds> ListedIds(const std::string& path) const override
    {
        return m_pInner->ListedIds(path);
    }
    CHidProbe Probe(const std::string& path) override { return m_pInner->Probe(path); }
    // The path is not compared with m_strPath: only enumeration narrows, and other calls pass on
    // whatever they are given.
    std::unique_ptr<IHidConnection> Open(const std::string& path) override
    {
        return m_pInner->Open(path);
    }

private:
    std::unique_ptr<IHidTransport> m_pInner;
    std::string m_strPath;
};

}  // namespace kiro::cli
