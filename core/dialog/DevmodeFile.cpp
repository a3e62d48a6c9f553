// Saving and loading the per-user saved-settings file.
#include "core/dialog/DevmodeFile.h"

#include "core/util/Descriptor.h"
#include "core/util/OwnedPlace.h"
#include "core/util/PackagePaths.h"
#include "core/util/PrintSystemRead.h"
#include "core/util/SafeName.h"
#include "core/util/UserConfDir.h"

#include <dirent.h>
#include <sys/file.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr DWORD kErrInvalidArgument = 22;  // EINVAL, as the callers expect it
constexpr DWORD kErrNoPath = 2;            // ENOENT

struct FreeOnExit {
    char* p;
    ~FreeOnExit() { free(p); }
};

class FdCloser {
public:
    explicit FdCloser(int fd) : m_fd(fd) {}
    ~FdCloser()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    int get() const { return m_fd; }
    // Closes now; the errno of a failing close, else 0.
    int CloseNow()
    {
        const int fd = m_fd;
        m_fd = -1;
        return close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// An errno that is never 0, so a failure can never read as success.
DWORD FailureErrno()
{
    return errno != 0 ? static_cast<DWORD>(errno) : static_cast<DWORD>(EIO);
}

bool IsValidHeader(const tagDMFILEHEADER& header)
{
    return header.dwHeaderSize == sizeof(tagDMFILEHEADER) && header.dwSignature == kDevmodeSignature &&
           header.dwVersion == kDmFileVersion && header.dwDataSize == kDevmodeSize;
}

bool HasValidSizes(const DRVDEVMODE& record)
{
    return record.dm.dmSize == kDevmodePublicSize &&
           static_cast<DWORD>(record.dm.dmSize) + record.dm.dmDriverExtra == kDevmodeSize;
}

void SetFailure(PlaceFailure* pFailure, int err, const std::string& path)
{
    if (pFailure != nullptr)
        *pFailure = PlaceFailure{err, path, static_cast<uid_t>(-1)};
}

// How often a save makes a new temporary file when another save's sweep removed the one it had
// just made (see CreateLockedTemporary); losing more than a few times in a row does not happen.
constexpr int kTemporaryAttempts = 100;

// Makes the save's temporary file beside the target (the rename that replaces the target cannot
// cross a file system) and locks it; its descriptor and its name in *pTemp, or -1 with errno set
// (ENOENT, with the last one's name in *pTemp, when every file made was removed before it could be
// locked). Every save first removes the temporary files that nobody holds locked as stopped saves'
// (RemoveStaleTemporaries): between mkostemp and flock another save may do so with this one. The
// lock is kept only on the file that still has its name, else another one is made.
int CreateLockedTemporary(const std::string& path, std::string* pTemp)
{
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        std::string temp = path + ".XXXXXX";
        const int fd = mkostemp(&temp[0], O_CLOEXEC);
        if (fd < 0) {
            pTemp->clear();
            return -1;
        }
        // A file system without flock locks leaves the file unlocked, as it leaves the sweep
        // unable to lock, and so to remove, anything.
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat held {};
        struct stat named {};
        if (fstat(fd, &held) == 0 && lstat(temp.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            *pTemp = temp;
            return fd;
        }
        close(fd);
        *pTemp = temp;
    }
    errno = ENOENT;
    return -1;
}

// Writes the bytes to a temporary file that stays closed to other users (mkostemp makes it 0600)
// while the record goes in, lets the print system's user in to read it (GrantPrintSystemRead),
// flushes and closes it, and renames it over the target. The temporary file is locked from the
// moment it has its name until it was renamed: a temporary file that nobody holds is a stopped
// save's. A failure names the file that failed: the temporary file when writing, flushing or
// closing it failed or it was gone at the rename, else the target.
DWORD WriteReplacing(const std::string& path, const BYTE* pBytes, size_t cb, PlaceFailure* pFailure)
{
    std::string temp;
    const int fd = CreateLockedTemporary(path, &temp);
    if (fd < 0) {
        SetFailure(pFailure, static_cast<int>(FailureErrno()), temp.empty() ? path : temp);
        return kDmFileBadContents;
    }
    FdCloser file(fd);
    int err = WriteAll(fd, pBytes, cb);
    PrintSystemRead how = PrintSystemRead::kAccessList;
    if (err == 0)
        err = GrantPrintSystemRead(fd, &how);
    if (err == 0 && how == PrintSystemRead::kEveryone)
        fprintf(stderr,
                "%s can be read by every local user: the file system keeps no access lists and the file cannot "
                "be given to the group of the print system's user \"%s\"\n",
                path.c_str(), kPrintSystemUser);
    if (err == 0 && fsync(fd) != 0)
        err = static_cast<int>(FailureErrno());
    // A second descriptor of the same open file keeps the lock through the rename, after the
    // close that reports a late write error.
    FdCloser lockHolder(fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (err == 0 && lockHolder.get() < 0)
        err = static_cast<int>(FailureErrno());
    const int closeErr = file.CloseNow();
    if (err == 0)
        err = closeErr;
    std::string failed = temp;
    if (err == 0 && rename(temp.c_str(), path.c_str()) != 0) {
        err = static_cast<int>(FailureErrno());
        if (err != ENOENT)
            failed = path;
    }
    if (err != 0) {
        unlink(temp.c_str());
        SetFailure(pFailure, err, failed);
    }
    return static_cast<DWORD>(err);
}

// Whether name is "<queue>.dm." followed by the six characters mkostemp fills in.
bool IsTemporaryName(const char* name, const std::string& prefix)
{
    if (strncmp(name, prefix.c_str(), prefix.size()) != 0 || strlen(name) != prefix.size() + 6)
        return false;
    for (const char* p = name + prefix.size(); *p != '\0'; ++p) {
        const bool letterOrDigit = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9');
        if (!letterOrDigit)
            return false;
    }
    return true;
}

// Removes the temporary files "<queue>.dm.XXXXXX" that saves of this queue stopped midway (killed,
// or the machine went down) left in the user's directory: only regular files of this user (never
// through a symbolic link) that no save is writing now (nobody holds their lock).
void RemoveStaleTemporaries(int dirFd, const char* pszPrinter)
{
    const int scanFd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (scanFd < 0)
        return;
    DIR* dir = fdopendir(scanFd);
    if (dir == nullptr) {
        close(scanFd);
        return;
    }
    const std::string prefix = std::string(pszPrinter) + ".dm.";
    const uid_t self = geteuid();
    while (const dirent* entry = readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, prefix))
            continue;
        const int fd = openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        FdCloser file(fd);
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != self || flock(fd, LOCK_EX | LOCK_NB) != 0)
            continue;
        // Still the file that was checked: the name was not swapped for another meanwhile.
        struct stat named {};
        if (fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino)
            unlinkat(dirFd, entry->d_name, 0);
    }
    closedir(dir);
}

