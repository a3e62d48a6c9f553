// The companion program's exit statuses: the one thing the settings program learns of a failure
// besides the message on standard error, so that it can tell the user why the printer's defaults
// were not changed. Both programs take the numbers from here.
#pragma once

namespace orvcompanion {

enum CompanionExitStatus : int {
    kExitSucceeded = 0,
    kExitFailed = 1,                // anything else: the queue's PPD or the choices not usable, found here
    kExitUsage = 2,                 // a wrong command line
    kExitSchedulerUnreachable = 3,  // the print scheduler did not answer (not running, unreachable, too slow)
    kExitNotAuthorised = 4,         // the scheduler wants administrative rights that were not granted
    kExitSchedulerRefused = 5,      // the scheduler answered that it refuses the request (an IPP client error)
    kExitSchedulerFailed = 6,       // the scheduler answered that it failed (an IPP server error, e.g. 0x0500)
};

}  // namespace orvcompanion
