// The user's own directory in the package's conf directory ("<conf>/<user>"), which holds the
// saved-settings files and the overlay directory. Every local user may make directories in the
// conf directory, and the filter, running as the print system's user, reads the files there: the
// settings program makes the user's levels with the one mode below, and the filter's reader
// accepts exactly what that mode allows (owned by the user or root, writable by nobody else).
#pragma once

#include "core/util/OwnedPlace.h"

#include <sys/stat.h>

// The user's directory and its overlay directory: only the owner writes; the print system's user
// may enter and read it. Set explicitly after making, so a umask of 077 or 002 changes nothing.
inline constexpr mode_t kUserConfDirMode = 0755;
static_assert((kUserConfDirMode & kWritableByOthers) == 0, "the reader must accept the directory the writer makes");
static_assert((kUserConfDirMode & S_IXOTH) != 0, "the print system's user must be able to enter the directory");

// The overlay directory's name inside the user's directory.
inline constexpr const char kUserOverlayDirName[] = "overlay";

// Opens the user's directory pszDir (from GetUserConfPath), making it when missing, and the conf
// directory above it too when that is missing (tests, a package not installed yet). The user's
// level is made and checked by descriptor (MakeOwnedDirAt): a directory another user made first, a
// symbolic link or anything else is refused and never changed. Its mode becomes kUserConfDirMode.
// A descriptor (O_RDONLY, O_DIRECTORY, close-on-exec), or -1 with errno set and *pFailure (if given)
// naming the level that failed (and its owner for EPERM).
int OpenUserConfDir(const char* pszDir, PlaceFailure* pFailure);

// OpenUserConfDir, then the overlay directory in it made and checked the same way. True when both
// are in place with kUserConfDirMode; else false with *pFailure (if given) set.
bool MakeUserConfDirs(const char* pszDir, PlaceFailure* pFailure);
