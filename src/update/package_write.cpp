#include "update/package_write.h"

#include <optional>

#include "update/entry_buffer.h"
#include "update/package_archive.h"
#include "update/package_entry_header.h"
#include "update/package_entry_write.h"
#include "update/progress_reporter.h"
#include "update/remaining_time.h"

namespace kiro {

namespace {

constexpr std::int32_t UPDATE_TYPE_SYSTEM = 1;

class CPackageWrite {
public:
    CPackageWrite(const CPackageWriteJob& job, const CancelFlag& cancel, IProgressSink& progress,
                  IAlertSink& alerts, IPostedMessageSink& messages)
        : m_job(job),
          m_alerts(alerts),
          m_progress(progress),
          m_estimate(job.clock, job.writeStart, messages),
          m_context{job.devices, job.clock, cancel, m_progress, m_estimate, alerts, messages}
    {
    }

    EPostedMessage Run()
    {
        if (!m_archive.Open(m_job.package, m_job.packageSize)) {
            return Fail(u"Error: zip init");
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
        for (std::uint64_t i = 0; i < m_archive.EntryCount(); ++i) {
            const std::optional<std::uint64_t> size = m_archive.EntrySize(i);
            if (!size) {
                return FailStage(u"Error: zip stat read");
            }
            total += *size;
        }
        return true;
    }

    // Writing is entry after entry with no way back, so every entry is extracted and
    // checked once before the first block goes out; one entry buffer at a time.
    bool CheckEveryEntry()
    {
        for (std::uint64_t i = 0; i < m_archive.EntryCount(); ++i) {
            bool headed = false;
            {
                const std::optional<CEntryBuffer> entry = Extract(i);
                if (!entry) {
                    return false;
                }
                headed = PackageEntryHeader::Parse(entry->Data()).hasMagic;
            }
            if (!headed) {
                m_alerts.ShowAlert(u"Data format error");
                return FailStage(u"Error: HID write");
            }
        }
        return true;
    }

    bool WriteEveryEntry(std::uint64_t total)
    {
        std::uint64_t done = 0;
        for (std::uint64_t i = 0; i < m_archive.EntryCount(); ++i) {
            std::uint32_t length = 0;
            bool written = false;
            {
                const std::optional<CEntryBuffer> entry = Extract(i);
                if (!entry) {
                    return false;
                }
                length = entry->Length();
                written = WritePackageEntry(entry->Data(), length, total, done, m_context);
            }  // the entry buffer goes before the next one is extracted, or the text is shown
            if (!written) {
                return FailStage(u"Error: HID write");
            }
            done += length;
        }
        return true;
    }

    // None after showing why (the stage has failed).
    std::optional<CEntryBuffer> Extract(std::uint64_t index)
    {
        const std::optional<std::uint64_t> size = m_archive.EntrySize(index);
        if (!size) {
            FailStage(u"Error: zip stat read");
            return std::nullopt;
        }
        std::optional<CEntryBuffer> entry = CEntryBuffer::Allocate(*size);
        if (!entry) {
            FailStage(u"Error: zip alloc");
            return std::nullopt;
        }
        if (!m_archive.Extract(index, entry->Data(), entry->Length())) {
            entry.reset();  // released first: the text may stay up for a while
            FailStage(u"Error: zip extract");
            return std::nullopt;
        }
        return entry;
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
    return CPackageWrite(job, cancel, progress, alerts, messages).Run();
}

}  // namespace kiro
