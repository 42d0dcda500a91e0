#include "cli/update_runner.h"

#include <cstdint>
#include <optional>
#include <string>

#include "cli/exit_codes.h"
#include "cli/progress_printer.h"
#include "cli/signal_cancel.h"
#include "cli/terminal.h"
#include "common/clock.h"
#include "common/wide_text.h"
#include "shell/text_ids.h"
#include "update/package_archive.h"
#include "update/package_buffer.h"
#include "update/package_download.h"
#include "update/package_request.h"
#include "update/package_write.h"
#include "update/remaining_time.h"

namespace kiro::cli {

namespace {

// WM_REMAINING_TIME goes to the progress line; WM_WRITE_CANCELLED gets its text at once,
// before the failure that follows it, as on the form.
class CWriteMessages : public IPostedMessageSink {
public:
    CWriteMessages(CCliSession& session, CProgressPrinter& printer)
        : m_session(session), m_printer(printer)
    {
    }

    void Post(EPostedMessage message, int wParam) override
    {
        if (message == WM_REMAINING_TIME) {
            m_printer.SetRemaining(WideToUtf8(
                FormatRemainingTime(Utf8ToWide(m_session.Text(TEXT_REMAINING)), wParam)));
        } else if (message == WM_WRITE_CANCELLED) {
            m_printer.Finish();
            m_bCancelled = true;
            PrintErr(m_session.Text(TEXT_ABORTED));
        }
    }

    bool Cancelled() const { return m_bCancelled; }

private:
    CCliSession& m_session;
    CProgressPrinter& m_printer;
    bool m_bCancelled = false;
};

// The download stage; EXIT_OK with the package in `package`.
int DownloadPackage(CCliSession& session, const std::string& url, const CancelFlag& cancel,
                    CPackageBuffer& package)
{
    PrintErr(session.Text(TEXT_DOWNLOADING));
    EPostedMessage outcome = WM_NONE;
    {
        CProgressPrinter printer(session.Text(TEXT_DOWNLOAD), StderrIsTerminal(),
                                 [&package] { return std::uint64_t{package.Size()}; });
        const CPackageDownloadJob job{session.Http(), url, package};
        outcome = PackageDownloadThread(job, cancel, printer, session.Alerts());
    }
    // A cancel that comes after the last chunk still leaves the device untouched.
    if (outcome == WM_DOWNLOAD_CANCELLED || (outcome == WM_DOWNLOAD_DONE && IsCancelled(cancel))) {
        PrintErr(session.Text(TEXT_ABORTED));
        return EXIT_CANCELLED;
    }
    if (outcome != WM_DOWNLOAD_DONE) {
        PrintErr(session.Text(TEXT_DOWNLOAD_FAILED));
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

// The write stage, after which the device holds what was written even when it failed.
int WritePackage(CCliSession& session, const CancelFlag& cancel, const CPackageBuffer& package)
{
    PrintErr(session.Text(TEXT_OVERWRITING));
    CSteadyClock clock;
    const std::uint64_t imageBytes = PackageImageBytes(package);
    CProgressPrinter printer(session.Text(TEXT_WRITE), StderrIsTerminal(),
                             [imageBytes] { return imageBytes; });
    CWriteMessages messages(session, printer);
    const CPackageWriteJob job{session.Devices(), clock, package, session.Doc().m_nUpdateType,
                               clock.Now()};
    const EPostedMessage outcome =
        PackageWriteThread(job, cancel, printer, session.Alerts(), messages);
    printer.Finish();
    if (outcome == WM_WRITE_DONE) {
        PrintErr(session.Text(TEXT_COMPLETE));
        return EXIT_OK;
    }
    PrintErr(session.Text(TEXT_WRITE_FAILED));
    return messages.Cancelled() ? EXIT_CANCELLED : EXIT_FAILED;
}

}  // namespace

int RunPackageUpdate(CCliSession& session)
{
    const std::optional<std::string> url = PackageRequestUrl(session.Doc());
    if (!url) {
        PrintErr("Nothing to update: the area is not in the service's list.");
        return EXIT_FAILED;
    }
    CancelFlag cancel{0};
    const CSignalCancel signals(cancel);
    CPackageBuffer package;
    if (const int status = DownloadPackage(session, *url, cancel, package); status != EXIT_OK) {
        return status;
    }
    return WritePackage(session, cancel, package);
}

int ConfirmUpdate(CCliSession& session, const std::string& plan)
{
    PrintErr(plan);
    if (session.Options().yes) {
        return EXIT_OK;
    }
    if (!StdinIsTerminal()) {
        PrintErr("Not a terminal: add --yes to update without being asked.");
        return EXIT_USAGE;
    }
    if (!AskYesNo(session.Text(TEXT_UPDATE) + "?")) {
        PrintErr(session.Text(TEXT_ABORTED));
        return EXIT_CANCELLED;
    }
    return EXIT_OK;
}

}  // namespace kiro::cli
