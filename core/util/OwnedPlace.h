// Files that one user's settings keep in a tree every local user can write to (the saved-settings
// directory). A program reading them on that user's behalf takes only what the user (or root) put
// there; the user's own program makes its directory so that nobody else can.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

// The permission bits that would let someone other than the owner change a place's contents. A
// place of the user's has none of them: the reader below refuses one that has, and the making side
// never sets them.
inline constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

// A place that could not be made or used, for a message that names it: the errno, the path of the
// directory or file, and (for EPERM) the user id that owns it.
struct PlaceFailure {
    int err = 0;
    std::string path;
    uid_t owner = static_cast<uid_t>(-1);
};

// The user id of a user name; false when the name is unknown (or NULL).
bool LookupUserId(const char* pszUser, uid_t* puid);

// Whether an opened file or directory may be trusted as the user's: owned by uid or by root, and
// writable by neither its group nor others. When not, *pstrWhy (if given) says why, naming pszWhat.
bool IsOwnedPlace(const struct stat& st, uid_t uid, const char* pszWhat, std::string* pstrWhy);

// Opens a directory of the user's: the last component is not followed when it is a symbolic link,
// and the directory must pass IsOwnedPlace. A descriptor (O_PATH, close-on-exec) to open its files
// by, or -1 with errno and *pstrWhy set: ENOENT when it does not exist, ELOOP or ENOTDIR for a
// link or something else, EPERM when IsOwnedPlace refuses it.
int OpenOwnedDir(const char* pszPath, uid_t uid, std::string* pstrWhy);

// Opens a regular file in an owned directory (openat, not following a symbolic link, without
// blocking on a FIFO) and checks it with IsOwnedPlace. The descriptor (close-on-exec), or -1 with
// errno set and *pstrWhy saying why: ENOENT when the file does not exist, ELOOP for a symbolic
// link, EINVAL for something other than a regular file, EPERM when IsOwnedPlace refuses it.
int OpenOwnedFileAt(int dirFd, const char* pszName, uid_t uid, std::string* pstrWhy);

// Makes the calling user's own directory pszName in the directory parentFd (mkdirat with makeMode
// without the group and others write bits, narrowed by the umask), or takes an existing one, and
// opens it without following a symbolic link: it must be a directory owned by the effective user.
// An existing directory keeps its mode. The descriptor (O_RDONLY, O_DIRECTORY, close-on-exec), or
// -1 with errno set: EPERM for a directory owned by someone else (*pOwner, if given, is then its
// owner), ELOOP for a symbolic link, ENOTDIR for something else, else the errno of the failing
// mkdirat or openat.
int TakeOwnedDirAt(int parentFd, const char* pszName, mode_t makeMode, uid_t* pOwner = nullptr);

// TakeOwnedDirAt, then the directory's mode set to `mode` without the group and others write bits,
// whatever the umask made of it or an earlier program left (else -1 with the errno of fchmod).
int MakeOwnedDirAt(int parentFd, const char* pszName, mode_t mode, uid_t* pOwner = nullptr);

// MakeOwnedDirAt for a path (its parent must exist). 0, or an errno as above (ENOENT without a
// parent, EINVAL for a NULL or empty path).
int MakeOwnedDir(const char* pszPath, mode_t mode);
