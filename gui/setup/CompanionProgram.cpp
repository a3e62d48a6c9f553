/*
 * Builds the companion program's command lines and runs it as a child process while the GLib main
 * loop keeps turning. BuildStoreOptionsArgv and BuildCustomPaperArgv produce the argument vectors.
 * RunCompanionWithin spawns the child, waits for its child watch, and stops it with SIGTERM and
 * then SIGKILL once a limit passes. RunCompanion maps that outcome onto CompanionResult, passing
 * the wait status of an exited run through CompanionResultOf.
 */
#include "gui/setup/CompanionProgram.h"

#include "core/InstallPaths.h"
#include "gui/setup/LoopWait.h"
#include "gui/setup/WaitLimits.h"
#include "platform/companion/CompanionExitStatus.h"

#include <glib.h>
#include <sys/wait.h>
#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

std::string CompanionProgramPath()
{
    return orv::InstalledPath(orv::kCompanionProgram);
}

std::vector<std::string> BuildStoreOptionsArgv(tagCUPSFUNC* cups, const char* queue, ppd_option_t** ppdOptions,
                                               int ppdOptionCount, int cupsOptionCount, cups_option_t* cupsOptions)
{
    // The queue is joined to its flag as one argument, -pqueue; a null queue gives a bare -p.
    std::vector<std::string> argv{CompanionProgramPath(), "-S", std::string("-p") + (queue != nullptr ? queue : "")};
    // Without the CUPS function table, its cupsGetOption or the PPD option list, only the program,
    // mode and queue are passed.
    if (cups == nullptr || cups->cupsGetOption == nullptr || ppdOptions == nullptr) {
        return argv;
    }
    for (int i = 0; i < ppdOptionCount; ++i) {
        const ppd_option_t* option = ppdOptions[i];
        // Null entries and PageRegion are skipped. Any other keyword is passed, as
        // -okeyword=value, only when the CUPS option list holds a value for it.
        if (option == nullptr || strcmp(option->keyword, "PageRegion") == 0) {
            continue;
        }
        const char* value = cups->cupsGetOption(option->keyword, cupsOptionCount, cupsOptions);
        if (value != nullptr) {
            argv.push_back(std::string("-o") + option->keyword + "=" + value);
        }
    }
    // copies and orientation-requested are looked up on their own, not through the PPD option
    // list, and are appended after the PPD options.
    const char* copies = cups->cupsGetOption("copies", cupsOptionCount, cupsOptions);
    if (copies != nullptr) {
        argv.push_back(std::string("-ocopies=") + copies);
    }
    const char* orientation = cups->cupsGetOption("orientation-requested", cupsOptionCount, cupsOptions);
    if (orientation != nullptr) {
        argv.push_back(std::string("-oorientation-requested=") + orientation);
    }
    return argv;
}

std::vector<std::string> BuildCustomPaperArgv(const char* queue, const char* ppdPath)
{
    return {CompanionProgramPath(), "-C", std::string("-p") + (queue != nullptr ? queue : ""),
            std::string("-c") + (ppdPath != nullptr ? ppdPath : "")};
}

CompanionResult CompanionResultOf(int waitStatus)
{
    // A child that did not exit normally, for example one ended by a signal, counts as kFailed, as
    // does any exit code not listed below.
    if (!WIFEXITED(waitStatus)) {
        return CompanionResult::kFailed;
    }
    switch (WEXITSTATUS(waitStatus)) {
    case orvcompanion::kExitSucceeded:
        return CompanionResult::kSucceeded;
    case orvcompanion::kExitSchedulerUnreachable:
        return CompanionResult::kSchedulerUnreachable;
    case orvcompanion::kExitNotAuthorised:
        return CompanionResult::kNotAuthorised;
    case orvcompanion::kExitSchedulerRefused:
        return CompanionResult::kSchedulerRefused;
    case orvcompanion::kExitSchedulerFailed:
        return CompanionResult::kSchedulerFailed;
    default:
        return CompanionResult::kFailed;
    }
}

bool CompanionRun::Succeeded() const
{
    // A run that timed out or never started fails whatever its waitStatus holds.
    return end == CompanionEnd::Exited && WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0;
}

namespace {

struct ChildState {
    bool ended = false;
    int waitStatus = 0;
};

// Runs on the main loop once GLib has reaped the child. It stores the status for the waiting loop
// and closes the pid.
void OnChildEnded(GPid pid, gint waitStatus, gpointer data)
{
    auto* state = static_cast<ChildState*>(data);
    state->ended = true;
    state->waitStatus = waitStatus;
    g_spawn_close_pid(pid);
}

}  // namespace

CompanionRun RunCompanionWithin(const std::vector<std::string>& argv, int limitMs)
{
    CompanionRun run;
    // An empty argv spawns nothing and returns run as it was constructed.
    if (argv.empty()) {
        return run;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        // The pointers borrow argv's strings, which outlive the spawn call. The array ends with
        // the null entry that g_spawn_async requires.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    GPid pid = 0;
    GError* error = nullptr;
    // G_SPAWN_DO_NOT_REAP_CHILD leaves the reaping to the child watch below, and that watch is
    // what delivers the wait status.
    const gboolean started =
        g_spawn_async(nullptr, args.data(), nullptr,
                      static_cast<GSpawnFlags>(G_SPAWN_LEAVE_DESCRIPTORS_OPEN | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
                      nullptr, &pid, &error);
    if (!started) {
        std::printf("%s could not be started: %s\n", argv[0].c_str(), error != nullptr ? error->message : "");
        std::fflush(stdout);
        if (error != nullptr) {
            g_error_free(error);
        }
        return run;
    }
    // The state lives until the child has been reaped: the watch is never left behind.
    ChildState child;
    g_child_watch_add(pid, &OnChildEnded, &child);
    ScopedWait wait;
    const auto ended = [&child] { return child.ended; };
    // The end is set to Exited before waiting and changes to TimedOut only when the first limit
    // passes. A child that then ends on SIGTERM still reports TimedOut.
    run.end = CompanionEnd::Exited;
    if (!TurnLoopUntil(ended, limitMs)) {
        std::printf("%s did not end within %d ms and is stopped\n", argv[0].c_str(), limitMs);
        std::fflush(stdout);
        run.end = CompanionEnd::TimedOut;
        kill(pid, SIGTERM);
        // kCompanionStopGraceMs gives the child time to end after SIGTERM before SIGKILL is sent.
        if (!TurnLoopUntil(ended, kCompanionStopGraceMs)) {
            kill(pid, SIGKILL);
            // A killed process ends at once; its watch fires when it has been reaped.
            TurnLoopUntil(ended, INT32_MAX);
        }
    }
    run.waitStatus = child.waitStatus;
    return run;
}

CompanionResult RunCompanion(const std::vector<std::string>& argv)
{
    const CompanionRun run = RunCompanionWithin(argv, kCompanionWaitMs);
    // NotStarted and TimedOut are decided by the run's end alone; only an Exited run has its wait
    // status read.
    switch (run.end) {
    case CompanionEnd::NotStarted:
        return CompanionResult::kFailed;
    case CompanionEnd::TimedOut:
        return CompanionResult::kStopped;
    case CompanionEnd::Exited:
        break;
    }
    if (!run.Succeeded()) {
        // Any non-zero exit or signal is logged. The status still goes through CompanionResultOf,
        // so a listed exit code yields its own result.
        std::printf("%s failed (wait status %d)\n", argv[0].c_str(), run.waitStatus);
        std::fflush(stdout);
    }
    return CompanionResultOf(run.waitStatus);
}