// The name after the last slash of a path.
std::string LastComponent(const char* pszPath)
{
    const char* slash = strrchr(pszPath, '/');
    return slash != nullptr ? slash + 1 : pszPath;
}

}  // namespace

int MakeUserConfDir(const char* pszDir, PlaceFailure* pFailure)
{
    const int fd = OpenUserConfDir(pszDir, pFailure);
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    close(fd);
    return 0;
}

char* pszDevmodeFilePath(const char* pszUser, const char* pszPrinter)
{
    if (!IsSafeNameComponent(pszPrinter))
        return nullptr;
    FreeOnExit dir{GetUserConfPath(pszUser)};
    if (dir.p == nullptr || dir.p[0] == '\0')
        return nullptr;
    const size_t cbDir = strlen(dir.p);
    const bool needsSlash = dir.p[cbDir - 1] != '/';
    const size_t cb = cbDir + (needsSlash ? 1 : 0) + strlen(pszPrinter) + sizeof ".dm";
    char* path = static_cast<char*>(malloc(cb));
    if (path != nullptr)
        snprintf(path, cb, "%s%s%s.dm", dir.p, needsSlash ? "/" : "", pszPrinter);
    return path;
}

DWORD dwWriteDevmodeFile(const char* pszUser, const char* pszPrinter, const DRVDEVMODE* pdm, PlaceFailure* pFailure)
{
    if (pszPrinter == nullptr || pdm == nullptr) {
        SetFailure(pFailure, EINVAL, "");
        return kErrInvalidArgument;
    }
    FreeOnExit path{pszDevmodeFilePath(pszUser, pszPrinter)};
    FreeOnExit dir{GetUserConfPath(pszUser)};
    if (path.p == nullptr || dir.p == nullptr) {
        SetFailure(pFailure, ENOENT, "");
        return kErrNoPath;
    }
    {
        const int dirFd = OpenUserConfDir(dir.p, pFailure);
        if (dirFd < 0)
            return kErrNoPath;
        FdCloser dirFile(dirFd);
        RemoveStaleTemporaries(dirFd, pszPrinter);
    }

    BYTE bytes[kDmFileSize];
    const tagDMFILEHEADER header = {sizeof(tagDMFILEHEADER), kDevmodeSignature, kDmFileVersion, kDevmodeSize};
    memcpy(bytes, &header, sizeof header);
    memcpy(bytes + sizeof header, pdm, sizeof *pdm);
    return WriteReplacing(path.p, bytes, sizeof bytes, pFailure);
}

