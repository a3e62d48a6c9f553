// The overlay lock: an empty file that processes of any user lock exclusively while they move
// files out of the temporary overlay directory.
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

// Releases the lock and closes the descriptor; nothing for a negative descriptor.
void CloseLockFile(int fd);
