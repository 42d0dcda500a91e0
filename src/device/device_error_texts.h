#pragma once

namespace kiro {

// The fixed English text of the device layer, shown with the application title; never
// translated.
inline constexpr char16_t ERROR_USB_OPEN[] = u"USB Open Error";

}  // namespace kiro