DWORD dwReadDevmodeFile(const char* pszUser, const char* pszPrinter, DRVDEVMODE* pdm, std::string* pstrRefusal)
{
    if (pszPrinter == nullptr || pdm == nullptr)
        return kErrInvalidArgument;
    FreeOnExit path{pszDevmodeFilePath(pszUser, pszPrinter)};
    if (path.p == nullptr)
        return kErrNoPath;
    FreeOnExit dir{GetUserConfPath(pszUser)};
    if (dir.p == nullptr)
        return kErrNoPath;

    // Every local user can make directories in the conf directory: the file counts as the user's
    // only when the user (or root) made both it and its directory and nobody else can change them.
    // A user name the system does not know has no files but root's.
    const std::string user = LastComponent(dir.p);
    uid_t uid = 0;
    if (!LookupUserId(user.c_str(), &uid))
        uid = 0;
    std::string why;
    FdCloser dirFd(OpenOwnedDir(dir.p, uid, &why));
    if (dirFd.get() < 0) {
        if (errno == EACCES && pstrRefusal != nullptr)
            *pstrRefusal = "the directory cannot be read by user id " + std::to_string(geteuid());
        if (errno == ENOENT || errno == EACCES)
            return FailureErrno();
        if (pstrRefusal != nullptr)
            *pstrRefusal = why;
        return kDmFileUntrusted;
    }
    const std::string name = std::string(pszPrinter) + ".dm";
    FdCloser file(OpenOwnedFileAt(dirFd.get(), name.c_str(), uid, &why));
    if (file.get() < 0) {
        // Neither the directory nor the file lets this process in (a directory made under umask
        // 077, a file the print system's user was not let into): the settings are not used, and
        // the caller says so as for a refused file.
        if (errno == EACCES && pstrRefusal != nullptr)
            *pstrRefusal = "the directory or the file cannot be read by user id " + std::to_string(geteuid());
        if (errno == ENOENT || errno == EACCES)
            return FailureErrno();
        const int err = errno;
        if (pstrRefusal != nullptr)
            *pstrRefusal = why;
        return err == EINVAL ? kDmFileBadContents : kDmFileUntrusted;
    }

    // One byte more than the file may hold, so that an oversize file is seen.
    BYTE bytes[kDmFileSize + 1];
    if (ReadUpTo(file.get(), bytes, sizeof bytes) != static_cast<ssize_t>(kDmFileSize))
        return kDmFileBadContents;
    tagDMFILEHEADER header;
    memcpy(&header, bytes, sizeof header);
    DRVDEVMODE record;
    memcpy(&record, bytes + sizeof header, sizeof record);
    if (!IsValidHeader(header) || !HasValidSizes(record))
        return kDmFileBadContents;
    memcpy(pdm, &record, sizeof record);
    return ERROR_SUCCESS;
}
