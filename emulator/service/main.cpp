// kiro-service-emulator: serves the emulated update service on 127.0.0.1 until SIGINT or
// SIGTERM. The first line on standard output is the URL, once connections are accepted.
#include <CLI/CLI.hpp>
#include <iostream>

#include "service_emulator.h"
#include "stop_signals.h"

namespace {

// The device holds up to five characters from '.' to '9'; a longer version could never be
// reached by an update.
std::string CheckSystemVersion(const std::string& version)
{
    if (version.empty() || version.size() > 5 ||
        version.find_first_not_of("./0123456789") != std::string::npos) {
        return "a system version is 1 to 5 characters from '.', '/' and digits";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Emulated update service on 127.0.0.1"};
    int port = 0;
    int packageMb = 3;
    std::string newestSystem = kiro::emu::ServiceOptions{}.newestSystem;
    std::string namePrefix;
    app.add_option("--port", port, "TCP port (0: a free port)")->check(CLI::Range(0, 65535));
    app.add_option("--package-mb", packageMb, "size of a course-data package in MB")
        ->check(CLI::Range(0, 256));
    app.add_option("--newest-system", newestSystem, "newest system-data version")
        ->check(CheckSystemVersion);
    app.add_option("--name-prefix", namePrefix,
                   "text put before every area code and name, catalogue entry and course name "
                   "(a hostile service, e.g. with terminal escape sequences)");
    CLI11_PARSE(app, argc, argv);

    const kiro::emu::CStopSignals stopSignals;

    kiro::emu::ServiceOptions options;
    options.newestSystem = newestSystem;
    options.namePrefix = namePrefix;
    options.packageBytes = static_cast<std::size_t>(packageMb) << 20;
    kiro::emu::ServiceEmulator service(options);
    if (!service.Start(port)) {
        std::cerr << "kiro-service-emulator: cannot serve on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::cout << service.BaseUrl() << std::endl;

    stopSignals.WaitForStopSignal();
    service.Stop();
    return 0;
}
