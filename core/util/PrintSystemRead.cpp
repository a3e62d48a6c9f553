#include "core/util/PrintSystemRead.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The kernel's access-list attribute: a 4-byte version word, then 8-byte entries sorted by tag
// (and by id within a tag), all little-endian.
constexpr char kAccessListAttr[] = "system.posix_acl_access";
constexpr uint32_t kAccessListVersion = 2;
constexpr uint16_t kTagUserObj = 0x01;
constexpr uint16_t kTagUser = 0x02;
constexpr uint16_t kTagGroupObj = 0x04;
constexpr uint16_t kTagMask = 0x10;
constexpr uint16_t kTagOther = 0x20;
constexpr uint32_t kNoId = 0xFFFFFFFFu;
constexpr uint16_t kPermRead = 4;
constexpr uint16_t kPermWrite = 2;
constexpr size_t kHeaderSize = 4;
constexpr size_t kEntrySize = 8;
constexpr size_t kEntryTagAt = 0;
constexpr size_t kEntryPermAt = 2;
constexpr size_t kEntryIdAt = 4;

constexpr uint16_t kPermPass = 1;
constexpr uint16_t kPermAll = kPermRead | kPermWrite | kPermPass;

constexpr mode_t kOwnerOnly = 0600;
constexpr mode_t kOwnerAndGroup = 0640;
constexpr mode_t kEveryoneReads = 0644;
constexpr mode_t kOwnDirOnly = 0700;
constexpr mode_t kEveryonePasses = 0711;
constexpr mode_t kPermissionBits = 0777;

void PutLe16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

struct AclEntry {
    uint16_t tag;
    uint16_t perm;
    uint32_t id;
};

// The print system's account; false when the system has none.
bool LookupPrintSystemUser(uid_t* puid, gid_t* pgid)
{
    long cbBuffer = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(cbBuffer > 0 ? static_cast<size_t>(cbBuffer) : 16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    while (getpwnam_r(kPrintSystemUser, &pw, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    if (found == nullptr) {
        return false;
    }
    *puid = found->pw_uid;
    *pgid = found->pw_gid;
    return true;
}

int ChangeMode(int fd, mode_t mode)
{
    return fchmod(fd, mode) == 0 ? 0 : errno;
}

// An access list of the owner's permissions and one named user's, nobody else's. The mask entry
// bounds the named entry and becomes the group bits of the mode. Setting it sets every permission
// bit of the mode at once: the file or directory is never more open on the way.
int SetAccessList(int fd, uint16_t ownerPerm, uid_t reader, uint16_t readerPerm)
{
    const AclEntry entries[] = {
        {kTagUserObj, ownerPerm, kNoId}, {kTagUser, readerPerm, static_cast<uint32_t>(reader)},
        {kTagGroupObj, 0, kNoId},        {kTagMask, readerPerm, kNoId},
        {kTagOther, 0, kNoId},
    };
    uint8_t bytes[kHeaderSize + sizeof entries / sizeof entries[0] * kEntrySize];
    PutLe32(bytes, kAccessListVersion);
    uint8_t* p = bytes + kHeaderSize;
    for (const AclEntry& e : entries) {
        PutLe16(p + kEntryTagAt, e.tag);
        PutLe16(p + kEntryPermAt, e.perm);
        PutLe32(p + kEntryIdAt, e.id);
        p += kEntrySize;
    }
    return fsetxattr(fd, kAccessListAttr, bytes, sizeof bytes, 0) == 0 ? 0 : errno;
}

}  // namespace

int SetReaderAccessList(int fd, uid_t reader)
{
    // Mode 0640 as stat shows it: no entry lets anyone write but the owner.
    return SetAccessList(fd, kPermRead | kPermWrite, reader, kPermRead);
}

int SetReaderGroup(int fd, gid_t gid)
{
    if (fchown(fd, static_cast<uid_t>(-1), gid) != 0) {
        return errno;
    }
    return ChangeMode(fd, kOwnerAndGroup);
}

int GrantPrintSystemRead(int fd, PrintSystemRead* pHow)
{
    uid_t reader = 0;
    gid_t readerGroup = 0;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        return errno;
    }
    PrintSystemRead how = PrintSystemRead::kEveryone;
    int err = 0;
    if (!LookupPrintSystemUser(&reader, &readerGroup)) {
        err = ChangeMode(fd, kEveryoneReads);
    } else if (st.st_uid == reader) {
        how = PrintSystemRead::kOwnFile;
        err = ChangeMode(fd, kOwnerOnly);
    } else if (SetReaderAccessList(fd, reader) == 0) {
        how = PrintSystemRead::kAccessList;
    } else if (st.st_gid == readerGroup && (st.st_mode & 07777) == kOwnerAndGroup) {
        how = PrintSystemRead::kGroup;  // given to the group before: nothing to change
    } else {
        // Closed first, so that the group way never leaves the file open to more than it grants.
        err = ChangeMode(fd, kOwnerOnly);
        if (err == 0 && SetReaderGroup(fd, readerGroup) == 0) {
            how = PrintSystemRead::kGroup;
        } else if (err == 0) {
            err = ChangeMode(fd, kEveryoneReads);
        }
    }
    if (err == 0 && pHow != nullptr) {
        *pHow = how;
    }
    return err;
}

int GrantPrintSystemPassage(int dirFd, PrintSystemRead* pHow)
{
    uid_t reader = 0;
    gid_t readerGroup = 0;
    struct stat st;
    if (fstat(dirFd, &st) != 0) {
        return errno;
    }
    PrintSystemRead how = PrintSystemRead::kEveryone;
    int err = 0;
    if (!LookupPrintSystemUser(&reader, &readerGroup)) {
        err = ChangeMode(dirFd, kEveryonePasses);
    } else if (st.st_uid == reader) {
        how = PrintSystemRead::kOwnFile;
        err = ChangeMode(dirFd, kOwnDirOnly);
    } else if (SetAccessList(dirFd, kPermAll, reader, kPermPass) == 0) {
        how = PrintSystemRead::kAccessList;
        // Special bits left by someone (set-group-id, sticky) go; with the list in place the mode
        // change keeps its entries (0710: the mask as the group bits).
        if ((st.st_mode & ~static_cast<mode_t>(S_IFMT) & ~kPermissionBits) != 0) {
            err = ChangeMode(dirFd, kOwnDirOnly | S_IXGRP);
        }
    } else {
        err = ChangeMode(dirFd, kEveryonePasses);
    }
    if (err == 0 && pHow != nullptr) {
        *pHow = how;
    }
    return err;
}
