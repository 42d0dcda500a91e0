#include "cli/update_runner.h"

#include <cstdint>
#include <optional>
#include <string>

#include "cli/display_width.h"
#include "cli/exit_codes.h"
#include "cli/progress_printer.h"
#include "cli/terminal.h"
#include "common/clock.h"
#include "common/wide_text.h"
#include "shell/text_ids.h"
#include "update/entry_image.h"
#include "update/package_archive.h"
#include "update/package_update.h"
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
            m_session.Tell(m_session.Text(TEXT_ABORTED));
        }
    }

    bool Cancelled() const { return m_bCancelled; }

private:
    CCliSession& m_session;
    CProgressPrinter& m_printer;
    bool m_bCancelled = false;
};

// Passes the write's progress on and, once the next block is the last, lets a Ctrl-C go:
// the loop would not look at the flag again before the update is whole, so announcing a
// cancel then would tell of one that never lands.
class CLastBlockWatch : public IProgressSink {
public:
    CLastBlockWatch(IProgressSink& progress, CSignalCancel& signals, const CPackageUpdate& update)
        : m_progress(progress),
          m_signals(signals),
          m_update(update),
          m_totalBlocks(PackageBlockCount(update.Package()))
    {
    }

    void SetProgress(int position) override
    {
        if (!m_bLate && m_totalBlocks && m_update.BlocksSent() + 1 >= *m_totalBlocks) {
            m_signals.Enter(ECancelMode::TooLate);
            m_bLate = true;
        }
        m_progress.SetProgress(position);
    }

private:
    IProgressSink& m_progress;
    CSignalCancel& m_signals;
    const CPackageUpdate& m_update;
    const std::optional<std::uint64_t> m_totalBlocks;
    bool m_bLate = false;
};

// The download stage; EXIT_OK with the package in the update.
int DownloadPackage(CCliSession& session, CPackageUpdate& update, const CancelFlag& cancel)
{
    session.Tell(session.Text(TEXT_DOWNLOADING));
    EPostedMessage outcome = WM_NONE;
    {
        const CPackageBuffer& package = update.Package();
        const CSignalCancel::CScope polled(session.Signals(), ECancelMode::Flag);
        CProgressPrinter printer(session.Text(TEXT_DOWNLOAD), StderrColumns,
                                 [&package] { return std::uint64_t{package.Size()}; });
        outcome = update.Download(cancel, printer);
    }
    // A cancel that comes after the last chunk still leaves the device untouched.
    if (outcome == WM_DOWNLOAD_CANCELLED || (outcome == WM_DOWNLOAD_DONE && IsCancelled(cancel))) {
        session.TellCancelled();
        return EXIT_CANCELLED;
    }
    if (outcome != WM_DOWNLOAD_DONE) {
        session.Tell(session.Text(TEXT_DOWNLOAD_FAILED));
        session.TellServiceCause(false);
        session.Tell(CLI_NOTHING_CHANGED);
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

// The write stage, after which the device holds what was written even when it failed.
int WritePackage(CCliSession& session, CPackageUpdate& update, IClock& clock,
                 const CancelFlag& cancel)
{
    EPostedMessage outcome = WM_NONE;
    bool cancelled = false;
    {
        // From here on the write's own cancelled path says what the device holds.
        const CSignalCancel::CScope polled(session.Signals(), ECancelMode::Flag);
        session.Tell(session.Text(TEXT_OVERWRITING));
        const std::uint64_t imageBytes = PackageImageBytes(update.Package());
        CProgressPrinter printer(session.Text(TEXT_WRITE), StderrColumns,
                                 [imageBytes] { return imageBytes; });
        CWriteMessages messages(session, printer);
        CLastBlockWatch watch(printer, session.Signals(), update);
        outcome = update.Write(clock.Now(), cancel, watch, messages);
        if (update.BlocksSent() > 0) {
            // The device holds what was written: what is left of the run only says so, and no
            // cancelled text may claim that nothing was changed.
            session.Signals().Enter(ECancelMode::TooLate);
        }
        printer.Finish();
        cancelled = messages.Cancelled();
    }
    if (outcome == WM_WRITE_DONE) {
        session.Tell(session.Text(TEXT_COMPLETE));
        return EXIT_OK;
    }
    session.Tell(session.Text(TEXT_WRITE_FAILED));
    if (update.BlocksSent() == 0) {
        // The package is checked, and the device opened, before the first block goes out.
        session.Tell(CLI_NOTHING_CHANGED);
    } else {
        // Blocks already written stay: the user must know the device is not usable as it is.
        session.Tell(update.UpdateType() == UPDATE_TYPE_SYSTEM ? CLI_INCOMPLETE_SYSTEM
                                                               : CLI_INCOMPLETE_COURSE);
    }
    return cancelled ? EXIT_CANCELLED : EXIT_FAILED;
}

int Confirm(CCliSession& session, const CUpdatePlan& plan)
{
    session.Tell(plan.title);
    for (const std::string& line : AlignColumns(plan.rows)) {
        session.Tell("  " + line);
    }
    if (session.Options().yes) {
        return EXIT_OK;
    }
    if (!AskYesNo(session.Message(CLI_ASK_UPDATE),
                  CliText(CLI_YES_WORDS, session.Options().language))) {
        session.Tell(CLI_NOTHING_CHANGED);
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

}  // namespace

int CanConfirm(CCliSession& session)
{
    if (session.Options().yes || StdinIsTerminal()) {
        return EXIT_OK;
    }
    session.Tell(CLI_NEED_TERMINAL);
    return EXIT_USAGE;
}

CUpdateResult RunPackageUpdate(CCliSession& session, CUpdatePlan plan, bool force)
{
    CSteadyClock clock;
    CPackageUpdate update(CPackageUpdateLinks{session.Doc(), clock, session.Sleep()});
    switch (update.Start(force)) {
        case EUpdateStart::Ready:
        case EUpdateStart::Forced:
            break;
        case EUpdateStart::NotMarked:
            // RequireIdentityMark has said so before anything was asked of the service.
            return {EXIT_DEVICE};
        case EUpdateStart::NothingToAsk:
            session.Tell(CLI_AREA_NOT_LISTED);
            return {EXIT_FAILED};
    }
    if (const int status = DownloadPackage(session, update, session.Cancel()); status != EXIT_OK) {
        return {status};
    }
    if (!update.NeedsWrite()) {
        return {EXIT_OK, false, true};
    }
    plan.rows.push_back({session.Message(CLI_LABEL_PACKAGE_SIZE) + ":",
                         session.Message(CLI_BYTES, {std::to_string(update.Package().Size())})});
    if (const int status = Confirm(session, plan); status != EXIT_OK) {
        return {status};
    }
    const int status = WritePackage(session, update, clock, session.Cancel());
    return {status, true};
}

}  // namespace kiro::cli
