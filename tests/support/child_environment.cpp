/*
 * Builds the environment and the pointer arrays for starting child programs. MergedEnvironment
 * goes through a map, so each name appears once and in sorted order.
 */
#include "support/child_environment.h"

extern char** environ;

namespace kiro::test {

std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& extra)
{
    std::map<std::string, std::string> all;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Splits at the first '=', so "A=b=c" gives the name A and the value "b=c"; an entry
        // without one is dropped.
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) {
            all[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (const auto& [name, value] : extra) {
        all[name] = value;
    }
    std::vector<std::string> merged;
    for (const auto& [name, value] : all) {
        merged.push_back(name + "=" + value);
    }
    return merged;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace kiro::test
