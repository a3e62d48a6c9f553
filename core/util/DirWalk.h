// Reaching a directory through a tree that other users may write to (the temporary tree, the conf
// tree) by descriptors, one level at a time. A symbolic link planted at any level is never followed,
// and each level is judged on the directory actually opened, so nothing swapped in between a check
// and a use can redirect the walk.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

// What a level must be for the walk to pass it.
enum class DirLevelCheck {
    // Any real directory.
    NoLink,
    // A real directory owned by root or by the walk's user that others may not write to, unless it
    // is sticky (then nobody but its owner, root and an entry's owner may remove or rename entries).
    // Write access for the group is left to the owner's choice.
    Trusted,
};

struct DirWalk {
    DirLevelCheck check;
    uid_t uid;        // the user besides root whose levels DirLevelCheck::Trusted accepts
    mode_t makeMode;  // 0: a missing level fails the walk; else it is made with exactly this mode
};

// Whether an opened directory passes DirLevelCheck::Trusted for uid.
bool IsTrustedDirLevel(const struct stat& st, uid_t uid);

// Opens pszRelative (components separated by '/', empty for baseFd itself) below the open directory
// baseFd, one component at a time, never following a symbolic link. With walk.makeMode set, a
// missing level is made with that mode whatever the umask, and an existing level that the calling
// user owns and that others may write without the sticky bit gets the sticky bit: such levels are
// shared by every user. An O_PATH descriptor (close-on-exec) of the last level, or -1 with errno
// set: ELOOP for a symbolic link, ENOTDIR for something that is no directory, ENOENT for a missing
// level, EPERM for a level walk.check refuses, EINVAL for a "." or ".." component.
int OpenDirBelow(int baseFd, const char* pszRelative, const DirWalk& walk);
