#pragma once

#include <string>

#include "common/alert_sink.h"
#include "common/languages.h"
#include "common/posted_messages.h"
#include "common/progress_sink.h"
#include "update/package_buffer.h"

namespace kiro {

class IHttpClient;

// What the update screen has stored before the download starts.
struct CPackageDownloadJob {
    IHttpClient& http;
    std::string url;                  // from PackageRequestUrl
    CPackageBuffer& package;          // the screen's buffer; filled here, kept by the screen
    int language = LANGUAGE_ENGLISH;  // of the line that says a package does not fit, 0 to 4
};

// Downloads one package reply: "QZ", NUL, 32-bit length L, then L or L + 1 bytes, written
// to the package's file in the pieces the network brings. The cancel flag is looked at
// before the body and at every 1024-byte unit, and also ends a wait for bytes; progress
// (0..1000) follows the full units; 1000 only on success. Returns WM_DOWNLOAD_DONE with the
// package in job.package, WM_DOWNLOAD_CANCELLED with what had arrived left in it, or
// WM_DOWNLOAD_FAILED after showing the reason, with the package released. A package that
// does not fit on the disk fails with "Error: malloc zip" and a line naming the folder.
EPostedMessage PackageDownloadThread(const CPackageDownloadJob& job, const CancelFlag& cancel,
                                     IProgressSink& progress, IAlertSink& alerts);

}  // namespace kiro
