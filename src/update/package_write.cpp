#include "update/package_write.h"

#include <optional>

#include "common/progress_reporter.h"
#include "common/update_type.h"
#include "update/entry_image.h"
#include "update/package_archive.h"
#include "update/package_entry_write.h"
#include "update/remaining_time.h"
#include "update/write_error_texts.h"

namespace kiro {

namespace {

class CPackageWrite {
public:
    CPackageWrite(const CPackageWriteJob& job, const CancelFlag& cancel, IProgressSink& progress,
                  IAlertSink& alerts, IPostedMessageSink& messages)
        : m_job(job),
          m_alerts(alerts),
          m_progress(progress),
          m_estimate(job.clock, job.writeStart, messages),
          m_context{job.devices, job.clock, cancel,   m_progress,
                    m_estimate,  alerts,    messages, job.blocksSent}
    {
    }

    EPostedMessage Run()
    {
        if (!m_archive.Open(m_job.package)) {
            return Fail(ERROR_ZIP_INIT);
        }
        std::uint64_t total = 0;
        if (!SumEntrySizes(total) || !CheckEveryEntry() || !WriteEveryEntry(total)) {
            return WM_WRITE_FAILED;  // the reason has been shown
        }
        m_archive.Close();
        if (m_job.updateType == UPDATE_TYPE_SYSTEM) {
            m_job.clock.Sleep(DEVICE_SETTLE_TIME);
            // A device that misses the update-end command still holds the written data.
            NotifyUpdateEnd(m_job.devices, m_job.clock, m_alerts);
        }
        m_progress.Report(1000);
        return WM_WRITE_DONE;
    }

private:
    bool SumEntrySizes(std::uint64_t& total)
    {
        const std::optional<std::uint64_t> sum = TotalEntrySize(m_archive);
        if (!sum) {
            return FailStage(ERROR_ZIP_STAT_READ);
        }
        total = *sum;
        return true;
    }

    // What makes an entry unfit to be written, found before anything is shown: an entry
    // still open must be closed before the archive is.
    enum class EFault { None, NoStats, Unreadable, NoHead };

    // Writing is entry after entry with no way back, so every entry is read through and
    // checked once before the first block goes out.
    bool CheckEveryEntry()
    {
        for (std::uint64_t i = 0; i < m_archive.EntryCount(); ++i) {
            // Reading many entries through takes a while; the golfer may cancel meanwhile.
            if (CancelBeforeEntry(m_context)) {
                return FailStage(ERROR_HID_WRITE);
            }
            if (const EFault fault = CheckEntry(i); fault != EFault::None) {
                return Report(fault);
            }
        }
        return true;
    }

    EFault CheckEntry(std::uint64_t index) const
    {
        CEntryImage entry;
        if (const EFault fault = OpenEntry(entry, index); fault != EFault::None) {
            return fault;
        }
        // Blocks past 0xFFFFFFFF would land on address 0 and up. Known from the head alone,
        // so a huge entry aimed there is refused before it is inflated.
        if (entry.Head().hasMagic && !entry.Plan().FitsAddressSpace()) {
            return EFault::Unreadable;
        }
        if (!entry.Verify()) {
            return EFault::Unreadable;
        }
        return entry.Head().hasMagic ? EFault::None : EFault::NoHead;
    }

    bool WriteEveryEntry(std::uint64_t total)
    {
        std::uint64_t done = 0;
        for (std::uint64_t i = 0; i < m_archive.EntryCount(); ++i) {
            EFault fault = EFault::None;
            bool written = false;
            {
                CEntryImage entry;
                fault = OpenEntry(entry, i);
                if (fault == EFault::None) {
                    written = WritePackageEntry(entry, total, done, m_context);
                    done += entry.Length();
                }
            }
            if (fault != EFault::None) {
                return Report(fault);
            }
            if (!written) {
                return FailStage(ERROR_HID_WRITE);
            }
        }
        return true;
    }

    EFault OpenEntry(CEntryImage& entry, std::uint64_t index) const
    {
        switch (entry.Open(m_archive, index)) {
            case CEntryImage::EOpen::Ready:
                return EFault::None;
            case CEntryImage::EOpen::NoStats:
                return EFault::NoStats;
            case CEntryImage::EOpen::Unreadable:
                break;
        }
        return EFault::Unreadable;
    }

    // Shows the fault's texts; always false.
    bool Report(EFault fault)
    {
        switch (fault) {
            case EFault::NoStats:
                return FailStage(ERROR_ZIP_STAT_READ);
            case EFault::NoHead:
                m_alerts.ShowAlert(ERROR_DATA_FORMAT);
                return FailStage(ERROR_HID_WRITE);
            case EFault::None:
            case EFault::Unreadable:
                break;
        }
        return FailStage(ERROR_ZIP_EXTRACT);
    }

    // Closes the archive before the text is shown, as every failure does; always false.
    bool FailStage(const char16_t* text)
    {
        m_archive.Close();
        m_alerts.ShowAlert(text);
        return false;
    }

    EPostedMessage Fail(const char16_t* text)
    {
        FailStage(text);
        return WM_WRITE_FAILED;
    }

    const CPackageWriteJob& m_job;
    IAlertSink& m_alerts;
    CProgressReporter m_progress;
    CRemainingTimeEstimate m_estimate;
    const CEntryWriteContext m_context;
    CPackageArchive m_archive;
};

}  // namespace

EPostedMessage PackageWriteThread(const CPackageWriteJob& job, const CancelFlag& cancel,
                                  IProgressSink& progress, IAlertSink& alerts,
                                  IPostedMessageSink& messages)
{
    // A suspend halfway through would leave the device with part of the package.
    const CSleepInhibit awake =
        job.sleep != nullptr ? job.sleep->Hold(DEVICE_WRITE_REASON) : CSleepInhibit{};
    return CPackageWrite(job, cancel, progress, alerts, messages).Run();
}

}  // namespace kiro
