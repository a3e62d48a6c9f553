// Adoption of overlay files: a program outside the package leaves files for a user in the
// temporary overlay directory ("<tmp overlay dir>/<user>"); the settings program moves them into
// the user's conf overlay directory while it holds the user's overlay lock ("<conf>/<user>/
// overlay.lock"), so that producer and settings program never work on that directory at the same
// time. The lock is the user's own: the user's conf directory lets nobody else make, replace or
// lock it, so no other account can keep a user's files from being adopted.
//
// The temporary tree is writable by every user, so nothing found there is trusted. The source is
// reached from the system's temporary directory one level at a time without following a link; each
// level must be root's or the user's and closed to others unless sticky, and the source directory
// itself the user's. Only the user's own regular files with a single name are taken, each copy is
// no more open than its source, and a source is removed only after its whole content is in place.
// The target is reached the same way below the installed conf directory and must be the user's.
#pragma once

// Moves every such file of the current user's temporary overlay directory into the user's conf
// overlay directory (user from LOGNAME, else USER), replacing files of the same name. Each copy
// goes to a temporary file in the target directory and is renamed over the target only when every
// byte was read and written; a file that failed keeps its source and leaves the target as it was.
// When another process holds the overlay lock for more than about a second, nothing is moved (the
// files wait for the next start). Returns the number of files moved; 0 when there is no user, no
// usable source or target directory, or no lock. When a source directory is there but its files
// are not taken (a level refused, no target, no lock), standard error says why.
int AdoptOverlayFiles();
