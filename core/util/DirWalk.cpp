#include "core/util/DirWalk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// Closes a descriptor on every way out of a scope.
class ScopedFd {
public:
    explicit ScopedFd(int fd) : m_fd(fd) {}
    ~ScopedFd()
    {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd)
    {
        if (m_fd >= 0) {
            close(m_fd);
        }
        m_fd = fd;
    }

private:
    int m_fd;
};

bool WritableByOthersWithoutSticky(mode_t mode)
{
    return (mode & S_IWOTH) != 0 && (mode & S_ISVTX) == 0;
}

// Sets the mode of the directory open as an O_PATH descriptor (fchmod needs a real open).
int SetDirMode(int levelFd, mode_t mode)
{
    ScopedFd dir(openat(levelFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || fchmod(dir.get(), mode) != 0) {
        return errno;
    }
    return 0;
}

// Opens one level below parentFd without following a link, making it first when asked.
int OpenLevel(int parentFd, const std::string& name, const DirWalk& walk, bool* pMade)
{
    *pMade = false;
    if (walk.makeMode != 0) {
        if (mkdirat(parentFd, name.c_str(), walk.makeMode) == 0) {
            *pMade = true;
        } else if (errno != EEXIST) {
            return -1;
        }
    }
    const int fd = openat(parentFd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOTDIR) {
        // O_DIRECTORY reports a symbolic link as ENOTDIR; say which it was.
        struct stat st;
        if (fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
            errno = ELOOP;
        } else {
            errno = ENOTDIR;
        }
    }
    return fd;
}

}  // namespace

bool IsTrustedDirLevel(const struct stat& st, uid_t uid)
{
    return S_ISDIR(st.st_mode) && (st.st_uid == 0 || st.st_uid == uid) && !WritableByOthersWithoutSticky(st.st_mode);
}

int OpenDirBelow(int baseFd, const char* pszRelative, const DirWalk& walk)
{
    if (pszRelative == nullptr) {
        errno = EINVAL;
        return -1;
    }
    ScopedFd current(openat(baseFd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (current.get() < 0) {
        return -1;
    }
    const char* p = pszRelative;
    while (*p != '\0') {
        const char* end = std::strchr(p, '/');
        const size_t len = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
        if (len == 0) {  // a run of slashes
            ++p;
            continue;
        }
        const std::string name(p, len);
        p += len;
        if (name == "." || name == "..") {
            errno = EINVAL;  // a walk only ever goes down
            return -1;
        }
        bool made = false;
        ScopedFd level(OpenLevel(current.get(), name, walk, &made));
        if (level.get() < 0) {
            return -1;
        }
        struct stat st;
        if (fstat(level.get(), &st) != 0) {
            return -1;
        }
        if (walk.makeMode != 0 && st.st_uid == geteuid()) {
            // Made just now: its mode exactly, not what the umask left of it. Found open to others
            // and ours: shared, so nobody may remove or replace another user's entries in it.
            const mode_t wanted = made ? walk.makeMode : ((st.st_mode & 07777) | S_ISVTX);
            if ((made || WritableByOthersWithoutSticky(st.st_mode)) && (st.st_mode & 07777) != wanted) {
                const int err = SetDirMode(level.get(), wanted);
                if (err != 0 || fstat(level.get(), &st) != 0) {
                    errno = err != 0 ? err : errno;
                    return -1;
                }
            }
        }
        if (walk.check == DirLevelCheck::Trusted && !IsTrustedDirLevel(st, walk.uid)) {
            errno = EPERM;
            return -1;
        }
        current.reset(level.release());
    }
    return current.release();
}
