/*
 * Carries one update through its stages and keeps what the next stage needs. Start fixes the URL
 * and the update type, Download fills the package buffer from that URL, and Write sends the buffer
 * and records whether it finished. A later change of the document's update type therefore does not
 * reach an update already started.
 */
#include "update/package_update.h"

#include <optional>

#include "common/update_type.h"
#include "device/write_clearance.h"
#include "service/tarvo_doc.h"
#include "update/package_archive.h"
#include "update/package_download.h"
#include "update/package_request.h"
#include "update/package_write.h"

namespace kiro {

EUpdateStart CPackageUpdate::Start(bool force)
{
    const CTarvoDoc& doc = m_links.doc;
    const EWriteClearance clearance = WriteClearance(doc.m_bIdentityMarked, force);
    if (clearance == EWriteClearance::Refused) {
        return EUpdateStart::NotMarked;
    }
    const std::optional<std::string> url = PackageRequestUrl(doc);
    if (!url) {
        return EUpdateStart::NothingToAsk;
    }
    m_strUrl = *url;
    m_nUpdateType = doc.m_nUpdateType;
    return clearance == EWriteClearance::Forced ? EUpdateStart::Forced : EUpdateStart::Ready;
}

EPostedMessage CPackageUpdate::Download(const CancelFlag& cancel, IProgressSink& progress)
{
    const CDocLinks& links = m_links.doc.Links();
    const CPackageDownloadJob job{links.http, m_strUrl, m_package, links.language};
    return PackageDownloadThread(job, cancel, progress, links.alerts);
}

bool CPackageUpdate::NeedsWrite() const
{
    if (m_nUpdateType == UPDATE_TYPE_SYSTEM) {
        return true;
    }
    CPackageArchive archive;
    // A package that does not open counts as needing the write, so the write stage reports the
    // failure instead of the device passing for current.
    return !archive.Open(m_package) || archive.EntryCount() > 0;
}

EPostedMessage CPackageUpdate::Write(std::uint64_t writeStart, const CancelFlag& cancel,
                                     IProgressSink& progress, IPostedMessageSink& messages)
{
    const CDocLinks& links = m_links.doc.Links();
    m_nBlocksSent = 0;
    const CPackageWriteJob job{links.devices, m_links.clock,  m_package,     m_nUpdateType,
                               writeStart,    &m_nBlocksSent, &m_links.sleep};
    const EPostedMessage outcome =
        PackageWriteThread(job, cancel, progress, links.alerts, messages);
    // A cancelled or failed write leaves this false even when blocks went out; BlocksSent tells
    // those cases apart.
    m_bWritten = outcome == WM_WRITE_DONE;
    return outcome;
}

bool CPackageUpdate::DeviceNeedsReading() const
{
    return m_bWritten;
}

}  // namespace kiro
