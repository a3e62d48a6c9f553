// The companion program's exit statuses: the one thing the settings program learns of a failure
// besides the message on standard error, so that it can tell the user why the printer's defaults
// were not changed. Both programs take the numbers from here.
#pragma once

namespace orvcompanion {

enum CompanionExitStatus : int {
    kExitSucceeded = 0,
    kExitFailed = 1,                // anything else: the request, the PPD or the choices refused
    kExitUsage = 2,                 // a wrong command line
    kExitSchedulerUnreachable = 3,  // the print scheduler did not answer (not running, unreachable)
    kExitNotAuthorised = 4,         // the scheduler wants administrative rights that were not granted
};

}  // namespace orvcompanion
