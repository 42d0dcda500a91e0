#pragma once

#include <cstdint>
#include <string>

#include "common/clock.h"
#include "common/posted_message_sink.h"
#include "common/posted_messages.h"
#include "common/progress_sink.h"
#include "common/sleep_inhibitor.h"
#include "update/package_buffer.h"

namespace kiro {

class CTarvoDoc;

// What one update reaches; all of it outlives the update. The device list, the HTTP client,
// the alert sink and the language are the document's.
struct CPackageUpdateLinks {
    CTarvoDoc& doc;  // update type, area, model and identity mark, read when the update starts
    IClock& clock;
    ISleepInhibitor& sleep;  // held while blocks go out
};

enum class EUpdateStart {
    Ready,         // the device carries the identity mark
    Forced,        // it does not, and the update was forced
    NotMarked,     // it does not: nothing is requested and nothing written
    NothingToAsk,  // no package for the update type (an area outside the list)
};

// One update as both programs run it: Start, then Download; a front end may ask the user
// before Write when NeedsWrite; after a finished write the front end reads the device again
// when DeviceNeedsReading. The stages run one after the other, each on whatever thread the
// front end chooses, never two at once.
class CPackageUpdate {
public:
    explicit CPackageUpdate(const CPackageUpdateLinks& links) : m_links(links) {}

    // Checks the device's identity mark and builds the request, both from the document as it
    // is now. Nothing else runs unless this returns Ready or Forced.
    EUpdateStart Start(bool force);
    // The download stage (PackageDownloadThread) into Package().
    EPostedMessage Download(const CancelFlag& cancel, IProgressSink& progress);
    // A course or favourites package without entries means the device is current; a system
    // package is written even empty, for its update-end command.
    bool NeedsWrite() const;
    // The write stage (PackageWriteThread), the PC kept awake while it runs; writeStart is the
    // clock's time when the stage started, for the remaining-time estimate.
    EPostedMessage Write(std::uint64_t writeStart, const CancelFlag& cancel,
                         IProgressSink& progress, IPostedMessageSink& messages);

    // Block writes sent by Write: none means the device was left as it was.
    std::uint64_t BlocksSent() const { return m_nBlocksSent; }
    // After a finished write: what the device holds has changed (its course-data date or its
    // system version), so the front end reads it again before it shows it or asks for more.
    bool DeviceNeedsReading() const;

    const CPackageBuffer& Package() const { return m_package; }
    std::int32_t UpdateType() const { return m_nUpdateType; }

private:
    CPackageUpdateLinks m_links;
    std::string m_strUrl;
    std::int32_t m_nUpdateType = 0;
    CPackageBuffer m_package;
    std::uint64_t m_nBlocksSent = 0;
    bool m_bWritten = false;
};

}  // namespace kiro
