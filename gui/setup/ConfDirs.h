// The user's own directories under the package's conf directory: the directory that holds the
// saved-settings files and its overlay directory, made when the settings program's window is built.
#pragma once

#include "core/util/OwnedPlace.h"

// Makes the current user's conf directory and its overlay directory ("<conf>/<user>/overlay", user
// from LOGNAME, else USER, else the account name) level by level through descriptors, never
// following a symbolic link, and closes both to every other user but the print system's, who may
// pass through them to the saved settings (UserConfDir.h: mode 0710 with an access-list entry, else
// 0711). Every regular file of the user's in the conf directory gets the access a save gives the
// saved-settings file, so that files an earlier version left readable by every local user are
// closed at the first start; a file left readable by all (no access lists, no group possible) or
// that could not be changed is named on standard error. False when no user is found or the user
// name is not a safe path component, or when a level cannot be made, is another user's (it is then
// left as it is) or its mode cannot be set; *pFailure (if given) then names the level, its owner
// and the errno.
bool MakeConfDirs(PlaceFailure* pFailure = nullptr);
