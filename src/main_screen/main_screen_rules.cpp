/*
 * Each decision is worked out from its arguments alone, with no state kept, so the calls need no
 * order. Versions, models and service codes are compared as text, never as numbers.
 */
#include "main_screen/main_screen_rules.h"

#include "device/device_model.h"

namespace kiro {

namespace {

// Field 0 is the text before the first '.', field 1 the text between the first and second
// '.'; a missing field is empty.
WideText VersionField(const WideText& version, int field)
{
    // For "1.25.3" and field 1 the first dot is at 1, so start is 2, the next dot is at 4, and the
    // result is "25".
    std::size_t start = 0;
    for (int i = 0; i < field; ++i) {
        const std::size_t dot = version.find(u'.', start);
        if (dot == WideText::npos) {
            return {};
        }
        start = dot + 1;
    }
    const std::size_t end = version.find(u'.', start);
    return version.substr(start, end == WideText::npos ? WideText::npos : end - start);
}

}  // namespace

// "1.2.9" and "1.2.0" count as the same, "1.02" and "1.2" as different. A missing field equals an
// empty one, so "1" matches "1.".
bool IsToolOutdated(const WideText& latestToolVersion, const WideText& ownToolVersion)
{
    for (int field = 0; field < 2; ++field) {
        if (VersionField(latestToolVersion, field) != VersionField(ownToolVersion, field)) {
            return true;
        }
    }
    return false;
}

WideText DeviceModelLabel(const WideText& model, const WideText& serviceCode)
{
    WideText label;
    if (model != u"STD") {
        label = model;
    }
    if (serviceCode != u"NML") {
        // The colon only parts two texts: "STD" with "XY" gives "XY", not ":XY".
        if (!label.empty()) {
            label += u':';
        }
        label += serviceCode;
    }
    return label;
}

bool IsSystemDataOutdated(const WideText& deviceVersion, const WideText& latestSystemVersion)
{
    return deviceVersion != latestSystemVersion;
}

EDevicePollState DevicePollState(int deviceCount)
{
    if (deviceCount == 1) {
        return EDevicePollState::OneDevice;
    }
    return deviceCount > 1 ? EDevicePollState::SeveralDevices : EDevicePollState::NoDevice;
}

bool HasAreaChoice(const WideText& model)
{
    return !IsCompactModel(model);
}

// On a compact model the choice is ignored, since its area box is hidden.
int CourseAreaIndex(const WideText& model, int chosenIndex)
{
    return HasAreaChoice(model) ? chosenIndex : 0;
}

}  // namespace kiro
