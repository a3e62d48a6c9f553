// How long the settings program waits for the print system and for the companion program before
// it gives up and tells the user. A scheduler that accepts connections and never answers would
// otherwise hold the program for a minute or more per request.
#pragma once

// One request to the print system (the destination list, one queue's PPD). A working scheduler
// answers these within a fraction of a second, a busy remote one within a few seconds.
inline constexpr int kPrintSystemWaitMs = 10000;

// The whole listing at start: the destination list and every queue's PPD together. A scheduler
// that answers the list and then slows down or stops would otherwise keep the window empty for
// one request's limit per queue.
inline constexpr int kStartWaitMs = 15000;

// One run of the companion program: it makes a few requests to the scheduler itself and may
// upload a PPD.
inline constexpr int kCompanionWaitMs = 30000;

// After the time limit the companion is asked to stop (SIGTERM); one that has not ended after this
// long is killed.
inline constexpr int kCompanionStopGraceMs = 2000;
