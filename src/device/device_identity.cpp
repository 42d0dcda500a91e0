#include "device/block_protocol.h"
#include "device/device_operation.h"
#include "device/hid_channel.h"
#include "device/hid_device_list.h"
#include "device/identity_records.h"
#include "service/tarvo_doc.h"

namespace kiro {

namespace {

// On failure the channel is closed and the protocol text shown.
bool ReadBlockOrAlert(CHidChannel& channel, std::uint32_t address, IAlertSink& alerts)
{
    if (const int result = ReadBlock(channel, address); result != 0) {
        FailWithProtocolError(channel, result, alerts);
        return false;
    }
    return true;
}

}  // namespace

bool CTarvoDoc::ReadDeviceIdentity()
{
    CHidChannel channel(m_links.devices.Transport());
    if (!OpenDeviceChannel(channel, m_links.devices, m_links.alerts) ||
        !ReadBlockOrAlert(channel, IDENTITY_S_ADDRESS, m_links.alerts)) {
        return false;
    }
    // The next read reuses the block buffer.
    const CSerialMark serial = ParseSerialMark(channel.m_block.data());
    if (!ReadBlockOrAlert(channel, IDENTITY_M_ADDRESS, m_links.alerts)) {
        return false;
    }
    CDeviceIdentity identity = ParseIdentity(serial, channel.m_block.data());
    m_strModel = std::move(identity.model);
    m_strServiceCode = std::move(identity.serviceCode);
    m_strDeviceVersion = std::move(identity.version);
    m_bIdentityMarked = identity.marked;
    channel.Close();
    return true;
}

bool CTarvoDoc::ReadCourseDataDate()
{
    m_strCourseDataDate = DEFAULT_COURSE_DATA_DATE;
    CHidChannel channel(m_links.devices.Transport());
    if (!OpenDeviceChannel(channel, m_links.devices, m_links.alerts) ||
        !ReadBlockOrAlert(channel, COURSE_HEADER_ADDRESS, m_links.alerts)) {
        return false;
    }
    m_strCourseDataDate = ParseCourseDataDate(channel.m_block.data());
    channel.Close();
    return true;
}

}  // namespace kiro
