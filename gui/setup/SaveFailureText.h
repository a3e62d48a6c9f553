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
    IDS_SAVE_USERS_SAVED = 3171,       // the file was saved; the queue's defaults may have changed
    IDS_SAVE_SCHEDULER_FAILED = 3172,  // the scheduler answered that it failed
    IDS_SAVE_COMPANION_FAILED = 3173,  // the companion program itself failed
    IDS_SAVE_NOT_LASTING = 3174,       // %s the choices that the queue's defaults replace
    IDS_CHOICE_ORIENTATION = 3200,     // names of the choices, where the window has its own
    IDS_CHOICE_PAPER_SIZE = 3201,
    IDS_CHOICE_MEDIA_TYPE = 3202,
    IDS_CHOICE_PAPER_SOURCE = 3203,
    IDS_CHOICE_COPIES = 3210,
    IDS_CHOICE_COLLATE = 3211,
    IDS_CHOICE_SORT_METHOD = 3220,
    IDS_CHOICE_DUPLEX = 3230,
    IDS_CHOICE_TONER_SAVE = 3261,
    IDS_CHOICE_REVERSE_ORDER = 3262,
    IDS_CHOICE_TEXT_AS_BLACK = 3263,
    IDS_CHOICE_BLANK_PAGES = 3264,
    IDS_CHOICE_PRINT_QUALITY = 3290,
    IDS_CHOICE_COLOR_MODE = 3291,
    IDS_COMPANION_STOPPED = 20044,  // the companion did not end in time and was stopped
};

// Looks up a section-0 text (NULL when there is none).
using SaveTextLookup = std::function<const char*(WORD)>;

// The message for a save that did not save both halves: IDS_CANNOT_SAVE, what was saved, and the
// reason of the half that failed. The owner of a directory another user made is named by account
// name (its user id when the system has no account for it). When the queue's defaults were not
// changed, the choices that do not last (outcome.notLasting) are named, by the window's own name
// for each where it has one, else by the PPD's. A companion program that was stopped may have
// changed them: the message says only that.
std::string SaveFailureText(const SaveOutcome& outcome, const SaveTextLookup& lookup);

// The message for a failed installation of the custom papers: IDS_CANNOT_SAVE and the reason.
std::string CustomPaperFailureText(CompanionResult result, const SaveTextLookup& lookup);
