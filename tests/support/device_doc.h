#pragma once

#include <memory>
#include <string>

#include "common/settings.h"
#include "device/hid_device_list.h"
#include "service/http_exchange.h"
#include "service/tarvo_doc.h"
#include "support/recording_sinks.h"

namespace kiro::test {

// The device operations never reach the service.
class NoHttpClient final : public IHttpClient {
public:
    std::unique_ptr<IHttpReply> Open(const std::string&) override { return nullptr; }
};

// A document over a device list, with what it shows recorded.
struct DeviceDoc {
    explicit DeviceDoc(CHidDeviceList& devices)
        : doc(CDocLinks{devices, alerts, http, settings, language})
    {
    }

    RecordingAlertSink alerts;
    NoHttpClient http;
    CSettings settings = CSettings::Defaults();
    int language = 1;
    CTarvoDoc doc;
};

}  // namespace kiro::test
