// Which CUPS queues belong to this driver: a queue is the driver's when its PPD carries the
// attribute PPD_ORVALEN_ATTR whose keyword (spec field) is "Utility" and the value "OrvUtility" (in any letter
// case). Every CUPS and PPD call goes through the given libcups table; an unbound table (or one
// without the entries a step needs) counts as a system with no queues.
#pragma once

#include "core/binding/CupsLibrary.h"
#include "gui/setup/FetchedPpd.h"
#include "gui/setup/QueueJobDefaults.h"

#include <optional>
#include <string>
#include <vector>

// True when some PPD_ORVALEN_ATTR attribute whose keyword (spec field) is "Utility" has the value "OrvUtility",
// compared without regard to case. False for a NULL PPD or an unbound table.
bool IsOrvUtilityPPD(tagCUPSFUNC* cups, ppd_file_t* ppd);

// The queue's PPD: cupsGetPPD's temporary copy opened with ppdOpenFile, the copy removed whether or
// not it opened. NULL when CUPS gives no PPD or it does not open. Close it with ClosePpd.
ppd_file_t* OpenPrinterPPD(tagCUPSFUNC* cups, const char* queue);

// OpenPrinterPPD, IsOrvUtilityPPD, close. False when the queue has no PPD.
bool IsOrvPrinter(tagCUPSFUNC* cups, const char* queue);

// What became of the listing.
enum class QueueListing {
    Listed,        // the print system answered (the list may be empty)
    NoLibrary,     // libcups is not bound: nothing was asked
    NotRunning,    // no scheduler to connect to
    NotAnswering,  // the scheduler did not answer within the limit; the list holds what came before
    Unreadable,    // the scheduler's answer to the listing could not be read (not IPP, cut off)
};

// One listed queue of the driver, with the PPD the listing fetched for it.
struct DriverQueue {
    std::string name;
    FetchedPpd ppd;  // empty for a second instance of a destination
    // The destination's job defaults from the same list (its default instance's options); none for
    // a second instance.
    std::optional<QueueJobDefaults> jobDefaults;
};

struct DriverQueueList {
    QueueListing status = QueueListing::NoLibrary;
    std::vector<DriverQueue> queues;
    // Listed destinations whose PPD was not had in time (NotAnswering after the list came): whether
    // they are the driver's is not known.
    std::vector<std::string> unchecked;
};

// The driver's queues in the order CUPS lists the destinations, an instance of a destination
// giving a row of its own under the destination's name. Each destination's PPD is fetched once;
// the driver's queues keep theirs, so that loading one of them right after needs no second fetch.
// Every request to the print system waits at most requestLimitMs and the whole listing at most
// wholeLimitMs (LoopWait.h), the main loop turning; the destinations left when either runs out are
// the unchecked ones.
DriverQueueList FindDriverQueues(tagCUPSFUNC* cups, int requestLimitMs, int wholeLimitMs);

// The names of FindDriverQueues with the usual limit.
std::vector<std::string> ListDriverQueues(tagCUPSFUNC* cups);
