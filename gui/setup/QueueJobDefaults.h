// The job defaults a queue's jobs get from the print system when they name none: the number of
// copies and collation. The scheduler gives every job its queue's "copies-default" (and
// "Collate-default" once set), and the filter takes both from the job's options, over the saved
// settings; a job without collation of its own is not collated. These are what the next job uses,
// so a loaded queue shows them, as it shows the PPD's default choices.
#pragma once

#include "core/binding/CupsLibrary.h"

#include <string>

struct QueueJobDefaults {
    std::string copies = "1";       // the "copies" option of a job that names none
    std::string collate = "false";  // its "Collate" option
};

// The job defaults among a destination's options as libcups gives them (unset ones keep the
// struct's values).
QueueJobDefaults JobDefaultsOf(const tagCUPSFUNC& cups, const cups_dest_t& dest);

enum class JobDefaultsFetch {
    Fetched,
    NotFound,      // the print system has no such destination (or libcups is not bound)
    NotAnswering,  // it did not answer within the limit
};

// The destination's options as libcups gives them to a client (its "-default" attributes, with the
// user's own lpoptions over them), as lp adds them to a job. Asked on a thread of its own, waiting
// at most limitMs with the main loop turning (LoopWait.h); *defaults is set only when Fetched.
JobDefaultsFetch FetchQueueJobDefaults(tagCUPSFUNC* cups, const char* queue, int limitMs, QueueJobDefaults* defaults);
