/*
 * Fills the document's favourite slots from the device, puts a chosen course into a slot and joins
 * the slots' update codes. A read resets the slots, fetches the table as one block and decodes it
 * record by record.
 */
#include "favorites/favorite_slots.h"

#include "device/block_protocol.h"
#include "device/device_operation.h"
#include "device/hid_channel.h"
#include "device/hid_device_list.h"
#include "favorites/favorite_record.h"
#include "service/tarvo_doc.h"

namespace kiro {

// The whole table is decoded from a single channel block: 16 records of 15 bytes take 240 bytes.
static_assert(CTarvoDoc::SLOT_COUNT * FAVORITE_RECORD_BYTES <= BLOCK_SIZE);

bool CTarvoDoc::ReadFavoriteSlots()
{
    // No slot may keep data from before this read, whatever its outcome.
    for (CFavoriteSlot& slot : m_arrFavoriteSlots) {
        slot.Reset();
    }
    CHidChannel channel(m_links.devices.Transport());
    if (!OpenDeviceChannel(channel, m_links.devices, m_links.alerts)) {
        return false;
    }
    if (const int result = ReadFavorites(channel, m_strModel); result != 0) {
        FailWithProtocolError(channel, result, m_links.alerts);
        return false;
    }
    // The compact model has 8 records, so its slots 8 to 15 stay as the reset left them.
    const int records = FavoriteSlotCount(m_strModel);
    for (int k = 0; k < records; ++k) {
        // Records lie back to back, so slot 2 starts at byte 30.
        const FavoriteRecordBytes record(channel.Block().data() + k * FAVORITE_RECORD_BYTES,
                                         FAVORITE_RECORD_BYTES);
        DecodeFavoriteRecord(record, m_arrFavoriteSlots[k]);
    }
    channel.Close();
    return true;
}

void CTarvoDoc::SetSlotCourse(int slot)
{
    if (slot < 0 || slot >= SLOT_COUNT) {
        return;
    }
    CFavoriteSlot& target = m_arrFavoriteSlots[slot];
    // Clears the former course's stamps and name before the new GCID goes in.
    target.Reset();
    target.m_nN = m_nSelN;
    target.m_nS = m_nSelS;
    target.m_nG = m_nSelG;
    target.m_strName = m_strSelName;
    // Stamps that differ, so that the slot counts in the next favourites update.
    target.m_szDeviceStamp[0] = '0';
    target.m_szServiceStamp[0] = '1';
}

WideText CTarvoDoc::GetFavoriteUpdateCodes() const
{
    WideText codes;
    // Fifteen slots of ten characters each, 150 in all.
    codes.reserve(std::size_t{10} * (SLOT_COUNT - 1));
    // Slot 0 is not one of the user's favourites.
    for (int slot = 1; slot < SLOT_COUNT; ++slot) {
        codes += m_arrFavoriteSlots[slot].GetUpdateCode();
    }
    return codes;
}

EPostedMessage FavoriteReadThread(CTarvoDoc& doc)
{
    return doc.ReadFavoriteSlots() ? WM_FAVORITES_READ : WM_FAVORITES_READ_FAILED;
}

}  // namespace kiro
