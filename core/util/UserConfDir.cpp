#include "core/util/UserConfDir.h"

#include "core/util/MakeDirs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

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
    if (confFd < 0 && errno == ENOENT && MakeDirs(conf.c_str(), kUserConfDirMode) == 0) {
        confFd = open(conf.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (confFd < 0) {
        return Fail(pFailure, errno, conf, static_cast<uid_t>(-1));
    }
    uid_t owner = static_cast<uid_t>(-1);
    const int fd = MakeOwnedDirAt(confFd, dir.c_str() + slash + 1, kUserConfDirMode, &owner);
    const int err = errno;
    close(confFd);
    if (fd < 0) {
        return Fail(pFailure, err, dir, owner);
    }
    return fd;
}

bool MakeUserConfDirs(const char* pszDir, PlaceFailure* pFailure)
{
    const int dirFd = OpenUserConfDir(pszDir, pFailure);
    if (dirFd < 0) {
        return false;
    }
    uid_t owner = static_cast<uid_t>(-1);
    const int overlayFd = MakeOwnedDirAt(dirFd, kUserOverlayDirName, kUserConfDirMode, &owner);
    const int err = errno;
    close(dirFd);
    if (overlayFd < 0) {
        Fail(pFailure, err, std::string(pszDir) + "/" + kUserOverlayDirName, owner);
        return false;
    }
    close(overlayFd);
    return true;
}
