#include "update/package_download.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "device/request_payload.h"
#include "service/http_exchange.h"
#include "update/progress_reporter.h"

namespace kiro {

namespace {

constexpr std::size_t HEAD_SIZE = 7;
constexpr std::size_t CHUNK_SIZE = 1024;

bool HasReplyMagic(const std::array<std::uint8_t, HEAD_SIZE>& head)
{
    return head[0] == 'Q' && head[1] == 'Z' && head[2] == 0;
}

// The download bar is 0..1000 wide; a body running past L (by at most one chunk), or an
// L of 0, must not push the position outside it.
int DownloadPosition(std::uint64_t received, std::uint32_t declared)
{
    if (declared == 0) {
        return 1000;
    }
    return std::min(ProgressPosition(static_cast<double>(received), declared), 1000);
}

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
        m_reply = m_job.http.Open(m_job.url);
        if (!m_reply) {
            return Fail(u"Error: Connect server");
        }
        std::array<std::uint8_t, HEAD_SIZE> head{};
        if (m_reply->Read(head.data(), head.size()) < head.size()) {
            return Fail(m_reply->Failed() ? u"Error: Connect server" : u"Error: Download data");
        }
        if (!HasReplyMagic(head)) {
            return Fail(u"Error: Download data");
        }
        const std::uint32_t declared = ReadLe32(head.data() + 3);
        if (!m_job.package.Allocate(declared)) {
            return Fail(u"Error: malloc zip");
        }
        return ReadBody(declared);
    }

private:
    EPostedMessage ReadBody(std::uint32_t declared)
    {
        std::uint8_t* const buffer = m_job.package.Data();
        const std::uint64_t capacity = m_job.package.Capacity();
        std::uint64_t total = 0;
        for (;;) {
            if (IsCancelled(m_cancel)) {
                m_reply.reset();
                return WM_DOWNLOAD_CANCELLED;
            }
            const auto ask =
                static_cast<std::size_t>(std::min<std::uint64_t>(CHUNK_SIZE, capacity - total));
            const std::size_t n = m_reply->Read(buffer + total, ask);
            total += n;
            if (n == CHUNK_SIZE) {
                m_progress.Report(DownloadPosition(total, declared));
                continue;
            }
            if (m_reply->Failed()) {
                return Fail(u"Error: Connect server");
            }
            if (total != declared && total != std::uint64_t{declared} + 1) {
                return Fail(u"Error: Read size zip");
            }
            m_reply.reset();
            m_progress.Report(1000);
            return WM_DOWNLOAD_DONE;
        }
    }

    EPostedMessage Fail(const char16_t* text)
    {
        m_job.package.Release();
        m_reply.reset();
        m_alerts.ShowAlert(text);
        return WM_DOWNLOAD_FAILED;
    }

    const CPackageDownloadJob& m_job;
    const CancelFlag& m_cancel;
    CProgressReporter m_progress;
    IAlertSink& m_alerts;
    std::unique_ptr<IHttpReply> m_reply;
};

}  // namespace

EPostedMessage PackageDownloadThread(const CPackageDownloadJob& job, const CancelFlag& cancel,
                                     IProgressSink& progress, IAlertSink& alerts)
{
    return CDownload(job, cancel, progress, alerts).Run();
}

}  // namespace kiro
