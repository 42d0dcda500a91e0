/*
 * Looks up each text by its id in the chosen language and fills in its values; the access hint
 * puts a summary above such sentences.
 */
#include "cli/doctor_wording.h"

#include "cli/cli_texts.h"
#include "doctor/access_hint.h"

namespace kiro::cli {

std::string DoctorSentence(const CDoctorText& text, int language)
{
    return FillText(CliText(text.id, language), text.values);
}

std::string DoctorSentences(const DoctorLines& texts, int language, std::string_view separator)
{
    std::string joined;
    for (const CDoctorText& text : texts) {
        // Added only once something is there, so neither end of the result carries a separator of
        // its own.
        if (!joined.empty()) {
            joined += separator;
        }
        joined += DoctorSentence(text, language);
    }
    return joined;
}

std::string AccessHint(const std::vector<CRefusedInterface>& refused,
                       const std::optional<std::filesystem::path>& installedRule, int language)
{
    // The refusals alone decide: installedRule shapes the fix but never causes a hint.
    if (refused.empty()) {
        return {};
    }
    return AccessHintSummary(refused, language) + "\n" +
           DoctorSentences(RefusedFix(refused, installedRule), language, "\n");
}

}  // namespace kiro::cli
