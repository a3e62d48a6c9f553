/*
 * Builds the message of a failed save by looking up section-0 texts and joining the non-empty ones
 * as paragraphs separated by a blank line. SaveFailureText picks one of three shapes from the
 * SaveOutcome: the file failed, the companion was stopped, or the queue's defaults failed.
 * FileReason turns the file failure's errno into a reason, and QueueReason turns a CompanionResult
 * into one. A text the lookup does not have becomes empty and is left out by Paragraphs, so a
 * missing text shortens the message instead of leaving a gap.
 */
#include "gui/setup/SaveFailureText.h"

#include <glib.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A NULL lookup result becomes "", which Paragraphs then drops.
std::string Text(const SaveTextLookup& lookup, WORD id)
{
    const char* text = lookup(id);
    return text != nullptr ? text : "";
}

// The text used as a format. Lookups only hand out texts whose printf conversions are those of the
// program's own text, so the arguments match what the format reads.
template <typename... Args>
std::string Format(const SaveTextLookup& lookup, WORD id, Args... args)
{
    // Without a format nothing is formatted, so the arguments are never read.
    const char* format = lookup(id);
    if (format == nullptr) {
        return "";
    }
    // The g_strdup_printf result is copied into the std::string before the unique_ptr frees it
    // with g_free.
    std::unique_ptr<gchar, decltype(&g_free)> text(g_strdup_printf(format, args...), &g_free);
    return text ? text.get() : "";
}

std::string OwnerName(uid_t owner)
{
    // sysconf returns -1 when the system sets no limit; the buffer then falls back to 16384 bytes.
    long cbBuffer = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(cbBuffer > 0 ? static_cast<size_t>(cbBuffer) : 16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    // getpwuid_r returns 0 with found NULL when there is no account, so the numeric id is shown
    // instead (for example "1005").
    if (getpwuid_r(owner, &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        return found->pw_name;
    }
    return std::to_string(owner);
}

// Why the user's file was not written.
std::string FileReason(const SaveOutcome& outcome, const SaveTextLookup& lookup)
{
    const PlaceFailure& failure = outcome.fileFailure;
    // An empty path means no file path could be made for the user, so the reason is that there is
    // no user.
    if (failure.path.empty()) {
        return Text(lookup, IDS_SAVE_NO_USER);
    }
    switch (failure.err) {
    case EPERM:
        // An owner of -1 means the owner is unknown; EPERM then falls through to the generic write
        // error.
        if (failure.owner != static_cast<uid_t>(-1)) {
            return Format(lookup, IDS_SAVE_DIR_OTHER_USER, failure.path.c_str(), OwnerName(failure.owner).c_str());
        }
        break;
    case ELOOP:
    // A link met on the way (ELOOP) and a level that is not a directory share one text.
    case ENOTDIR:
        return Format(lookup, IDS_SAVE_DIR_NOT_A_DIR, failure.path.c_str());
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Format(lookup, IDS_SAVE_NO_SPACE, failure.path.c_str());
    default:
        break;
    }
    // An err of 0 is replaced by EIO so that the reason still names a failure.
    return Format(lookup, IDS_SAVE_WRITE_ERROR, failure.path.c_str(), g_strerror(failure.err != 0 ? failure.err : EIO));
}

std::string QueueReason(CompanionResult result, const SaveTextLookup& lookup, WORD notAdminText)
{
    // kSucceeded, kFailed and any other value fall through to the companion-failed text.
    switch (result) {
    case CompanionResult::kSchedulerUnreachable:
        return Text(lookup, IDS_SAVE_NO_SCHEDULER);
    case CompanionResult::kNotAuthorised:
        return Text(lookup, notAdminText);
    case CompanionResult::kSchedulerRefused:
        return Text(lookup, IDS_SAVE_QUEUE_REFUSED);
    case CompanionResult::kSchedulerFailed:
        return Text(lookup, IDS_SAVE_SCHEDULER_FAILED);
    case CompanionResult::kStopped:
        return Text(lookup, IDS_COMPANION_STOPPED);
    case CompanionResult::kSucceeded:
    case CompanionResult::kFailed:
        break;
    }
    return Text(lookup, IDS_SAVE_COMPANION_FAILED);
}

// The window's name of a choice the save sends, where it has one of its own.
WORD ChoiceTextId(const std::string& keyword)
{
    // Keywords are compared exactly, with letter case, against all 14 entries in turn.
    static const struct {
        const char* keyword;
        WORD id;
    } kNames[] = {
        {"PageSize", IDS_CHOICE_PAPER_SIZE},       {"MediaType", IDS_CHOICE_MEDIA_TYPE},
        {"InputSlot", IDS_CHOICE_PAPER_SOURCE},    {"copies", IDS_CHOICE_COPIES},
        {"Collate", IDS_CHOICE_COLLATE},           {"orientation-requested", IDS_CHOICE_ORIENTATION},
        {"SortMethod", IDS_CHOICE_SORT_METHOD},    {"Duplex", IDS_CHOICE_DUPLEX},
        {"TonerSave", IDS_CHOICE_TONER_SAVE},      {"OutputOrder", IDS_CHOICE_REVERSE_ORDER},
        {"TextAsBlack", IDS_CHOICE_TEXT_AS_BLACK}, {"PrintBlankPages", IDS_CHOICE_BLANK_PAGES},
        {"Resolution", IDS_CHOICE_PRINT_QUALITY},  {"ColorMode", IDS_CHOICE_COLOR_MODE},
    };
    for (const auto& name : kNames) {
        if (keyword == name.keyword) {
            return name.id;
        }
    }
    // 0 means the window has no name of its own for the keyword.
    return 0;
}

// "Paper Size, Copies, Staple": each choice by the window's name, else the PPD's, else its keyword.
std::string ChoiceNames(const std::vector<SaveChoice>& choices, const SaveTextLookup& lookup)
{
    std::string names;
    for (const SaveChoice& choice : choices) {
        const WORD id = ChoiceTextId(choice.keyword);
        std::string name = id != 0 ? Text(lookup, id) : std::string();
        // A looked-up text that is empty also falls back to the PPD's name, then to the keyword.
        if (name.empty()) {
            name = !choice.ppdText.empty() ? choice.ppdText : choice.keyword;
        }
        names += names.empty() ? name : ", " + name;
    }
    return names;
}

std::string Paragraphs(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts) {
        if (part.empty()) {
            continue;
        }
        text += text.empty() ? part : "\n\n" + part;
    }
    return text;
}

}  // namespace

