#include "update/package_download.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/byte_order.h"
#include "common/progress_reporter.h"
#include "common/wide_text.h"
#include "service/error_texts.h"
#include "service/http_exchange.h"
#include "service/reply_framing.h"
#include "update/package_folder.h"

namespace kiro {

namespace {

// The magic, then the package length L.
constexpr std::size_t HEAD_SIZE = REPLY_MAGIC_SIZE + 4;

// The download bar is 0..1000 wide; a body running past L, or an L of 0, must not push the
// position outside it.
int DownloadPosition(std::uint64_t received, std::uint32_t declared)
{
    if (declared == 0) {
        return 1000;
    }
    return std::min(ProgressPosition(static_cast<double>(received), declared), 1000);
}

// Writes the body to the package file as it comes, looking at the cancel flag at the start
// of every 1024-byte unit and reporting progress after every full one.
class CBodyWriter final : public IHttpBodySink {
public:
    enum class EStop { None, Cancelled, TooLong, WriteFailed };

    CBodyWriter(CPackageBuffer& package, const CancelFlag& cancel, CProgressReporter& progress)
        : m_package(package),
          m_cancel(cancel),
          m_progress(progress),
          m_nLimit(package.SpaceNeeded())
    {
    }

    // The unit of the cancel check and of progress is the reply's chunk, whatever sizes the
    // transport hands over.
    bool Take(const std::uint8_t* data, std::size_t size) override
    {
        const std::uint64_t start = m_package.Received();
        // Only L or L + 1 bytes can pass; a longer body fails however long it is.
        const std::uint64_t last = std::min(start + size, m_nLimit);
        std::uint64_t end = start;
        while (end < last) {
            if (end % REPLY_CHUNK_SIZE == 0 && IsCancelled(m_cancel)) {
                m_stop = EStop::Cancelled;
                break;
            }
            end = std::min(last, (end / REPLY_CHUNK_SIZE + 1) * REPLY_CHUNK_SIZE);
            if (end % REPLY_CHUNK_SIZE == 0) {
                m_progress.Report(DownloadPosition(end, m_package.Size()));
            }
        }
        if (m_stop == EStop::None && start + size > m_nLimit) {
            m_stop = EStop::TooLong;
        }
        if (end > start) {
            m_nWriteError = m_package.Append(data, static_cast<std::size_t>(end - start));
            if (m_nWriteError != 0) {
                m_stop = EStop::WriteFailed;
            }
        }
        return m_stop == EStop::None;
    }

    EStop Stop() const { return m_stop; }
    int WriteError() const { return m_nWriteError; }

private:
    CPackageBuffer& m_package;
    const CancelFlag& m_cancel;
    CProgressReporter& m_progress;
    const std::uint64_t m_nLimit;
    EStop m_stop = EStop::None;
    int m_nWriteError = 0;
};

class CDownload {
public:
    CDownload(const CPackageDownloadJob& job, const CancelFlag& cancel, IProgressSink& progress,
              IAlertSink& alerts)
        : m_job(job), m_cancel(cancel), m_progress(progress), m_alerts(alerts)
    {
    }

    EPostedMessage Run()
    {
        m_job.package.Release();
        m_pReply = m_job.http.OpenCancellable(m_job.url, m_cancel);
        if (!m_pReply) {
            return IsCancelled(m_cancel) ? Cancelled() : Fail(ERROR_CONNECT_SERVER);
        }
        std::array<std::uint8_t, HEAD_SIZE> head{};
        if (m_pReply->Read(head.data(), head.size()) < head.size()) {
            if (IsCancelled(m_cancel)) {
                return Cancelled();
            }
            return Fail(m_pReply->Failed() ? ERROR_CONNECT_SERVER : ERROR_DOWNLOAD_DATA);
        }
        if (!HasReplyMagic(head)) {
            return Fail(ERROR_DOWNLOAD_DATA);
        }
        const std::uint32_t declared = ReadLe32(head, REPLY_MAGIC_SIZE);
        switch (m_job.package.Start(declared)) {
            case CPackageBuffer::EStart::Ready:
                return ReadBody();
            case CPackageBuffer::EStart::NoRoom:
                return FailNoRoom();
            case CPackageBuffer::EStart::NoFile:
                break;
        }
        return Fail(ERROR_MALLOC_ZIP);
    }

private:
    EPostedMessage ReadBody()
    {
        if (IsCancelled(m_cancel)) {
            return Cancelled();
        }
        CBodyWriter writer(m_job.package, m_cancel, m_progress);
        const EHttpBodyEnd end = m_pReply->Stream(writer);
        switch (writer.Stop()) {
            case CBodyWriter::EStop::Cancelled:
                return Cancelled();
            case CBodyWriter::EStop::TooLong:
                return Fail(ERROR_READ_SIZE_ZIP);
            case CBodyWriter::EStop::WriteFailed:
                return writer.WriteError() == ENOSPC ? FailNoRoom() : Fail(ERROR_MALLOC_ZIP);
            case CBodyWriter::EStop::None:
                break;
        }
        if (end != EHttpBodyEnd::Complete) {
            // A cancel that cut a wait for bytes short is the user's, not the network's.
            return IsCancelled(m_cancel) ? Cancelled() : Fail(ERROR_CONNECT_SERVER);
        }
        const std::uint64_t total = m_job.package.Received();
        if (total != m_job.package.Size() && total != m_job.package.SpaceNeeded()) {
            return Fail(ERROR_READ_SIZE_ZIP);
        }
        m_pReply.reset();
        m_progress.Report(1000);
        return WM_DOWNLOAD_DONE;
    }

    // The bytes that arrived stay with the package until the next download.
    EPostedMessage Cancelled()
    {
        m_pReply.reset();
        return WM_DOWNLOAD_CANCELLED;
    }

    EPostedMessage FailNoRoom()
    {
        const std::string line =
            NoRoomLine(m_job.package.Folder(), m_job.package.SpaceNeeded(), m_job.language);
        return Fail(WideText(ERROR_MALLOC_ZIP) + u'\n' + Utf8ToWide(std::string_view(line)));
    }

    EPostedMessage Fail(const WideText& text)
    {
        m_job.package.Release();
        m_pReply.reset();
        m_alerts.ShowAlert(text);
        return WM_DOWNLOAD_FAILED;
    }

    const CPackageDownloadJob& m_job;
    const CancelFlag& m_cancel;
    CProgressReporter m_progress;
    IAlertSink& m_alerts;
    std::unique_ptr<IHttpReply> m_pReply;
};

}  // namespace

EPostedMessage PackageDownloadThread(const CPackageDownloadJob& job, const CancelFlag& cancel,
                                     IProgressSink& progress, IAlertSink& alerts)
{
    return CDownload(job, cancel, progress, alerts).Run();
}

}  // namespace kiro
