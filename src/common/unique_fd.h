/*
 * Gives a POSIX descriptor a single owner: a move hands the number over and leaves -1 behind, and
 * copying is deleted.
 */
#pragma once

#include <unistd.h>

#include <utility>

namespace kiro {

// Owns one file descriptor and closes it with the object; -1 owns nothing.
class CUniqueFd {
public:
    CUniqueFd() = default;
    explicit CUniqueFd(int fd) : m_nFd(fd) {}
    ~CUniqueFd() { Reset(); }
    CUniqueFd(CUniqueFd&& other) noexcept : m_nFd(std::exchange(other.m_nFd, -1)) {}
    CUniqueFd& operator=(CUniqueFd&& other) noexcept
    {
        // Without this test a self-move would close the descriptor and end up holding -1.
        if (this != &other) {
            Reset();
            m_nFd = std::exchange(other.m_nFd, -1);
        }
        return *this;
    }
    CUniqueFd(const CUniqueFd&) = delete;
    CUniqueFd& operator=(const CUniqueFd&) = delete;

    int Get() const { return m_nFd; }
    bool IsValid() const { return m_nFd >= 0; }

private:
    void Reset()
    {
        // 0 is a valid descriptor, so only negative values count as empty.
        if (m_nFd >= 0) {
            ::close(m_nFd);
            m_nFd = -1;
        }
    }

    int m_nFd = -1;
};

}  // namespace kiro
