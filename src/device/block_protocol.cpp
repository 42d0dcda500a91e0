/*
 * Runs the device's block commands over a channel. Each command is a request; reads and writes
 * then wait for an acknowledgement before data reports move, and a write waits for a second one
 * after its data. The steps must keep this order, and the first that fails ends the command with
 * its own code, leaving the channel open for the caller to close. Data read lands in the channel's
 * block buffer, replacing what the previous read left there.
 */
#include "device/block_protocol.h"

#include <algorithm>

#include "device/device_model.h"
#include "device/request_payload.h"

namespace kiro {

namespace {

// Sends the request from the channel's request/reply area, as the device expects it there.
bool SendRequest(CHidChannel& channel, std::uint32_t command, std::uint32_t address = 0,
                 std::uint32_t checksum = 0)
{
    // Recorded before sending, so that a failure text can name the request even when the send
    // itself fails.
    channel.m_nLastCommand = command;
    channel.m_nLastAddress = address;
    return channel.SendRequest(BuildRequest(command, address, checksum));
}

// Tells two failures apart: no reply arrived, or a reply arrived that is not an acknowledgement.
int ReadAck(CHidChannel& channel)
{
    if (!channel.ReadReply()) {
        return ERR_READ_SET_ACK;
    }
    return IsAck(channel.Reply()) ? 0 : ERR_ACK;
}

// Reads consecutive data reports into the block buffer until byteCount bytes are covered.
int ReadDataReports(CHidChannel& channel, std::size_t byteCount)
{
    // Whole reports are read, so the last one may reach past byteCount when that is not a multiple
    // of the payload size.
    for (std::size_t offset = 0; offset < byteCount; offset += PAYLOAD_SIZE) {
        if (!channel.ReadBlockPart(offset)) {
            return ERR_READ_DATA;
        }
    }
    return 0;
}

}  // namespace

std::uint32_t BlockChecksum(const std::uint8_t* block4096)
{
    // 4096 bytes of 0xFF add up to 1,044,480, far below the 32-bit limit, so the sum does not
    // wrap.
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < BLOCK_SIZE; ++i) {
        sum += block4096[i];
    }
    return sum;
}

int ReadBlock(CHidChannel& channel, std::uint32_t address)
{
    if (!SendRequest(channel, CMD_READ_BLOCK, address)) {
        return ERR_READ_SET_ADDR;
    }
    if (const int ack = ReadAck(channel); ack != 0) {
        return ack;
    }
    return ReadDataReports(channel, BLOCK_SIZE);
}

int WriteBlock(CHidChannel& channel, std::uint32_t address, const std::uint8_t* source4096)
{
    // The checksum travels in the request, ahead of the data, so the source must not change
    // between here and the last report.
    if (!SendRequest(channel, CMD_WRITE_BLOCK, address, BlockChecksum(source4096))) {
        return ERR_WRITE_SET_ADDR;
    }
    if (const int ack = ReadAck(channel); ack != 0) {
        return ack;
    }
    for (std::uint32_t offset = 0; offset < BLOCK_SIZE; offset += PAYLOAD_SIZE) {
        if (!channel.SendReport(source4096 + offset)) {
            return ERR_WRITE_DATA;
        }
    }
    // The second acknowledgement says whether the device accepted the data.
    return ReadAck(channel);
}

int ReadFavorites(CHidChannel& channel, const WideText& model)
{
    if (!SendRequest(channel, CMD_READ_FAVORITES)) {
        return ERR_READ_SET_ADDR;
    }
    if (const int ack = ReadAck(channel); ack != 0) {
        return ack;
    }
    // The model decides how much is read: 120 bytes for the compact one, 240 otherwise.
    return ReadDataReports(channel, FavoriteTableBytes(model));
}

void SendUpdateEnd(CHidChannel& channel)
{
    // The result of the send is dropped, so the caller does not learn of a failure.
    SendRequest(channel, CMD_UPDATE_END);
}

WideText ProtocolErrorText(int code)
{
    switch (code) {
        case ERR_WRITE_SET_ADDR:
            return u"write: set addr error";
        case ERR_READ_SET_ACK:
            return u"read: set ack error";
        case ERR_ACK:
            return u"ack error";
        case ERR_WRITE_DATA:
            return u"write data error";
        case ERR_READ_SET_ADDR:
            return u"read: set addr error";
        case ERR_READ_DATA:
        case -7:  // no operation returns it; mapped like a failed data read
            return u"read data error";
        default:
            return u"unknown error";
    }
}

}  // namespace kiro
