/*
 * Builds the companion program's command lines and runs them. Both builders start with
 * CompanionProgramPath() as the program, and RunCompanion takes either result, spawns it with
 * g_spawn_sync and waits for it. It then turns the child's wait status into a CompanionResult
 * through CompanionResultOf.
 */
#include "gui/CompanionProgram.h"

#include "core/InstallPaths.h"
#include "platform/companion/CompanionExitStatus.h"

#include <glib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>

std::string CompanionProgramPath()
{
    return orv::InstalledPath(orv::kCompanionProgram);
}

std::vector<std::string> BuildStoreOptionsArgv(tagCUPSFUNC* cups, const char* queue, ppd_option_t** ppdOptions,
                                               int ppdOptionCount, int cupsOptionCount, cups_option_t* cupsOptions)
{
    std::vector<std::string> argv{CompanionProgramPath(), "-S", std::string("-p") + (queue != nullptr ? queue : "")};
    // Without a CUPS binding, its cupsGetOption or a PPD option list, the line holds only the
    // program, "-S" and "-p<queue>"; a NULL queue gives a bare "-p".
    if (cups == nullptr || cups->cupsGetOption == nullptr || ppdOptions == nullptr) {
        return argv;
    }
    for (int i = 0; i < ppdOptionCount; ++i) {
        const ppd_option_t* option = ppdOptions[i];
        // NULL entries in the option array are skipped rather than ending the loop.
        if (option == nullptr || strcmp(option->keyword, "PageRegion") == 0) {
            continue;
        }
        const char* value = cups->cupsGetOption(option->keyword, cupsOptionCount, cupsOptions);
        if (value != nullptr) {
            argv.push_back(std::string("-o") + option->keyword + "=" + value);
        }
    }
    // Copies are looked up after the PPD options, so "-ocopies=" is always the last argument.
    const char* copies = cups->cupsGetOption("copies", cupsOptionCount, cupsOptions);
    if (copies != nullptr) {
        argv.push_back(std::string("-ocopies=") + copies);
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
    // A child killed or stopped by a signal has no exit status to map, so it counts as kFailed.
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
    default:
        return CompanionResult::kFailed;
    }
}

CompanionResult RunCompanion(const std::vector<std::string>& argv)
{
    if (argv.empty()) {
        return CompanionResult::kFailed;
    }
    // The pointers point into the caller's strings, so argv must stay unchanged until the spawn
    // returns. The trailing nullptr ends the vector as g_spawn_sync requires.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    gint waitStatus = 0;
    GError* error = nullptr;
    const gboolean started = g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_LEAVE_DESCRIPTORS_OPEN, nullptr,
                                          nullptr, nullptr, nullptr, &waitStatus, &error);
    if (!started) {
        std::printf("%s could not be started: %s\n", argv[0].c_str(), error != nullptr ? error->message : "");
        if (error != nullptr) {
            g_error_free(error);
        }
        return CompanionResult::kFailed;
    }
    // The message is printed for any unusual end, but the status is still mapped, so a
    // not-authorised exit returns kNotAuthorised, not kFailed.
    if (!WIFEXITED(waitStatus) || WEXITSTATUS(waitStatus) != 0) {
        std::printf("%s failed (wait status %d)\n", argv[0].c_str(), waitStatus);
    }
    return CompanionResultOf(waitStatus);
}
