/*
 * Builds the GET addresses for the update script as strings; nothing is sent here. The constructor
 * joins the script address once, and the request methods append their query to it in a fixed field
 * order. Numbers and texts go through the two Field forms, of which the text form escapes its
 * value.
 */
#include "service/request_forms.h"

#include <string_view>

namespace kiro {

namespace {

constexpr char SCRIPT_PATH[] = "/kiro/index2.php";

bool IsUnreserved(unsigned char c)
{
    // Spelled-out ranges keep the result independent of the locale.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The UTF-8 form of a text, percent-encoded.
std::string Escape(const WideText& value)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const char byte : WideToUtf8(value)) {
        // Plain char may be signed; without the cast a byte above 0x7F could give a negative index
        // into HEX.
        const auto c = static_cast<unsigned char>(byte);
        if (IsUnreserved(c)) {
            out += byte;
        } else {
            // For '&', 0x26, the high half gives '2' and the low half '6', hence "%26".
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
        }
    }
    return out;
}

// "&key=value" with a decimal number.
std::string Field(std::string_view key, long long value)
{
    // The key is written unescaped, so it has to be a plain name.
    std::string out = "&";
    out += key;
    out += '=';
    out += std::to_string(value);
    return out;
}

std::string Field(std::string_view key, const WideText& value)
{
    std::string out = "&";
    out += key;
    out += '=';
    out += Escape(value);
    return out;
}

}  // namespace

// Both parts are joined as they stand: an updateUrl ending in '/' would give a double slash.
CRequestForms::CRequestForms(const CSettings& settings)
    : m_strScript(settings.updateUrl + SCRIPT_PATH)
{
}

std::string CRequestForms::VersionRequest() const
{
    return m_strScript + "?md=1";
}

std::string CRequestForms::SystemPackageRequest(const WideText& model,
                                                const WideText& serviceCode) const
{
    return m_strScript + "?md=3" + Field("mdl", model) + Field("scode", serviceCode);
}

std::string CRequestForms::CoursePackageRequest(const WideText& model, const WideText& areaCode,
                                                const WideText& courseDataDate) const
{
    return m_strScript + "?md=4" + Field("mdl", model) + Field("ga", areaCode) +
           Field("udate", courseDataDate);
}

std::string CRequestForms::CourseNameRequest(int language, std::uint16_t n, std::uint8_t s,
                                             std::uint16_t g) const
{
    // The small integer types widen to long long, so an s of 3 is written as the digit in "&s=3",
    // not as a character.
    return m_strScript + "?md=5" + Field("l", language) + Field("n", n) + Field("s", s) +
           Field("g", g);
}

std::string CRequestForms::CatalogRequest(int language, const std::string& suffix) const
{
    // The suffix is appended unescaped and must bring its own '&' and any encoding it needs.
    return m_strScript + "?l=" + std::to_string(language) + suffix;
}

std::string CRequestForms::FavoritesPackageRequest(const WideText& model,
                                                   const WideText& updateCodes) const
{
    return m_strScript + "?md=13" + Field("mdl", model) + Field("f", updateCodes);
}

std::string CRequestForms::AreaListRequest(int language) const
{
    return m_strScript + "?md=14" + Field("l", language);
}

}  // namespace kiro
