// The user's own directory in the package's conf directory ("<conf>/<user>"), which holds the
// saved-settings files, the overlay directory and the user's overlay lock. Every local user may
// make directories in the conf directory, and the filter, running as the print system's user, reads
// the files there: the settings program makes the user's levels closed to every other user but
// that one, who may only pass through them (GrantPrintSystemPassage), and the filter's reader
// accepts exactly what that allows (owned by the user or root, writable by nobody else).
#pragma once

#include "core/util/OwnedPlace.h"

#include <sys/stat.h>

#include <string>
#include <vector>

// The user's directory and its overlay directory as stat shows them: only the owner lists or
// changes them; the print system's user passes through them by an access-list entry (the mask as
// the group bits), or, where the file system keeps no access lists, every user may pass through
// (the fallback).
inline constexpr mode_t kUserConfDirMode = 0710;
inline constexpr mode_t kUserConfDirFallbackMode = 0711;
static_assert((kUserConfDirMode & kWritableByOthers) == 0, "the reader must accept the directory the writer makes");
static_assert((kUserConfDirFallbackMode & kWritableByOthers) == 0, "the reader must accept the fallback too");
static_assert((kUserConfDirFallbackMode & S_IXOTH) != 0, "without an entry the print system's user passes as others");

// The overlay directory's name inside the user's directory.
inline constexpr const char kUserOverlayDirName[] = "overlay";
// The user's overlay lock inside the user's directory (see gui/setup/OverlayAdoption.h).
inline constexpr const char kUserOverlayLockName[] = "overlay.lock";

// Opens the user's directory pszDir (from GetUserConfPath), making it when missing, and the conf
// directory above it too when that is missing (tests, a package not installed yet). The user's
// level is made and checked by descriptor (TakeOwnedDirAt): a directory another user made first, a
// symbolic link or anything else is refused and never changed. It is then closed to everyone but
// the print system's user, who may pass through it (GrantPrintSystemPassage), whatever the umask or
// an earlier version left. A descriptor (O_RDONLY, O_DIRECTORY, close-on-exec), or -1 with errno
// set and *pFailure (if given) naming the level that failed (and its owner for EPERM).
int OpenUserConfDir(const char* pszDir, PlaceFailure* pFailure);

// A file of the user's directory that could not be given a saved file's access, or only the
// fallback that every local user may read (err 0).
struct ConfFileAccess {
    std::string name;
    int err = 0;
};

// Gives every regular file the calling user owns in the open user's directory dirFd the access a
// save gives the saved-settings file (GrantPrintSystemRead), so that files written by earlier
// versions (mode 0644, readable by every local user) are closed too. Each entry is opened by
// descriptor without following a symbolic link; links, directories, other kinds of files, files
// of other owners and files with a second name (a hard link) are left as they are, and so is the
// overlay lock (kUserOverlayLockName), which stays closed to everyone but the user. The files left readable by every user or that failed are
// added to *pOpen (when given).
void CloseUserConfFiles(int dirFd, std::vector<ConfFileAccess>* pOpen);

// OpenUserConfDir, its files closed (CloseUserConfFiles), then the overlay directory in it made and
// closed the same way. True when both directories are in place; else false with *pFailure (if
// given) set. *pOpen as for CloseUserConfFiles.
bool MakeUserConfDirs(const char* pszDir, PlaceFailure* pFailure, std::vector<ConfFileAccess>* pOpen = nullptr);
