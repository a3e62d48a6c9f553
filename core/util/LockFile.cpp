#include "core/util/LockFile.h"

#include "core/util/DirWalk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// Every user must be able to create, open and lock the file. The directories are shared by every
// user, so they are sticky: nobody may remove or replace the lock file another user made.
constexpr mode_t kLockDirMode = 01777;
constexpr mode_t kLockFileMode = 0666;
// A user's own lock: only that user (and root) may open it for writing, so only they can lock it.
constexpr mode_t kOwnLockFileMode = 0600;

// TryOpenLockFile: this many tries, this far apart (about a second in all).
constexpr int kLockTries = 10;
constexpr long kLockRetryNanoseconds = 100L * 1000L * 1000L;

// Opening an existing file and creating a missing one: a few rounds in case another process
// creates or removes the file between the two.
constexpr int kOpenRounds = 4;

enum class LockWait { Block, Try };

int FailClosing(int fd, int err)
{
    close(fd);
    errno = err;
    return -1;
}

// The parent directory of pszPath opened by walking it level by level (made when missing).
int OpenParent(const char* pszPath, std::string* pName)
{
    const char* lastSlash = std::strrchr(pszPath, '/');
    const std::string parent =
        lastSlash != nullptr ? std::string(pszPath, static_cast<size_t>(lastSlash - pszPath)) : "";
    *pName = lastSlash != nullptr ? lastSlash + 1 : pszPath;
    const int base = open(pszPath[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (base < 0) {
        return -1;
    }
    const int fd = OpenDirBelow(base, parent.c_str(), DirWalk{DirLevelCheck::NoLink, geteuid(), kLockDirMode});
    const int err = errno;
    close(base);
    errno = err;
    return fd;
}

// The lock file in dirFd, read-write, never through a link. An existing file is opened without
// O_CREAT: in a sticky directory the kernel may refuse O_CREAT on a file another user owns, and
// the lock file is shared by all users.
int OpenLockFileIn(int dirFd, const char* pszName)
{
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (int round = 0; round < kOpenRounds; ++round) {
        int fd = openat(dirFd, pszName, kFlags);
        if (fd >= 0 || errno != ENOENT) {
            return fd;
        }
        fd = openat(dirFd, pszName, kFlags | O_CREAT | O_EXCL, kLockFileMode);
        if (fd >= 0) {
            if (fchmod(fd, kLockFileMode) != 0) {  // the umask does not decide who may lock it
                return FailClosing(fd, errno);
            }
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    errno = EAGAIN;
    return -1;
}

int Lock(int fd, LockWait wait)
{
    if (wait == LockWait::Block) {
        while (lockf(fd, F_LOCK, 0) != 0) {
            if (errno != EINTR) {
                return -1;
            }
        }
        return 0;
    }
    for (int tries = 1;; ++tries) {
        if (lockf(fd, F_TLOCK, 0) == 0) {
            return 0;
        }
        if (errno != EACCES && errno != EAGAIN && errno != EINTR) {
            return -1;
        }
        if (tries == kLockTries) {
            errno = EWOULDBLOCK;
            return -1;
        }
        const struct timespec pause = {0, kLockRetryNanoseconds};
        nanosleep(&pause, nullptr);
    }
}

int OpenAndLock(const char* pszPath, LockWait wait)
{
    if (pszPath == nullptr || pszPath[0] == '\0') {
        errno = EINVAL;
        return -1;
    }
    std::string name;
    int fd = -1;
    try {
        const int dir = OpenParent(pszPath, &name);
        if (dir < 0) {
            return -1;
        }
        fd = OpenLockFileIn(dir, name.c_str());
        const int err = errno;
        close(dir);
        errno = err;
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return -1;
    }
    if (fd < 0) {
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        return FailClosing(fd, errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return FailClosing(fd, EINVAL);
    }
    if (Lock(fd, wait) != 0) {
        return FailClosing(fd, errno);
    }
    return fd;
}

}  // namespace

int OpenLockFile(const char* pszPath)
{
    return OpenAndLock(pszPath, LockWait::Block);
}

int TryOpenLockFile(const char* pszPath)
{
    return OpenAndLock(pszPath, LockWait::Try);
}

int TryOpenOwnLockFileAt(int dirFd, const char* pszName)
{
    if (pszName == nullptr || pszName[0] == '\0' || std::strchr(pszName, '/') != nullptr) {
        errno = EINVAL;
        return -1;
    }
    const uid_t uid = geteuid();
    struct stat st;
    if (fstat(dirFd, &st) != 0) {
        return -1;
    }
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return -1;
    }
    if (st.st_uid != uid || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        errno = EPERM;
        return -1;
    }
    const int fd =
        openat(dirFd, pszName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kOwnLockFileMode);
    if (fd < 0) {
        return -1;
    }
    if (fstat(fd, &st) != 0) {
        return FailClosing(fd, errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return FailClosing(fd, EINVAL);
    }
    if (st.st_uid != uid) {
        return FailClosing(fd, EPERM);
    }
    if ((st.st_mode & 07777) != kOwnLockFileMode && fchmod(fd, kOwnLockFileMode) != 0) {
        return FailClosing(fd, errno);
    }
    if (Lock(fd, LockWait::Try) != 0) {
        return FailClosing(fd, errno);
    }
    return fd;
}

void CloseLockFile(int fd)
{
    if (fd < 0) {
        return;
    }
    (void)lockf(fd, F_ULOCK, 0);
    close(fd);
}
