// One stage of the update alone, as a process of its own, to be timed against a program
// that does the same:
//   kiro_bench_stage download URL FOLDER   the package into an unnamed file in FOLDER, then
//                                          the seconds from the request to the last byte
//                                          kept, as `curl -w '%{time_total}'` prints its own
//   kiro_bench_stage check FILE FOLDER     FILE into a package buffer, then the whole check
// Exit 0 when the stage succeeded.
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/alert_sink.h"
#include "common/progress_sink.h"
#include "service/curl_http_client.h"
#include "update/entry_image.h"
#include "update/package_archive.h"
#include "update/package_buffer.h"
#include "update/package_download.h"

namespace {

using namespace kiro;

class NoProgress final : public IProgressSink {
public:
    void SetProgress(int) override {}
};

class NoAlerts final : public IAlertSink {
public:
    void ShowAlert(const WideText&) override {}
};

int Download(const std::string& url, const std::string& folder)
{
    CCurlHttpClient http;
    CPackageBuffer package{std::filesystem::path(folder)};
    const CancelFlag cancel{0};
    NoProgress progress;
    NoAlerts alerts;
    const CPackageDownloadJob job{http, url, package};
    // Like curl's own clock, which starts once libcurl is set up; the client's own set-up
    // then only counts one more user.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    if (PackageDownloadThread(job, cancel, progress, alerts) != WM_DOWNLOAD_DONE) {
        return 1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.6f\n", took.count());
    curl_global_cleanup();
    return 0;
}

bool Load(const std::string& file, CPackageBuffer& package)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const off_t size = ::lseek(fd, 0, SEEK_END);
    ::lseek(fd, 0, SEEK_SET);
    bool sound = size > 0 &&
                 package.Start(static_cast<std::uint32_t>(size)) == CPackageBuffer::EStart::Ready;
    std::array<std::uint8_t, 1 << 16> buffer{};
    ssize_t got = 0;
    while (sound && (got = ::read(fd, buffer.data(), buffer.size())) > 0) {
        sound = package.Append(buffer.data(), static_cast<std::size_t>(got)) == 0;
    }
    ::close(fd);
    return sound && got == 0;
}

int Check(const std::string& file, const std::string& folder)
{
    CPackageBuffer package{std::filesystem::path(folder)};
    if (!Load(file, package)) {
        return 1;
    }
    CPackageArchive archive;
    bool sound = archive.Open(package);
    for (std::uint64_t i = 0; sound && i < archive.EntryCount(); ++i) {
        CEntryImage entry;
        sound = entry.Open(archive, i) == CEntryImage::EOpen::Ready && entry.Verify();
    }
    return sound ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "download") {
        return Download(argv[2], argv[3]);
    }
    if (argc == 4 && std::string(argv[1]) == "check") {
        return Check(argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: %s download URL FOLDER | check FILE FOLDER\n", argv[0]);
    return 2;
}
