// A queue's job defaults: what the scheduler gives every job that does not name the setting
// itself. The copies, the collation and the orientation a user saves for a queue reach later jobs
// only this way: the filter takes them from the job's own options (the copies argument,
// "Collate", "orientation-requested"), never from the PPD's default choice or the saved settings,
// and the print system's page pre-filter turns a page by the job's orientation alone.
#pragma once

#include <optional>
#include <string>

#include "platform/companion/PpdChoices.h"

namespace orvcompanion {

struct JobDefaults {
    std::optional<int> copies;       // "copies-default"
    std::optional<bool> collate;     // "Collate-default"
    std::optional<int> orientation;  // "orientation-requested-default"

    bool Empty() const { return !copies && !collate && !orientation; }
};

// The most copies a queue's default may name (the scheduler's own limit unless configured lower).
constexpr int kMaxDefaultCopies = 9999;

// Moves the "copies" entries (the keyword is no PPD option) out of defaults into job->copies.
// False with a message when a value is not a whole number from 1 to kMaxDefaultCopies.
bool TakeCopiesDefault(Defaults* defaults, JobDefaults* job, std::string* error);

// Moves the "orientation-requested" entries (no PPD option either) out of defaults into
// job->orientation. False with a message when a value is not one of the orientations 3 (portrait),
// 4 (landscape), 5 (reverse landscape) or 6 (reverse portrait).
bool TakeOrientationDefault(Defaults* defaults, JobDefaults* job, std::string* error);

// Sets job->collate from a "Collate" entry of defaults that ResolveDefaults has spelled as the
// PPD does (its choice "True", any letter case, is collated); unchanged when there is none.
void TakeCollateDefault(const Defaults& defaults, JobDefaults* job);

}  // namespace orvcompanion
