// The job defaults a queue's jobs get from the print system when they name none: the number of
// copies, collation and orientation. The scheduler gives every job its queue's "copies-default"
// (and "Collate-default" and "orientation-requested-default" once set), and the filter takes them
// from the job's options, over the saved settings; a job without collation of its own is not
// collated, and one without an orientation is not turned (the print system's page pre-filter turns
// a page by the job's orientation alone). These are what the next job uses, so a loaded queue
// shows them, as it shows the PPD's default choices.
#pragma once

#include "core/WinTypes.h"
#include "core/binding/CupsLibrary.h"

#include <string>

struct QueueJobDefaults {
    std::string copies = "1";       // the "copies" option of a job that names none
    std::string collate = "false";  // its "Collate" option
    std::string orientation = "3";  // its "orientation-requested" option (IPP: 3 portrait, 4 landscape)
};

// The "orientation-requested" value a save stores as the queue's default for the record's
// orientation (dmOrientation: 1 portrait, 2 landscape). Landscape turns the page the way a job's
// own "landscape" option does on this PPD (its *LandscapeOrientation: 4 for Plus90, else 5).
// When the queue's present default (known: fetched at the load) already gives the same
// orientation, it is kept as it is, so that a reverse orientation set by an administrator stays.
std::string OrientationToStore(SHORT dmOrientation, const ppd_file_t* ppd, const QueueJobDefaults* known);

// Whether two "orientation-requested" values give the same orientation as the settings record
// has it: 3 and 6 portrait, 4 and 5 landscape.
bool SameOrientation(const std::string& a, const std::string& b);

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
