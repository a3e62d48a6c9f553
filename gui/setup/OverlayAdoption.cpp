#include "gui/setup/OverlayAdoption.h"

#include "core/InstallPaths.h"
#include "core/util/Descriptor.h"
#include "core/util/DirWalk.h"
#include "core/util/LockFile.h"
#include "core/util/SafeName.h"
#include "core/util/UserConfDir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr size_t kCopyChunk = 4096;
// The most a copy may allow: what a file the user creates gets, further narrowed by the umask and
// by the source's own mode.
constexpr mode_t kTargetMode = 0666;
// Tries at a free temporary name in the target directory.
constexpr int kTempNameTries = 16;

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes it now; false when close reports an error (a write that did not reach the file).
    bool Reset()
    {
        bool ok = true;
        if (m_fd >= 0) {
            ok = close(m_fd) == 0;
            m_fd = -1;
        }
        return ok;
    }
    int Release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

class LockHolder {
public:
    explicit LockHolder(int fd) : m_fd(fd) {}
    ~LockHolder() { CloseLockFile(m_fd); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

const char* CurrentUser()
{
    if (const char* logname = std::getenv("LOGNAME")) {
        return logname;
    }
    return std::getenv("USER");
}

// The part of a fixed location below one of its parents ("orvalen/printer/overlay/" of the
// temporary overlay directory below "/tmp/").
std::string Below(const char* path, const char* parent)
{
    const size_t n = std::strlen(parent);
    return std::strncmp(path, parent, n) == 0 ? std::string(path + n) : std::string();
}

// The user's directory at `relative` below the open directory base, walked level by level: every
// level root's or the user's and closed to others unless sticky, the last one the user's own. An
// O_PATH descriptor, or -1 with errno set (ENOENT for a missing level, EPERM for one refused).
int OpenUsersDirBelow(int base, const std::string& relative, uid_t uid)
{
    Fd dir(OpenDirBelow(base, relative.c_str(), DirWalk{DirLevelCheck::Trusted, uid, 0}));
    struct stat st {};
    if (!dir.valid() || fstat(dir.get(), &st) != 0) {
        return -1;
    }
    if (st.st_uid != uid) {
        errno = EPERM;
        return -1;
    }
    return dir.Release();
}

// The same below the fixed location `base`. The base is the system's own (the temporary directory,
// the installed conf directory); it may be reached through the system's links, but must pass the
// same check.
int OpenUsersDir(const char* base, const std::string& relative, uid_t uid)
{
    Fd baseFd(open(orv::InstalledPath(base).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (!baseFd.valid() || fstat(baseFd.get(), &st) != 0) {
        return -1;
    }
    if (!IsTrustedDirLevel(st, uid)) {
        errno = EPERM;
        return -1;
    }
    return OpenUsersDirBelow(baseFd.get(), relative, uid);
}

// Says on standard error why the files waiting in the temporary overlay directory were not taken.
void ReportSkipped(const std::string& source, const std::string& why)
{
    std::fprintf(stderr, "The overlay files in %s were not adopted: %s; they stay there for the next start\n",
                 source.c_str(), why.c_str());
}

std::string PlaceError(const std::string& path, int err)
{
    return "cannot use " + path + " (" + std::strerror(err) + ")";
}

mode_t CurrentUmask()
{
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// A new file of the given mode in targetDir under a name of its own; its descriptor, or -1.
int CreateTempFile(int targetDir, mode_t mode, std::string* pName)
{
    static unsigned counter = 0;
    for (int tries = 0; tries < kTempNameTries; ++tries) {
        *pName = ".adopting." + std::to_string(getpid()) + "." + std::to_string(counter++);
        const int fd = openat(targetDir, pName->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Copies the open source into a new file of the given mode in targetDir and renames it over name.
// True only when every byte arrived and the file was closed without error.
bool CopyInto(int source, mode_t mode, int targetDir, const char* name)
{
    std::string temp;
    Fd out(CreateTempFile(targetDir, mode, &temp));
    if (!out.valid()) {
        return false;
    }
    bool ok = fchmod(out.get(), mode) == 0;
    char buffer[kCopyChunk];
    while (ok) {
        const ssize_t got = ReadUpTo(source, buffer, sizeof buffer);
        if (got < 0) {
            ok = false;
        } else if (got == 0) {
            break;
        } else if (WriteAll(out.get(), buffer, static_cast<size_t>(got)) != 0) {
            ok = false;
        }
    }
    if (!out.Reset()) {
        ok = false;
    }
    if (ok && renameat(targetDir, temp.c_str(), targetDir, name) != 0) {
        ok = false;
    }
    if (!ok) {
        unlinkat(targetDir, temp.c_str(), 0);
    }
    return ok;
}

// One directory entry: moved when it is the user's own regular file with no other name (a second
// name could be a hard link to a file kept elsewhere) and it copies completely.
bool AdoptEntry(int sourceDir, const char* name, int targetDir, uid_t uid, mode_t umaskBits)
{
    Fd source(openat(sourceDir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!source.valid() || fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != uid ||
        st.st_nlink != 1) {
        return false;
    }
    const mode_t mode = st.st_mode & kTargetMode & ~umaskBits;
    if (!CopyInto(source.get(), mode, targetDir, name)) {
        return false;
    }
    return unlinkat(sourceDir, name, 0) == 0;
}

}  // namespace

int AdoptOverlayFiles()
{
    const char* user = CurrentUser();
    if (!IsSafeNameComponent(user)) {
        return 0;
    }
    const uid_t uid = geteuid();
    const std::string sourcePath = orv::InstalledPath(orv::kTmpOverlayDir) + user;
    Fd source(OpenUsersDir(orv::kTmpDir, Below(orv::kTmpOverlayDir, orv::kTmpDir) + user, uid));
    if (!source.valid()) {
        // No directory is the usual case: nothing was left for the user.
        if (errno != ENOENT) {
            ReportSkipped(sourcePath, PlaceError(sourcePath, errno));
        }
        return 0;
    }
    const std::string confPath = orv::InstalledPath(orv::kConfDir) + user;
    Fd conf(OpenUsersDir(orv::kConfDir, user, uid));
    if (!conf.valid()) {
        ReportSkipped(sourcePath, PlaceError(confPath, errno));
        return 0;
    }
    Fd target(OpenUsersDirBelow(conf.get(), kUserOverlayDirName, uid));
    if (!target.valid()) {
        ReportSkipped(sourcePath, PlaceError(confPath + "/" + kUserOverlayDirName, errno));
        return 0;
    }
    // The walk gave a descriptor to find the directory by; listing it needs a real open.
    Fd listing(openat(source.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DirHandle dir(listing.valid() ? fdopendir(listing.get()) : nullptr);
    if (!dir) {
        ReportSkipped(sourcePath, PlaceError(sourcePath, errno));
        return 0;
    }
    listing.Release();  // the directory stream owns it now
    // The lock is the user's own, in the user's conf directory, which only the user (and root) may
    // write to: no other account can make it first or hold it, and so none can keep the files out.
    const std::string lockPath = confPath + "/" + kUserOverlayLockName;
    LockHolder lock(TryOpenOwnLockFileAt(conf.get(), kUserOverlayLockName));
    if (!lock.held()) {
        ReportSkipped(sourcePath, errno == EWOULDBLOCK ? "another process holds the lock " + lockPath
                                                       : PlaceError(lockPath, errno));
        return 0;
    }
    const mode_t umaskBits = CurrentUmask();
    int moved = 0;
    while (const dirent* entry = readdir(dir.get())) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        if (AdoptEntry(dirfd(dir.get()), entry->d_name, target.get(), uid, umaskBits)) {
            ++moved;
        }
    }
    return moved;
}