std::string SaveFailureText(const SaveOutcome& outcome, const SaveTextLookup& lookup)
{
    // When the file failed, the queue result is not reported, since nothing was saved anywhere.
    if (!outcome.fileSaved) {
        return Paragraphs(
            {Text(lookup, IDS_CANNOT_SAVE), Text(lookup, IDS_SAVE_NOTHING_SAVED), FileReason(outcome, lookup)});
    }
    // A stopped companion program may have changed the queue before it was stopped: its own text
    // says that the defaults may not have been changed, and nothing here says they were not.
    if (outcome.queueResult == CompanionResult::kStopped) {
        // The choices that do not last are left out here, because the defaults may have changed.
        return Paragraphs({Text(lookup, IDS_CANNOT_SAVE), Text(lookup, IDS_SAVE_USERS_SAVED),
                           QueueReason(outcome.queueResult, lookup, IDS_SAVE_NOT_ADMIN)});
    }
    // No paragraph is added when every choice lasts.
    const std::string notLasting = outcome.notLasting.empty() ? std::string()
                                                              : Format(lookup, IDS_SAVE_NOT_LASTING,
                                                                       ChoiceNames(outcome.notLasting, lookup).c_str());
    return Paragraphs({Text(lookup, IDS_CANNOT_SAVE), Text(lookup, IDS_SAVE_ONLY_USERS_SAVED),
                       QueueReason(outcome.queueResult, lookup, IDS_SAVE_NOT_ADMIN), notLasting});
}

std::string CustomPaperFailureText(CompanionResult result, const SaveTextLookup& lookup)
{
    // Custom papers use their own not-admin text, passed through QueueReason.
    return Paragraphs({Text(lookup, IDS_CANNOT_SAVE), QueueReason(result, lookup, IDS_SAVE_PAPER_NOT_ADMIN)});
}
