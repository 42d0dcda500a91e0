/*
 * Gives a sleep lock back by closing its descriptor. A move leaves -1 in the source, so the lock
 * is not given back twice.
 */
#include <unistd.h>

#include <utility>

#include "common/sleep_inhibitor.h"

namespace kiro {

CSleepInhibit::~CSleepInhibit()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

CSleepInhibit::CSleepInhibit(CSleepInhibit&& other) noexcept : m_fd(std::exchange(other.m_fd, -1))
{
}

CSleepInhibit& CSleepInhibit::operator=(CSleepInhibit&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

}  // namespace kiro
