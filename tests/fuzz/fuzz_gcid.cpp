// GCID text: whatever parses prints back as a text that parses to the same identifier.
#include "fuzz_input.h"
#include "service/gcid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiro;
    const std::optional<CGcid> gcid =
        ParseGcid(std::string_view(reinterpret_cast<const char*>(data), size));
    if (gcid) {
        const std::optional<CGcid> again = ParseGcid(WideToUtf8(FormatGcid(*gcid)));
        fuzz::Require(again && again->n == gcid->n && again->s == gcid->s && again->g == gcid->g);
    }
    return 0;
}
