// The text of the message a failed save shows: "Cannot save data." first, then what was saved and
// what was not, then why, in the user's words (section-0 texts, looked up like every other text).
#pragma once

#include "core/WinTypes.h"
#include "gui/setup/CompanionProgram.h"
#include "gui/setup/LoadedQueue.h"

#include <functional>
#include <string>

// Section-0 texts of the save messages.
enum {
    IDS_CANNOT_SAVE = 3126,            // "Cannot save data.", the first line of each
    IDS_SAVE_NOTHING_SAVED = 3160,     // the file failed: nothing changed anywhere
    IDS_SAVE_ONLY_USERS_SAVED = 3161,  // the file was saved, the queue's defaults were not
    IDS_SAVE_DIR_OTHER_USER = 3162,    // %s directory, %s its owner
    IDS_SAVE_DIR_NOT_A_DIR = 3163,     // %s the level that is a link or no directory
    IDS_SAVE_NO_SPACE = 3164,          // %s the file
    IDS_SAVE_WRITE_ERROR = 3165,       // %s the file or directory, %s the system's reason
    IDS_SAVE_NO_SCHEDULER = 3166,
    IDS_SAVE_NOT_ADMIN = 3167,
    IDS_SAVE_QUEUE_REFUSED = 3168,
    IDS_SAVE_NO_USER = 3169,
    IDS_SAVE_PAPER_NOT_ADMIN = 3170,
    IDS_COMPANION_STOPPED = 20044,  // the companion did not end in time and was stopped
};

// Looks up a section-0 text (NULL when there is none).
using SaveTextLookup = std::function<const char*(WORD)>;

// The message for a save that did not save both halves: IDS_CANNOT_SAVE, what was saved, and the
// reason of the half that failed. The owner of a directory another user made is named by account
// name (its user id when the system has no account for it).
std::string SaveFailureText(const SaveOutcome& outcome, const SaveTextLookup& lookup);

// The message for a failed installation of the custom papers: IDS_CANNOT_SAVE and the reason.
std::string CustomPaperFailureText(CompanionResult result, const SaveTextLookup& lookup);
