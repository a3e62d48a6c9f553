// The user's own directories under the package's conf directory: the directory that holds the
// saved-settings files and its overlay directory, made when the settings program's window is built.
#pragma once

#include "core/util/OwnedPlace.h"

// Makes the current user's conf directory and its overlay directory ("<conf>/<user>/overlay", user
// from LOGNAME, else USER, else the account name) level by level through descriptors, never
// following a symbolic link, and gives both mode 0755 (kUserConfDirMode) so that the filter,
// running as the print system's user, reads the saved settings and accepts them. False when no
// user is found or the user name is not a safe path component, or when a level cannot be made, is
// another user's (it is then left as it is) or its mode cannot be set; *pFailure (if given) then
// names the level, its owner and the errno.
bool MakeConfDirs(PlaceFailure* pFailure = nullptr);
