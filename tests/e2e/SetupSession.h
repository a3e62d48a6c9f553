// One run of the installed settings program, as a given local user would start it from the desktop:
// on a headless display, against a private scheduler, driven through its window by the GTK module
// of SetupDriverModule.cpp with the steps given (ORV_SETUP_DRIVE), its message boxes logged.
#pragma once

#include <string>
#include <vector>

#include "e2e/PrivateScheduler.h"
#include "e2e/ProcessRun.h"

namespace orve2e {

struct SetupUser {
    std::string name;  // the account's name: the program runs under its ids ("root": as the tests do)
    std::string home;
};

struct SetupSession {
    RunResult result;  // status 3: a window was still open after the last step
    std::string log;   // the driver's log: steps, "message: ..." lines of every message box
    // The texts of the message boxes that were shown, in order (line breaks as "\n").
    std::vector<std::string> Messages() const;
    // A step the driver could not do ("not found", "no such ...", "not done").
    bool StepFailed() const;
};

// Runs scheduler.Root()'s printer-setup as the user with LANG=C; logName names its log file in the
// scheduler's scratch tree (the user's program appends to it). With a messageShots prefix, each
// message box is pictured as PREFIX-N.png (the directory must be writable by the user).
SetupSession RunSetupAs(const PrivateScheduler& scheduler, const SetupUser& user, const std::string& display,
                        const std::string& steps, const std::string& logName,
                        const std::string& messageShots = std::string());

}  // namespace orve2e
