#include "platform/companion/CompanionRun.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/util/PpdText.h"
#include "platform/companion/JobDefaults.h"
#include "platform/companion/PpdChoices.h"
#include "platform/companion/PpdDefaults.h"
#include "platform/companion/PpdStatements.h"
#include "platform/companion/SchedulerQueue.h"

namespace orvcompanion {

namespace {

// The PPD file given with -c, refused before the scheduler is asked anything.
bool ReadGivenPpd(const std::string& path, std::string* text, std::string* error)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        *error = "cannot use the PPD file \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        *error = "the PPD file \"" + path + "\" is a symbolic link; give the file itself";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = "the PPD file \"" + path + "\" is not a regular file";
        return false;
    }
    errno = 0;
    if (!orv::ReadPpdText(path.c_str(), true, text, nullptr)) {
        *error = "cannot read the PPD file \"" + path + "\"" +
                 (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string(" (too large for a PPD)"));
        return false;
    }
    return true;
}

}  // namespace

CompanionExitStatus StoreDefaults(const CompanionRequest& request, std::string* error)
{
    Defaults defaults = request.defaults;
    JobDefaults job;
    if (!TakeCopiesDefault(&defaults, &job, error) || !TakeOrientationDefault(&defaults, &job, error)) {
        return kExitFailed;
    }
    SchedulerQueue queue;
    std::string text;
    if (!queue.Open(request.queue, error) || !queue.FetchPpd(&text, error)) {
        return FailureExitStatus(&queue);
    }
    std::string reason;
    // The default lines are set in the bytes: they must be the text libcups reads.
    if (!IsReadAsWritten(text, &reason)) {
        *error = "the PPD of the queue \"" + queue.Name() + "\" cannot be changed: " + reason;
        return kExitFailed;
    }
    const PpdPtr ppd = OpenPpdText(text, &reason);
    if (!ppd) {
        *error = "the PPD of the queue \"" + queue.Name() + "\" is not readable: " + reason;
        return kExitFailed;
    }
    if (!ResolveDefaults(ppd.get(), &defaults, error)) {
        return kExitFailed;
    }
    TakeCollateDefault(defaults, &job);
    std::string rewritten = text;
    Defaults written;
    for (const auto& [keyword, choice] : DefaultLinesFor(ppd.get(), defaults)) {
        const bool required = std::find_if(defaults.begin(), defaults.end(), [&name = keyword](const auto& d) {
                                  return d.first == name;
                              }) != defaults.end();
        if (SetPpdDefault(&rewritten, keyword, choice)) {
            written.emplace_back(keyword, choice);
        } else if (required) {
            // Either no line to set, or one the rewrite refuses: its value holds a quote or a
            // carriage return, so that libcups would read other lines into it or out of it.
            *error = "the PPD of the queue \"" + queue.Name() + "\" has no default line for \"" + keyword +
                     "\" that can be set safely (none, or one whose value holds a quote or a line break)";
            return kExitFailed;
        }
    }
    const PpdPtr check = OpenPpdText(rewritten, &reason);
    if (!check) {
        *error = "the PPD with the new defaults would not be readable: " + reason;
        return kExitFailed;
    }
    if (!HasDefaults(check.get(), defaults, error)) {
        return kExitFailed;
    }
    // Nothing else may change: a PPD libcups reads otherwise than the rewrite meant is not sent.
    if (!HasSameStatementsBesides(ppd.get(), check.get(), written, &reason)) {
        *error = reason + "; the PPD of the queue \"" + queue.Name() + "\" is left as it is";
        return kExitFailed;
    }
    // A PPD that already has these defaults is left as it is.
    if (!queue.Change(rewritten != text ? &rewritten : nullptr, job, error)) {
        return FailureExitStatus(&queue);
    }
    return kExitSucceeded;
}

CompanionExitStatus InstallPpd(const CompanionRequest& request, std::string* error)
{
    std::string text;
    if (!ReadGivenPpd(request.ppdPath, &text, error)) {
        return kExitFailed;
    }
    std::string reason;
    if (!OpenPpdText(text, &reason)) {
        *error = "the file \"" + request.ppdPath + "\" is not a PPD: " + reason;
        return kExitFailed;
    }
    SchedulerQueue queue;
    if (!queue.Open(request.queue, error) || !queue.InstallPpd(text, error)) {
        return FailureExitStatus(&queue);
    }
    return kExitSucceeded;
}

CompanionExitStatus FailureExitStatus(const SchedulerQueue* queue)
{
    return queue != nullptr ? queue->FailureStatus() : kExitFailed;
}

}  // namespace orvcompanion
