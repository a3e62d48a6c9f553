/*
 * Opens and makes directories and files while checking that each belongs to a given user or to
 * root and is not writable by others. IsOwnedPlace is the shared ownership and mode test.
 * OpenOwnedDir and OpenOwnedFileAt apply it to the stat of the descriptor actually opened, not to
 * the path, and refuse a final symbolic link. TakeOwnedDirAt makes or opens a directory and
 * refuses one the effective user does not own. MakeOwnedDirAt adds the exact mode on top of that,
 * and MakeOwnedDir wraps it for a path, returning an errno value instead of a descriptor.
 */
#include "core/util/OwnedPlace.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// The errno of a failed open of a directory without following links: ELOOP for a symbolic link
// (which O_DIRECTORY may report as ENOTDIR), else the open's own.
int DirOpenError(const char* pszPath, int err)
{
    struct stat st;
    // The lstat only tells a link apart from other non-directories; it never turns the failure
    // into success.
    if (err == ENOTDIR && lstat(pszPath, &st) == 0 && S_ISLNK(st.st_mode)) {
        return ELOOP;
    }
    return err;
}

// The descriptor when err is 0; otherwise it is closed and -1 returned with errno err.
int KeepOrClose(int fd, int err)
{
    if (err != 0) {
        close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

}  // namespace

bool LookupUserId(const char* pszUser, uid_t* puid)
{
    if (pszUser == nullptr || pszUser[0] == '\0' || puid == nullptr) {
        return false;
    }
    long cbBuffer = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when there is no fixed limit, so the buffer falls back to 16384 bytes.
    std::vector<char> buffer(cbBuffer > 0 ? static_cast<size_t>(cbBuffer) : 16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    // ERANGE means the buffer is too small, so it doubles: 16384, 32768, and so on up to 1048576,
    // after which the loop stops. A missing user or any other error leaves found null, and the
    // function returns false.
    while (getpwnam_r(pszUser, &pw, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    if (found == nullptr) {
        return false;
    }
    *puid = found->pw_uid;
    return true;
}

bool IsOwnedPlace(const struct stat& st, uid_t uid, const char* pszWhat, std::string* pstrWhy)
{
    std::string why;
    // A root-owned place counts as owned. Ownership is tested before the write bits, so a place
    // failing both is reported by its owner.
    if (st.st_uid != uid && st.st_uid != 0) {
        why = std::string(pszWhat) + " belongs to user id " + std::to_string(st.st_uid);
    } else if ((st.st_mode & kWritableByOthers) != 0) {
        why = std::string(pszWhat) + " is writable by other users";
    } else {
        return true;
    }
    if (pstrWhy != nullptr) {
        *pstrWhy = why;
    }
    return false;
}

int OpenOwnedDir(const char* pszPath, uid_t uid, std::string* pstrWhy)
{
    // O_PATH: a directory its owner keeps unreadable (only enterable) is still the owner's.
    const int fd = open(pszPath, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int err = DirOpenError(pszPath, errno);
        if (pstrWhy != nullptr) {
            *pstrWhy = err == ELOOP     ? "the directory is a symbolic link"
                       : err == ENOTDIR ? "the directory is no directory"
                                        : "the directory cannot be opened";
        }
        errno = err;
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !IsOwnedPlace(st, uid, "the directory", pstrWhy)) {
        close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

int OpenOwnedFileAt(int dirFd, const char* pszName, uid_t uid, std::string* pstrWhy)
{
    // O_NONBLOCK keeps an open of a FIFO from hanging before the regular-file check refuses it.
    const int fd = openat(dirFd, pszName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (pstrWhy != nullptr) {
            *pstrWhy = err == ELOOP ? "the file is a symbolic link" : "the file cannot be opened";
        }
        errno = err;
        return -1;
    }
    struct stat st;
    int err = 0;
    if (fstat(fd, &st) != 0) {
        err = errno;
    } else if (!S_ISREG(st.st_mode)) {
        if (pstrWhy != nullptr) {
            *pstrWhy = "the file is not a regular file";
        }
        err = EINVAL;
    } else if (!IsOwnedPlace(st, uid, "the file", pstrWhy)) {
        err = EPERM;
    }
    return KeepOrClose(fd, err);
}

int TakeOwnedDirAt(int parentFd, const char* pszName, mode_t makeMode, uid_t* pOwner)
{
    if (pszName == nullptr || pszName[0] == '\0') {
        errno = EINVAL;
        return -1;
    }
    // EEXIST falls through, so an existing directory is opened and judged by its owner below. Its
    // mode is left as it is here.
    if (mkdirat(parentFd, pszName, makeMode & 07777 & ~kWritableByOthers) != 0 && errno != EEXIST) {
        return -1;
    }
    // The directory is opened O_RDONLY rather than O_PATH so that MakeOwnedDirAt can fchmod it.
    const int fd = openat(parentFd, pszName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        struct stat st;
        if (err == ENOTDIR && fstatat(parentFd, pszName, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
            err = ELOOP;
        }
        errno = err;
        return -1;
    }
    struct stat st;
    int err = 0;
    if (fstat(fd, &st) != 0) {
        // The owner is compared with the effective user, not with any uid passed in.
        err = errno;
    } else if (st.st_uid != geteuid()) {
        // Someone else made it first (the parent lets every user make directories): refused, and
        // its mode is not touched.
        if (pOwner != nullptr) {
            *pOwner = st.st_uid;
        }
        err = EPERM;
    }
    return KeepOrClose(fd, err);
}

int MakeOwnedDirAt(int parentFd, const char* pszName, mode_t mode, uid_t* pOwner)
{
    const int fd = TakeOwnedDirAt(parentFd, pszName, mode, pOwner);
    if (fd < 0) {
        return -1;
    }
    const mode_t finalMode = mode & 07777 & ~kWritableByOthers;
    struct stat st;
    // The umask may have cleared bits that mkdirat was given. fchmod restores finalMode, and runs
    // only when the mode differs.
    const bool bFailed = fstat(fd, &st) != 0 || ((st.st_mode & 07777) != finalMode && fchmod(fd, finalMode) != 0);
    return KeepOrClose(fd, bFailed ? errno : 0);
}

int MakeOwnedDir(const char* pszPath, mode_t mode)
{
    if (pszPath == nullptr || pszPath[0] == '\0') {
        return EINVAL;
    }
    const std::string path(pszPath);
    const size_t slash = path.find_last_of('/');
    // Examples: "a" gives parent "." and name "a"; "/a" gives "/" and "a"; "x/y" gives "x" and
    // "y". A trailing slash leaves the name empty, and TakeOwnedDirAt then fails with EINVAL.
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const int parentFd = open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        return errno;
    }
    const int fd = MakeOwnedDirAt(parentFd, name.c_str(), mode);
    // errno is saved before the close calls, which could change it.
    const int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        close(fd);
    }
    close(parentFd);
    return err;
}
