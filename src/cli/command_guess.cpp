/*
 * Suggests a known command for a mistyped one: NearestCommand scores each command, 0 for a
 * matching start and otherwise by EditDistance, and keeps the lowest score up to two.
 */
#include "cli/command_guess.h"

#include <algorithm>
#include <numeric>

namespace kiro::cli {

namespace {

// Letters to insert, delete or replace to turn a into b.
std::size_t EditDistance(std::string_view a, std::string_view b)
{
    // One row of the distance table is enough: entering pass i, row[j] compares the first i - 1
    // letters of a with the first j of b, and diagonal keeps the value just overwritten.
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0u : 1u)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string NearestCommand(std::string_view typed, const std::vector<std::string>& commands)
{
    constexpr std::size_t FARTHEST = 2;
    std::string best;
    // Starts one past the limit, so a distance of 3 never wins. On a tie the earlier command
    // stays.
    std::size_t bestDistance = FARTHEST + 1;
    for (const std::string& command : commands) {
        // "fav" is six letters short of "favorites" but scores 0 as its start; a single letter is
        // too little for this.
        const bool prefix = typed.size() >= 2 && command.starts_with(typed);
        const std::size_t distance = prefix ? 0 : EditDistance(typed, command);
        if (distance < bestDistance) {
            best = command;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace kiro::cli
