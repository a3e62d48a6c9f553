// Why the job's PPD could not be had, logged at the error level before the job gives up: the PPD
// file that did not open and why, or the queue whose PPD the scheduler did not hand over, with the
// scheduler's name and its answer. libcups's own error state is read from the library the job
// bound; a library without those entries gives the names alone.
#pragma once

#include "core/binding/CupsLibrary.h"

// After the PPD file at pszPath did not open; err is errno as the failed open left it.
void LogPpdFileFailure(const tagCUPSFUNC* pCups, const char* pszPath, int err);

// After the scheduler's copy of queue pszQueue's PPD could not be fetched or opened.
void LogQueuePpdFailure(const tagCUPSFUNC* pCups, const char* pszQueue);
