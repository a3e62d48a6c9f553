#include "core/util/UserConfDir.h"

#include "core/util/MakeDirs.h"
#include "core/util/PrintSystemRead.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A user's level is made closed; GrantPrintSystemPassage then lets the print system's user in.
constexpr mode_t kUserLevelMakeMode = 0700;
// A conf directory made here (tests, a package not installed yet): every user may enter it.
constexpr mode_t kMissingConfDirMode = 0755;

int Fail(PlaceFailure* pFailure, int err, const std::string& path, uid_t owner)
{
    if (pFailure != nullptr) {
        pFailure->err = err;
        pFailure->path = path;
        pFailure->owner = owner;
    }
    errno = err;
    return -1;
}

// The user's level pszName in parentFd, made or taken (never another user's, never through a link)
// and closed to all but the print system's user.
int OpenUserLevel(int parentFd, const char* pszName, uid_t* pOwner)
{
    const int fd = TakeOwnedDirAt(parentFd, pszName, kUserLevelMakeMode, pOwner);
    if (fd < 0) {
        return -1;
    }
    PrintSystemRead how = PrintSystemRead::kAccessList;
    if (const int err = GrantPrintSystemPassage(fd, &how)) {
        close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Whether an entry is a file of the user's that only this directory names: a second name may be a
// hard link to a private file kept elsewhere, which the print system must not be let into.
bool IsOwnSingleFile(const struct stat& st, uid_t uid)
{
    return S_ISREG(st.st_mode) && st.st_uid == uid && st.st_nlink == 1;
}

// One entry of the user's directory: given the saved file's access when it is a regular file of the
// user's with a single name. The name is looked at first without opening it (a FIFO or a device is
// never opened), then the file is opened without following a link and judged again on the
// descriptor, which is what is changed.
void CloseEntry(int dirFd, const char* pszName, uid_t uid, std::vector<ConfFileAccess>* pOpen)
{
    struct stat st;
    if (fstatat(dirFd, pszName, &st, AT_SYMLINK_NOFOLLOW) != 0 || !IsOwnSingleFile(st, uid)) {
        return;
    }
    const int fd = openat(dirFd, pszName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (pOpen != nullptr) {
            pOpen->push_back({pszName, errno});
        }
        return;
    }
    PrintSystemRead how = PrintSystemRead::kAccessList;
    int err = 0;
    if (fstat(fd, &st) == 0 && IsOwnSingleFile(st, uid)) {
        err = GrantPrintSystemRead(fd, &how);
        if (err == 0 && how == PrintSystemRead::kEveryone && pOpen != nullptr) {
            pOpen->push_back({pszName, 0});
        }
    }
    close(fd);
    if (err != 0 && pOpen != nullptr) {
        pOpen->push_back({pszName, err});
    }
}

}  // namespace

int OpenUserConfDir(const char* pszDir, PlaceFailure* pFailure)
{
    if (pszDir == nullptr || pszDir[0] == '\0') {
        return Fail(pFailure, EINVAL, "", static_cast<uid_t>(-1));
    }
    const std::string dir(pszDir);
    const size_t slash = dir.find_last_of('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == dir.size()) {
        return Fail(pFailure, EINVAL, dir, static_cast<uid_t>(-1));
    }
    // The conf directory belongs to the package (root's, mode 1777, made by the install); its path
    // is fixed, so it is opened as it is. Only when it is missing is it made here.
    const std::string conf = dir.substr(0, slash);
    int confFd = open(conf.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (confFd < 0 && errno == ENOENT && MakeDirs(conf.c_str(), kMissingConfDirMode) == 0) {
        confFd = open(conf.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (confFd < 0) {
        return Fail(pFailure, errno, conf, static_cast<uid_t>(-1));
    }
    uid_t owner = static_cast<uid_t>(-1);
    const int fd = OpenUserLevel(confFd, dir.c_str() + slash + 1, &owner);
    const int err = errno;
    close(confFd);
    if (fd < 0) {
        return Fail(pFailure, err, dir, owner);
    }
    return fd;
}

void CloseUserConfFiles(int dirFd, std::vector<ConfFileAccess>* pOpen)
{
    // The listing needs a descriptor of its own: closedir closes it.
    const int listFd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::unique_ptr<DIR, DirCloser> dir(listFd >= 0 ? fdopendir(listFd) : nullptr);
    if (!dir) {
        if (listFd >= 0) {
            close(listFd);
        }
        return;
    }
    const uid_t uid = geteuid();
    while (const dirent* entry = readdir(dir.get())) {
        // The overlay lock stays the user's alone: whoever may read it may hold a read lock on it.
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0 &&
            std::strcmp(entry->d_name, kUserOverlayLockName) != 0) {
            CloseEntry(dirFd, entry->d_name, uid, pOpen);
        }
    }
}

bool MakeUserConfDirs(const char* pszDir, PlaceFailure* pFailure, std::vector<ConfFileAccess>* pOpen)
{
    const int dirFd = OpenUserConfDir(pszDir, pFailure);
    if (dirFd < 0) {
        return false;
    }
    CloseUserConfFiles(dirFd, pOpen);
    uid_t owner = static_cast<uid_t>(-1);
    const int overlayFd = OpenUserLevel(dirFd, kUserOverlayDirName, &owner);
    const int err = errno;
    close(dirFd);
    if (overlayFd < 0) {
        Fail(pFailure, err, std::string(pszDir) + "/" + kUserOverlayDirName, owner);
        return false;
    }
    close(overlayFd);
    return true;
}
