// The companion program's two jobs. Each checks everything it can before it asks the scheduler
// for the one change it makes, so that a failure leaves the queue as it was.
#pragma once

#include <string>

#include "platform/companion/CompanionArgs.h"
#include "platform/companion/CompanionExitStatus.h"
#include "platform/companion/SchedulerQueue.h"

namespace orvcompanion {

// -S: the queue's PPD as the scheduler has it, with the requested choices as the defaults of their
// options, becomes the queue's PPD. Options or choices the PPD does not have are refused.
// kExitSucceeded, or the kind of the failure (see FailureExitStatus) with the reason in *error.
CompanionExitStatus StoreDefaults(const CompanionRequest& request, std::string* error);

// -C: the PPD file (a regular file, not a symbolic link, that libcups reads as a PPD) becomes the
// queue's PPD. Its result as StoreDefaults's.
CompanionExitStatus InstallPpd(const CompanionRequest& request, std::string* error);

// The exit status of a failure: the kind of the scheduler's failure that the queue noted (no
// answer, rights missing, refused, failed), or kExitFailed for a failure found by this program
// (including one found before any request).
CompanionExitStatus FailureExitStatus(const SchedulerQueue* queue);

}  // namespace orvcompanion
