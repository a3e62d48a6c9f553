// The maker's companion program, which changes a CUPS queue's PPD on the settings program's
// behalf: with "-S" it stores the queue's option defaults, with "-C" it installs a rewritten PPD
// (custom paper sizes). It lives in the package's bin directory. Its callers wait for it, but the
// program's main loop keeps turning meanwhile (the window draws, input is held back by the wait
// indicator, LoopWait.h), and a run that takes too long is stopped.
#pragma once

#include "core/binding/CupsLibrary.h"

#include <string>
#include <vector>

// The installed path of the companion program (under the scratch root in tests).
std::string CompanionProgramPath();

// The "-S" command line: the program, "-S", "-p<queue>", then "-o<keyword>=<value>" for each of
// the PPD options, in the order given, that has a value among the CUPS options. "PageRegion" is
// never passed (the printer takes the page size from "PageSize"). Then "-ocopies=<n>" when the
// CUPS options hold copies, and last "-oorientation-requested=<n>" when they hold an orientation:
// the PPD has no such options, and the companion makes them the queue's default number of copies
// and orientation, which the scheduler gives every job that names none.
std::vector<std::string> BuildStoreOptionsArgv(tagCUPSFUNC* cups, const char* queue, ppd_option_t** ppdOptions,
                                               int ppdOptionCount, int cupsOptionCount, cups_option_t* cupsOptions);

// The "-C" command line: the program, "-C", "-p<queue>", "-c<ppd path>".
std::vector<std::string> BuildCustomPaperArgv(const char* queue, const char* ppdPath);

// How a run of the companion program ended, from its exit status (CompanionExitStatus.h).
enum class CompanionResult {
    kSucceeded,             // exit status 0
    kSchedulerUnreachable,  // the print scheduler did not answer
    kNotAuthorised,         // changing the queue needs the print system's administrative rights
    kSchedulerRefused,      // the print scheduler refused the change
    kSchedulerFailed,       // the print scheduler answered that it failed (an internal error)
    kStopped,               // it did not end within the time limit and was stopped
    kFailed,                // any other failure, including a program that did not start or was killed
};

// The result a wait status of the companion program stands for.
CompanionResult CompanionResultOf(int waitStatus);

// How a run of the companion program ended, as the wait saw it.
enum class CompanionEnd {
    Exited,      // it ran to its end; see the wait status
    NotStarted,  // it could not be started
    TimedOut,    // it did not end within the limit and was stopped
};

struct CompanionRun {
    CompanionEnd end = CompanionEnd::NotStarted;
    int waitStatus = 0;      // as waitpid gives it, for Exited
    bool Succeeded() const;  // exited with status 0
};

// Runs the command line, the program inheriting this process's environment and descriptors, and
// waits for it while the main loop turns, for at most limitMs: then it is asked to stop
// (SIGTERM), and killed when it has not ended shortly after. The wait indicator shows the wait.
CompanionRun RunCompanionWithin(const std::vector<std::string>& argv, int limitMs);

// RunCompanionWithin with the usual limit (WaitLimits.h). kSucceeded only when it started and
// exited with status 0; kStopped when it had to be stopped.
CompanionResult RunCompanion(const std::vector<std::string>& argv);
