/*
 * Pulls the job-level settings out of the -o pairs before the rest go to the PPD. Copies and
 * orientation entries are checked, stored in JobDefaults and erased from the list. Collate is only
 * read and stays in the list. "copies" and "orientation-requested" match in any case, "Collate"
 * only exactly. When a keyword repeats, any invalid value fails the whole call, and otherwise the
 * last value is kept.
 */
#include "platform/companion/JobDefaults.h"

#include <strings.h>

#include <algorithm>

namespace orvcompanion {

namespace {

// A decimal count of 1..kMaxDefaultCopies, digits only (no sign, blank or exponent).
std::optional<int> CopiesCount(const std::string& text)
{
    // Allowing at most four digits keeps stoi from overflowing, and the range test below then
    // applies the real limit.
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int count = std::stoi(text);
    if (count < 1 || count > kMaxDefaultCopies) {
        return std::nullopt;
    }
    return count;
}

}  // namespace

bool TakeCopiesDefault(Defaults* defaults, JobDefaults* job, std::string* error)
{
    for (auto it = defaults->begin(); it != defaults->end();) {
        if (strcasecmp(it->first.c_str(), "copies") != 0) {
            ++it;
            continue;
        }
        const std::optional<int> count = CopiesCount(it->second);
        if (!count) {
            *error = "\"copies\" must be a whole number from 1 to " + std::to_string(kMaxDefaultCopies) + ", not \"" +
                     it->second + "\"";
            return false;
        }
        job->copies = count;
        // erase returns the element after the removed one, so the loop neither skips nor revisits
        // an entry.
        it = defaults->erase(it);
    }
    return true;
}

bool TakeOrientationDefault(Defaults* defaults, JobDefaults* job, std::string* error)
{
    for (auto it = defaults->begin(); it != defaults->end();) {
        if (strcasecmp(it->first.c_str(), "orientation-requested") != 0) {
            ++it;
            continue;
        }
        const std::string& value = it->second;
        if (value.size() != 1 || value[0] < '3' || value[0] > '6') {
            *error =
                "\"orientation-requested\" must be 3 (portrait), 4 (landscape), 5 (reverse landscape) or 6 "
                "(reverse portrait), not \"" +
                value + "\"";
            return false;
        }
        job->orientation = value[0] - '0';
        it = defaults->erase(it);
    }
    return true;
}

void TakeCollateDefault(const Defaults& defaults, JobDefaults* job)
{
    for (const auto& [keyword, choice] : defaults) {
        if (keyword == "Collate") {
            // Any choice other than True, in any case, sets collate to false.
            job->collate = strcasecmp(choice.c_str(), "True") == 0;
        }
    }
}

}  // namespace orvcompanion
