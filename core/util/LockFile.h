// Lock files: empty files that processes lock exclusively (lockf, the whole file) while they work
// on what the lock guards. A lock shared by every user lives in a tree every user may write to;
// a user's own lock lives in a directory only that user (or root) may write to, so that no other
// account can make it first, replace it or hold it.
#pragma once

// Makes the missing parent directories of pszPath (mode 1777: shared by every user, none may remove
// another's entries) and the lock file (mode 0666, so that every user can lock it) whatever the
// caller's umask, and waits for an exclusive lock on the whole file. The lock lives in a tree every
// user may write to, so no level of the path and not the file itself is followed when it is a
// symbolic link (ELOOP), and anything but a regular file is refused (EINVAL). An existing lock file
// is taken whoever made it; it is never truncated or written. The descriptor, or -1 with errno set.
int OpenLockFile(const char* pszPath);

// OpenLockFile, but without waiting on a lock that someone holds: a few tries over about a second,
// then -1 with errno EWOULDBLOCK. For a program that must not hang at start because another user's
// process keeps the lock.
int TryOpenLockFile(const char* pszPath);

// The calling user's own lock: the file pszName in the open directory dirFd, tried like
// TryOpenLockFile (about a second, then -1 with errno EWOULDBLOCK). The directory must belong to
// the effective user and be writable by nobody else (EPERM otherwise): then no other account can
// make the file or put another in its place. A missing file is made with mode 0600; an existing
// one must be a regular file (EINVAL) of the user's (EPERM), is never followed when it is a
// symbolic link (ELOOP), and is given mode 0600 when it has another, so that no other account can
// open it at all (a read lock, which needs only read access, would keep the lock from the user).
// It is never truncated or written. The descriptor, or -1 with errno set.
int TryOpenOwnLockFileAt(int dirFd, const char* pszName);

// Releases the lock and closes the descriptor; nothing for a negative descriptor.
void CloseLockFile(int fd);
